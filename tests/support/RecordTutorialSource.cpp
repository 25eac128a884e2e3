/*
 * Answers the tutorial's questions by reading the record afresh on each call and keeping nothing
 * between calls, so a test may change the record at any time.
 */
#include "support/RecordTutorialSource.h"

#include "platform/io/Json.h"

namespace testing_support {

using plat::Json;

std::vector<int> RecordTutorialSource::completedQuests() const
{
    std::vector<int> ids;
    for (const auto& id : Json::arrayField(record, "completed")) {
        ids.push_back(Json::toInt(id));
    }
    return ids;
}

bool RecordTutorialSource::learnedSkill(int skillId) const
{
    for (const auto& id : Json::arrayField(record, "inv_skill")) {
        if (Json::toInt(id) == skillId) {
            return true;
        }
    }
    return false;
}

// Counts bag entries, not any quantity an entry may carry.
int RecordTutorialSource::countItem(int assetId) const
{
    int count = 0;
    for (const auto& item : Json::arrayField(record, "inv")) {
        count += Json::intField(item, "id") == assetId ? 1 : 0;
    }
    return count;
}

int RecordTutorialSource::guardiansInBag() const
{
    int count = 0;
    for (const auto& item : Json::arrayField(record, "inv")) {
        // Integer division drops the last five digits of the id, so 1234567 gives 12, and that is
        // compared with the type.
        count +=
            Json::intField(item, "id") / 100000 == vk::controller::TutorialManager::GUARDIAN_TYPE ? 1 : 0;
    }
    return count;
}

// Counts the entries whatever they hold.
int RecordTutorialSource::equippedGuardians() const
{
    return static_cast<int>(Json::arrayField(record, "guardian").size());
}

std::string RecordTutorialSource::name() const
{
    return Json::textField(record, "name");
}

} // namespace testing_support
