/*
 * Answers the tutorial's questions by calling mainChar each time, so a sign-in or sign-out shows
 * at the next question and no character pointer is kept. With nobody signed in the answers are an
 * empty list, false, 0 or an empty name. The balances come from the context of CharacterMain
 * instead.
 */
#include "controller/TutorialCharacter.h"

#include "controller/character/CharacterMain.h"
#include "controller/character/IMainCharContext.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vk::controller {

using character::CharacterMain;

// An empty mainChar is accepted and means that nobody is signed in.
TutorialCharacter::TutorialCharacter(std::function<const CharacterMain*()> mainChar,
                                     std::function<int()> runningQuest)
    : _mainChar(std::move(mainChar)), _runningQuest(std::move(runningQuest))
{
}

std::vector<int> TutorialCharacter::completedQuests() const
{
    std::vector<int> ids;
    if (const CharacterMain* c = _mainChar ? _mainChar() : nullptr) {
        const nlohmann::json& quests = c->quests();
        if (quests.is_array()) {
            // The record's order is kept because workOutStep looks at which quest was completed
            // fourth.
            for (const nlohmann::json& id : quests) {
                ids.push_back(plat::Json::toInt(id));
            }
        }
    }
    return ids;
}

bool TutorialCharacter::learnedSkill(int skillId) const
{
    const CharacterMain* c = _mainChar ? _mainChar() : nullptr;
    if (!c) {
        return false;
    }
    // Held in a local so that begin and end below belong to the same list.
    const std::vector<int> skills = c->inv_skill();
    return std::find(skills.begin(), skills.end(), skillId) != skills.end();
}

int TutorialCharacter::countItem(int assetId) const
{
    const CharacterMain* c = _mainChar ? _mainChar() : nullptr;
    return c ? c->countItem(assetId) : 0;
}

int TutorialCharacter::guardiansInBag() const
{
    const CharacterMain* c = _mainChar ? _mainChar() : nullptr;
    if (!c) {
        return 0;
    }
    const nlohmann::json guardians = c->getInvByType({TutorialManager::GUARDIAN_TYPE});
    return guardians.is_array() ? static_cast<int>(guardians.size()) : 0;
}

int TutorialCharacter::equippedGuardians() const
{
    const CharacterMain* c = _mainChar ? _mainChar() : nullptr;
    return c ? static_cast<int>(c->guardian().size()) : 0;
}

std::string TutorialCharacter::name() const
{
    const CharacterMain* c = _mainChar ? _mainChar() : nullptr;
    return c ? c->name() : std::string();
}

int TutorialCharacter::gold() const
{
    // The character is not checked here; workOutStep asks for balances only after signedIn has
    // returned true.
    return CharacterMain::mainContext().gold();
}

int TutorialCharacter::jade() const
{
    return CharacterMain::mainContext().jade();
}

} // namespace vk::controller
