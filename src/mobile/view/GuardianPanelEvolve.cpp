// The guardian screen's evolution: the detail with the successor's preview and materials, the
// local change and the server call, the spiral, flash and new picture, the undo of a refusal, and
// the profile that ends the result.
#include "mobile/view/GuardianPanel.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Guardian.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Formula.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/GuardianSpiral.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/GuardianProfile.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

namespace vk::mobile::view {

using controller::Account;
using controller::character::GuardianGrowth;
using nlohmann::json;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;

namespace {

// Evolves a guardian ahead of the server's answer. The detail is filled from the selected entry
// and its successor's record; starting takes the gold and materials, hands over the request and
// rewrites the guardian locally, and the spiral and flash then play without waiting for a reply.
// Only a refusal has any effect later: the undo works from its own EvolveUndo copy, so it runs
// even when the screen is gone, while the visible part needs a living screen. The guardian keeps
// its u through the change, which is how its entry is found again in both directions.
constexpr const char* SOURCE = "GuardianPanel";
constexpr const char* POPUP_BACKGROUND = "popupbg";
constexpr double FLASH_IN = 0.3;
constexpr double FLASH_OUT = 0.8;
constexpr double PICTURE_FADE = 1.5;
// A unit's maximum HP and CP are its record stats times these.
constexpr int HP_FACTOR = 20;
constexpr int CP_FACTOR = 5;

constexpr std::array<std::pair<const char*, const char*>, 4> LABELS{
    {{"title", "gp2"}, {"titleHP", "profile3"}, {"titleCP", "profile4"}, {"titlePower", "profile6"}}};
constexpr std::array<const char*, 5> PREVIEW{"level2", "hp2", "cp2", "power2", "price"};

controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = controller::GameManager::i();
    return game ? game->mainChar.get() : nullptr;
}

std::string lang(const std::string& key)
{
    // Each key asked for is noted in the manifest before the lookup.
    AssetManifest::note(AssetManifest::Kind::LangKey, key);
    return controller::LanguageManager::getInstance().get(key);
}

std::string textU(const json& entry)
{
    return Json::toText(Json::field(entry, "u"));
}

// The bag entry and the equipped copies of the guardian with that u take the fields of entry.
void replaceGuardian(controller::character::CharacterMain& main, const std::string& u, const json& entry)
{
    // The bag is edited in place through the record. The search stops at the first match, and the
    // type test keeps an entry of another kind with the same u from being overwritten.
    json& bag = main.record()["inv"];
    for (json& owned : bag) {
        if (textU(owned) == u &&
            data::AssetData::typeOf(Json::intField(owned, "id")) == data::AssetData::GUARDIAN_ID) {
            owned = entry;
            break;
        }
    }
    // Equipped entries are separate copies, so they have to change along with the bag. No break
    // here: every copy with that u is replaced.
    for (json& worn : main.guardianList()) {
        if (textU(worn) == u) {
            worn = entry;
        }
    }
}

} // namespace

void GuardianPanel::evolveBuilt()
{
    // The detail may finish building after the screen has begun to close.
    if (closing() || !_evolveDetail) {
        return;
    }
    UICreator::addBackground(*_evolveDetail, POPUP_BACKGROUND);
    for (const auto& [name, key] : LABELS) {
        _evolveDetail->setChildText(name, lang(key));
    }
    _evolveDetail->setChildText("titleLevel", "Lv.");
    UICreator::updateButtonText(*_evolveDetail, {{BTN_EVOLVE, "btn38"}});
    // The fixed texts are set by now and stay for a later opening. With the popup layer empty or
    // another state current, the player has moved on, and showing the detail would cover something
    // else.
    if (_popupLayer->numChildren() == 0 || _state != EVOLVE) {
        return;
    }
    fillEvolve();
    _popupLayer->addChild(_evolveDetail);
    utils::TweenBite::tweenIn(_evolveDetail);
}

// Refills the whole detail from _selected, so it can be called again for the same view, as
// evolveRefused does. Missing materials disable the button here; the gold and the level are left
// to startEvolution, which answers with a message.
void GuardianPanel::fillEvolve()
{
    utils::UIConverter& detail = *_evolveDetail;
    const controller::character::CharacterMain* main = mainChar();
    const int id = Json::intField(_selected, "id");
    if (std::shared_ptr<controller::character::Guardian> unit =
            controller::character::Guardian::create(id, _selected)) {
        UICreator::updateGenericFields(detail, unit.get());
    }
    if (auto place = detail.child<plat::Sprite>("posIcon")) {
        place->removeChildren(0, -1, true);
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(id);
        icon->setData(_selected);
        place->addChild(icon);
    }
    const std::shared_ptr<plat::Sprite> materials = detail.child<plat::Sprite>("posMaterial");
    const std::shared_ptr<plat::Sprite> next = detail.child<plat::Sprite>("posIcon2");
    for (const auto& place : {materials, next}) {
        if (place) {
            place->removeChildren(0, -1, true);
        }
    }
    // Cleared before the successor is known, so that a guardian without one shows no preview left
    // over from the guardian before it.
    for (const char* name : PREVIEW) {
        detail.setChildText(name, "");
    }
    const std::shared_ptr<plat::Button> evolve = detail.child<plat::Button>(BTN_EVOLVE);
    const json* successor = GuardianGrowth::successorOf(id);
    if (!successor || !main) {
        if (evolve) {
            evolve->setEnabled(false);
            evolve->setVisible(false);
        }
        return;
    }
    if (next) {
        next->addChild(elements::AssetIcon::create(Json::intField(*successor, "id")));
    }
    const std::vector<int> listed =
        controller::character::RecordReader::numberList(Json::field(*successor, "material"));
    // One result for each listed material, in the same order: the index of the bag entry that
    // serves it, or a negative number when none does.
    const std::vector<int> found = GuardianGrowth::matchMaterials(main->inv(), listed, textU(_selected));
    // Stays true for an empty list, so a successor that asks for no materials leaves the button
    // enabled.
    bool all = true;
    double x = 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(listed[i]);
        if (found[i] < 0) {
            icon->setEnable(false);
            all = false;
        }
        icon->setX(x);
        if (materials) {
            materials->addChild(icon);
        }
        // Icons are laid out by their own widths: after one 80 wide at x 0, the next stands at 80
        // + MATERIAL_GAP.
        x += icon->width() + MATERIAL_GAP;
    }
    if (evolve) {
        evolve->setVisible(true);
        evolve->setEnabled(all);
    }
    const double rarity = Json::intField(*successor, "rarity");
    // The successor starts at level 1, so its HP, CP and power are worked out for that level. A
    // formula result of 120 HP, for example, is shown as 120 * 20 = 2400; power has no factor.
    detail.setChildText("level2", "1");
    detail.setChildText(
        "hp2", std::to_string(data::Formula::guardianHP(Json::numberField(*successor, "hp"), 1, rarity) *
                              HP_FACTOR));
    detail.setChildText(
        "cp2", std::to_string(data::Formula::guardianCP(Json::numberField(*successor, "cp"), 1, rarity) *
                              CP_FACTOR));
    detail.setChildText("power2", std::to_string(data::Formula::guardianPower(
                                      Json::numberField(*successor, "power"), 1, rarity)));
    detail.setChildText("price", std::to_string(std::max(Json::intField(*successor, "gold"), 0)));
}

// Checks everything first and changes nothing until all checks have passed. After that the order
// matters: copy what will be spent, take it, send the request, then replace the guardian and start
// the show.
void GuardianPanel::startEvolution()
{
    controller::character::CharacterMain* main = mainChar();
    const int id = Json::intField(_selected, "id");
    const json* successor = GuardianGrowth::successorOf(id);
    const json* own = recordOf(_selected);
    if (!main || !successor || !own || !_evolveDetail) {
        return;
    }
    Account& account = Account::getInstance();
    // A negative gold value in the record counts as free; without the floor, subtracting it would
    // add gold to the account.
    const int price = std::max(Json::intField(*successor, "gold"), 0);
    // Gold is tested before the level, so a player short of both sees only the gold message.
    // Having exactly the price is enough.
    if (price > account.gold()) {
        controller::Popup::getInstance().message(lang("gp6"));
        return;
    }
    if (Json::intField(_selected, "level") < Json::intField(*own, "levelmax")) {
        controller::Popup::getInstance().message(lang("gp7"));
        return;
    }
    const std::string u = textU(_selected);
    const std::vector<int> listed =
        controller::character::RecordReader::numberList(Json::field(*successor, "material"));
    const std::vector<int> found = GuardianGrowth::matchMaterials(main->inv(), listed, u);
    // The button is already disabled in this case, so no message is needed.
    if (std::find(found.begin(), found.end(), -1) != found.end()) {
        return;
    }
    // Input comes back at the end of evolveFlash, or in evolveRefused.
    disableInput();
    _stateBefore = _state;
    _state = RESULT;
    _action = Action::Evolution;

    // What a refusal gives back; the reply may come after this screen has closed.
    EvolveUndo undo{_selected, {}, price};
    for (int index : found) {
        // All entries are copied before the first one is removed: the indices in found belong to
        // the bag as it is now, and a removal could shift them.
        undo.spent.push_back(main->inv()[static_cast<std::size_t>(index)]);
    }
    account.setGold(account.gold() - price);
    json removed = json::array();
    for (const json& spent : undo.spent) {
        main->removeInv(spent);
        removed.push_back(spent);
    }
    const int successorId = Json::intField(*successor, "id");
    controller::NetManager::getInstance().guardianEvolve(
        undo.from, removed, successorId, [undo, screen = owner().token(), this](const json& reply) {
            // An accepted reply needs no work, since the local change is already in place.
            if (!GuardianGrowth::refused(reply)) {
                return;
            }
            vk::utils::Logger::error(SOURCE, "guardianEvolve :: refused >> %s",
                                     Json::textField(reply, "message"));
            // The data is put right first and without touching this screen; only then does the
            // token tell whether the panel may still be used.
            undoEvolution(undo);
            if (screen.alive()) {
                evolveRefused(undo.from);
            }
        });

    // Starts from the old entry, so u and the other fields carry over. Only the id, level and XP
    // are reset for the successor.
    json evolved = _selected;
    evolved["id"] = successorId;
    evolved["level"] = 1;
    evolved["xp"] = 0;
    replaceGuardian(*main, u, evolved);
    _selected = evolved;

    _evolveDetail->removeFromParent();
    // own was looked up before _selected changed, so the spiral gets the record of the guardian
    // that is evolving, not of its successor.
    startSpiral(*own, takeMaterialIcons(*_evolveDetail, listed.size()), [this] { evolveFlash(); });
}

void GuardianPanel::evolveFlash()
{
    auto in = plat::TweenRunner::main().tween(_flash, FLASH_IN);
    in->fadeTo(1).onComplete(_actionOwner.bind(std::function<void()>([this] {
        playEffect(_rareSounds, RARE_SOUND);
        if (_spiral) {
            _spiral->removeFromParent(true);
            _spiral.reset();
        }
        // _selected is the evolved entry by now, so this is the successor's record. Without one,
        // the picture is asked for with an empty name.
        const json* next = recordOf(_selected);
        _successorPicture = elements::GuardianSpiral::still(next ? Json::textField(*next, "swf") : "");
        _successorPicture->setAlpha(0);
        // Taking the flash's own index puts the picture directly beneath it, so the flash still
        // covers it while fading out.
        _popupLayer->addChildAt(_successorPicture, _popupLayer->getChildIndex(_flash.get()));
        plat::TweenRunner::main().tween(_successorPicture, PICTURE_FADE)->fadeTo(1);
        auto out = plat::TweenRunner::main().tween(_flash, FLASH_OUT);
        out->fadeTo(0).onComplete(_actionOwner.bind(std::function<void()>([this] { enableInput(); })));
    })));
}

void GuardianPanel::undoEvolution(const EvolveUndo& undo)
{
    // The character is fetched afresh rather than carried along from startEvolution, as the reply
    // may come much later.
    controller::character::CharacterMain* main = mainChar();
    if (!main) {
        return;
    }
    Account& account = Account::getInstance();
    // The price is added back instead of restoring an old total, so gold earned in between is
    // kept: 1000 - 300 = 700, then +50 gives 750, and the undo ends at 1050.
    account.setGold(account.gold() + undo.price);
    for (const json& spent : undo.spent) {
        main->insertInv(spent);
    }
    // The evolved entry has the same u as the old one, so the old entry's u finds it.
    replaceGuardian(*main, textU(undo.from), undo.from);
}

void GuardianPanel::evolveRefused(const json& from)
{
    // A screen on its way out shows nothing more: the undo is done already.
    if (closing() || !_evolveDetail || !_popupLayer) {
        return;
    }
    // The player may have selected another guardian since; that selection is left alone.
    if (textU(_selected) == textU(from)) {
        _selected = from;
    }
    if (_action == Action::Evolution) {
        // Still on the result: back to the detail of the guardian as it was.
        clearAction();
        _popupLayer->removeChildren(0, -1, false);
        _state = _stateBefore;
        _action = Action::None;
        // The mask goes in first so that it lies beneath the detail added after it.
        UICreator::addBackgroundMask(*_popupLayer);
        fillEvolve();
        _popupLayer->addChild(_evolveDetail);
    } else if (_galleryDetail && _galleryDetail->parent() == _popupLayer.get() && _selected == from) {
        GuardianProfile::updateDetail(_selected, *_galleryDetail);
    }
    buildRows();
    refreshList();
    controller::Popup::getInstance().message(lang("gp31"));
    enableInput();
}

void GuardianPanel::endEvolutionResult()
{
    // Returns to the state from before the evolution, with the profile of the evolved guardian on
    // top of a list rebuilt for it.
    _state = _stateBefore;
    _action = Action::None;
    clearAction();
    _popupLayer->removeChildren(0, -1, true);
    UICreator::addBackgroundMask(*_popupLayer);
    showGallery(_selected);
    buildRows();
    refreshList();
}

} // namespace vk::mobile::view
