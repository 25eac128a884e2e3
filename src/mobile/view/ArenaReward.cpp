// The arena reward exchange.
#include "mobile/view/ArenaReward.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/ArenaTabRow.h"
#include "mobile/view/GearPanel.h"
#include "mobile/view/GuardianProfile.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace vk::mobile::view {

using elements::AssetIcon;
using nlohmann::json;
using plat::Json;
using utils::UICreator;

namespace {

using vk::controller::lang;

// Rewards offered by the server are shown with the materials each one costs, and the selected one
// can be claimed. The reply to uiReady's request fills _rewardIds and _materials, two lists that
// share one index, and the icons are drawn from them. Each selection or claim goes through
// updateMaterialList, which works out again whether the bag covers the cost. A claim takes the
// materials out of the bag before asking the server, and onClaimed puts them back if nothing was
// granted. Details open on _popupLayer, and Close removes an open detail before it closes the
// panel.
constexpr const char* SOURCE = "ArenaReward";
constexpr const char* BTN_CLAIM = "btnClaim";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* BTN_INFO = "btninfo";
constexpr const char* TITLE = "cname1";
constexpr const char* NAME = "name";
constexpr const char* MATERIAL_WIDTH = "des2";
constexpr const char* POS_HEAD = "posHead";
constexpr const char* POS_REQ = "posReq";
constexpr const char* HIGHLIGHT = "imgbg2";
constexpr const char* REFUSED = "arena_claim_refused";
constexpr const char* EQUIP_LABEL = "btn30";

// Relies on the gear types being numbered in one unbroken run from WEAPON_ID to BACK_ID, both
// included.
bool isGear(int id)
{
    const int type = controller::GameManager::getAssetType(id);
    return type >= data::AssetData::WEAPON_ID && type <= data::AssetData::BACK_ID;
}

controller::character::CharacterMain* mainCharacter()
{
    controller::GameManager* hub = controller::GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

// Parts that are not numbers are dropped, so "101,x,205" gives 101 and 205, and an empty text
// gives an empty list. Repeated ids are kept, because a material listed twice is needed twice.
std::vector<int> splitIds(const std::string& text)
{
    std::vector<int> ids;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const std::optional<double> number = Json::parseNumber(part);
        if (number) {
            ids.push_back(static_cast<int>(*number));
        }
    }
    return ids;
}

// Code counts slots from 0 and the layout from 1: slot(NAME, 0) is "name1".
std::string slot(const char* stem, int k)
{
    return stem + std::to_string(k + 1);
}

} // namespace

const utils::AssetManifest& ArenaReward::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = VIEW_NAME,
                                  .sounds = {SELECT, FORBID},
                                  .langKeys = {"btn32", "arena7", REFUSED, EQUIP_LABEL}};
        utils::AssetManifest::Symbol symbol{
            std::string(LAYOUT_PREFIX) + VIEW_NAME,
            {BTN_CLAIM, BTN_CLOSE, TITLE, MATERIAL_WIDTH, POS_REQ, HIGHLIGHT}};
        for (int k = 0; k < SLOTS; ++k) {
            for (const char* stem : {BTN_INFO, NAME, POS_HEAD}) {
                symbol.children.push_back(slot(stem, k));
            }
        }
        for (const std::string& tab : ArenaTabRow::buttons()) {
            symbol.children.push_back(tab);
        }
        made.symbols.push_back(std::move(symbol));
        // The detail popups belong to other panels but are opened from this one too, so their
        // symbols are listed here.
        made.symbols.push_back({GearPanel::DETAIL_POPUP, {GearPanel::BTN_EQUIP, GearPanel::BTN_UPGRADE}});
        made.symbols.push_back({GuardianProfile::DETAIL_POPUP, {}});
        for (const std::string& key : ArenaTabRow::langKeys()) {
            made.langKeys.push_back(key);
        }
        return made;
    }();
    return list;
}

// Tells for each listed material whether the bag still has a copy for it after the earlier entries
// took theirs. With materials 5, 5, 7 and a bag holding one 5 and one 7, the result is true,
// false, true.
std::vector<bool> ArenaReward::coveredMaterials(const std::vector<int>& materials, const json& inv)
{
    std::map<int, int> owned;
    // Each bag entry counts as one piece. A bag that is not an array counts as empty.
    for (const json& item : inv.is_array() ? inv : json::array()) {
        ++owned[Json::intField(item, "id")];
    }
    std::vector<bool> covered;
    std::map<int, int> listed;
    for (const int id : materials) {
        // The count is compared before it is raised: the first 5 tests 1 > 0, the second 1 > 1. An
        // id that is not in the bag starts at 0 and is never covered.
        covered.push_back(owned[id] > listed[id]++);
    }
    return covered;
}

ArenaReward::ArenaReward() : PanelCore(VIEW_NAME) {}
ArenaReward::~ArenaReward() = default;

void ArenaReward::uiReady()
{
    PanelCore::uiReady();
    ArenaTabRow::setUp(*_ui, VIEW_NAME);
    if (auto claim = _ui->child<plat::Button>(BTN_CLAIM)) {
        claim->setText(lang("btn32"));
        // Claim stays off until the list has arrived and a selection has been checked against the
        // bag.
        claim->setEnabled(false);
    }
    if (auto title = _ui->child<plat::TextField>(TITLE)) {
        title->setText(lang("arena7", 1));
    }
    if (auto caption = _ui->child<plat::TextField>(MATERIAL_WIDTH)) {
        // This field shows no text; only its width is used, to spread the material icons.
        caption->setText("");
    }
    for (int k = 0; k < SLOTS; ++k) {
        if (auto name = _ui->child<plat::TextField>(slot(NAME, k))) {
            name->setText("");
        }
    }
    if (auto highlight = _ui->child(HIGHLIGHT)) {
        highlight->setVisible(false);
    }
    // Bound to the panel's owner, as are the other callbacks here that arrive later.
    controller::NetManager::getInstance().getArenaList(
        owner().bind(std::function<void(const json&)>([this](const json& reply) { onListed(reply); })));
}

void ArenaReward::onListed(const json& reply)
{
    _rewardIds.clear();
    _materials.clear();
    for (const json& entry : Json::arrayField(reply, "list")) {
        // Exactly one push to each list for every entry, even when it has no materials, or the
        // shared index would drift.
        _rewardIds.push_back(Json::intField(entry, "itemId"));
        _materials.push_back(splitIds(Json::textField(entry, "material")));
    }
    updateRewardIcon();
    enableInput();
}

void ArenaReward::updateRewardIcon()
{
    const controller::GameManager* hub = controller::GameManager::i();
    _rewardIcons.clear();
    // Entries beyond the slots of the layout are kept in the lists but not drawn. Slots beyond the
    // entries are emptied in the loop.
    const int shown = std::min<int>(static_cast<int>(_rewardIds.size()), SLOTS);
    for (int k = 0; k < SLOTS; ++k) {
        auto place = _ui->child<plat::Sprite>(slot(POS_HEAD, k));
        auto name = _ui->child<plat::TextField>(slot(NAME, k));
        if (place) {
            place->removeChildren(0, -1, true);
        }
        if (name) {
            name->setText("");
        }
        if (k >= shown) {
            continue;
        }
        const int id = _rewardIds[static_cast<std::size_t>(k)];
        auto icon = AssetIcon::create(id);
        icon->setScaleX(REWARD_SCALE);
        icon->setScaleY(REWARD_SCALE);
        if (place) {
            place->addChild(icon);
        }
        // Added even when the slot has no placeholder, so that icon k always belongs to
        // _rewardIds[k].
        _rewardIcons.push_back(icon);
        if (name) {
            const json* record = hub ? hub->getAssetData(id) : nullptr;
            name->setText(record ? Json::textField(*record, "name") : "");
        }
    }
    auto highlight = _ui->child(HIGHLIGHT);
    auto first = _ui->child(slot(POS_HEAD, 0));
    for (int k = 0; k < SLOTS; ++k) {
        auto place = _ui->child(slot(POS_HEAD, k));
        // Keeps the highlight's layout offset from the first slot: with the highlight at 100, the
        // first slot at 120 and the third at 420, the third position is 400. This must be worked
        // out before the highlight has slid anywhere, since its current x is the base.
        _highlightX[static_cast<std::size_t>(k)] =
            highlight && place && first ? highlight->x() + (place->x() - first->x()) : 0;
    }
    // An empty list has nothing to select: an empty page, Claim off.
    select(shown > 0 ? 0 : -1);
}

// Takes an index into _rewardIds and _materials, or -1 for no selection.
void ArenaReward::select(int entry)
{
    _selected = entry;
    updateMaterialList();
}

// Redraws the material side from _selected and the present bag. It has to be called after anything
// that changes the selection, the bag or _claiming.
void ArenaReward::updateMaterialList()
{
    auto highlight = _ui->child(HIGHLIGHT);
    auto claim = _ui->child<plat::Button>(BTN_CLAIM);
    auto place = _ui->child<plat::Sprite>(POS_REQ);
    if (place) {
        place->removeChildren(0, -1, true);
    }
    if (_selected < 0) {
        _claimable = false;
        if (highlight) {
            highlight->setVisible(false);
        }
        if (claim) {
            claim->setEnabled(false);
        }
        return;
    }
    if (highlight) {
        highlight->setVisible(true);
        // A slide still running from an earlier selection is stopped, or two tweens would pull at
        // the same x.
        plat::TweenRunner::main().removeTweens(highlight);
        plat::TweenRunner::main()
            .tween(highlight, SLIDE_SECONDS)
            ->to(plat::TweenProp::X, _highlightX[static_cast<std::size_t>(std::min(_selected, SLOTS - 1))]);
    }
    for (std::size_t k = 0; k < _rewardIcons.size(); ++k) {
        _rewardIcons[k]->setAlpha(static_cast<int>(k) == _selected ? SHOWN_ALPHA : OTHER_ALPHA);
    }
    const controller::character::CharacterMain* main = mainCharacter();
    const std::vector<int>& materials = _materials[static_cast<std::size_t>(_selected)];
    const std::vector<bool> covered = coveredMaterials(materials, main ? main->inv() : json::array());
    // Without a main character nothing can be claimed. all_of is true for an empty list, so a
    // reward that lists no materials counts as covered.
    _claimable = main != nullptr && std::all_of(covered.begin(), covered.end(), [](bool c) { return c; });
    if (place) {
        auto widthField = _ui->child(MATERIAL_WIDTH);
        const double spread = widthField ? widthField->width() : 0;
        const double n = static_cast<double>(materials.size());
        for (std::size_t i = 0; i < materials.size(); ++i) {
            auto icon = AssetIcon::create(materials[i]);
            const double w = std::floor(icon->width());
            // Spaces the icons evenly around the placeholder's origin, with the same gap at both
            // ends as between icons. For a width of 500 and three icons 100 wide, the left edges
            // are at -200, -50 and 100, which leaves gaps of 50 throughout.
            icon->setX((spread + w) * (static_cast<double>(i) - (n - 1) / 2) / (n + 1) - w / 2);
            if (!covered[i]) {
                icon->dim();
            }
            place->addChild(icon);
        }
    }
    if (claim) {
        // Both conditions are needed: while a claim is under way the bag may still cover another
        // one.
        claim->setEnabled(_claimable && !_claiming);
    }
}

void ArenaReward::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    const plat::TouchEvent* touches = plat::TouchEvent::from(e);
    const std::optional<plat::Touch> began =
        touches ? touches->getTouch(this, plat::TouchPhase::Began) : std::nullopt;
    if (!began) {
        return;
    }
    for (std::size_t k = 0; k < _rewardIcons.size(); ++k) {
        if (began->isTouching(_rewardIcons[k].get())) {
            // The first shown entry of that reward.
            const auto first =
                std::find(_rewardIds.begin(), _rewardIds.begin() + static_cast<long>(_rewardIcons.size()),
                          _rewardIds[k]);
            // The search cannot fail, because its range includes slot k itself. With rewards 40,
            // 55, 40, touching the third icon selects entry 0.
            select(static_cast<int>(first - _rewardIds.begin()));
            return;
        }
    }
}

void ArenaReward::buttonHandler(plat::Event& e)
{
    const std::string button = pressed(e);
    if (button == BTN_CLOSE) {
        playSound(SELECT);
        onCloseTriggered();
        return;
    }
    if (button == BTN_CLAIM) {
        // Tested here again, apart from the button's enabled state, so a press that gets through
        // takes nothing from the bag and only plays the refusal sound.
        if (!_claimable || _claiming) {
            playSound(FORBID);
            return;
        }
        playSound(SELECT);
        onClaimTriggered();
        return;
    }
    for (int k = 0; k < SLOTS; ++k) {
        if (button == slot(BTN_INFO, k)) {
            playSound(SELECT);
            onInfoTriggered(k);
            return;
        }
    }
    // Reached only by buttons not handled above; the sound plays only when the tab row reports
    // that it took the press.
    if (ArenaTabRow::navigate(button, VIEW_NAME)) {
        playSound(SELECT);
    }
}

void ArenaReward::onClaimTriggered()
{
    controller::character::CharacterMain* main = mainCharacter();
    if (!main || _selected < 0) {
        return;
    }
    json removed = json::array();
    for (const int id : _materials[static_cast<std::size_t>(_selected)]) {
        // Removes one piece for each listed id, so a repeated id removes several. The items
        // returned are collected whole, because the server call needs them and a refused claim
        // puts these same items back. A null result is left out.
        json item = main->removeMaterial(id);
        if (!item.is_null()) {
            removed.push_back(std::move(item));
        }
    }
    const int reward = _rewardIds[static_cast<std::size_t>(_selected)];
    // One claim at a time: Claim stays off until the server has answered.
    _claiming = true;
    // Redrawn after the removal and after _claiming is set, so the icons show the reduced bag and
    // Claim goes off.
    updateMaterialList();
    // The callback keeps its own copy of the removed items, since the local array is gone when the
    // reply comes.
    controller::NetManager::getInstance().arenaClaim(
        removed, reward, owner().bind(std::function<void(const json&)>([this, removed](const json& reply) {
            onClaimed(reply, removed);
        })));
}

void ArenaReward::onClaimed(const json& reply, const json& removed)
{
    // Cleared before the final updateMaterialList, which would otherwise leave Claim disabled.
    _claiming = false;
    const json& item = Json::field(reply, "item");
    controller::GameManager* hub = controller::GameManager::i();
    // Only an item object with an id above 0 counts as granted; any other reply is treated as a
    // refusal.
    if (item.is_object() && Json::intField(item, "id") > 0) {
        if (hub) {
            hub->addReward(item);
        }
    } else {
        // Not granted: the materials taken for it go back into the bag.
        vk::utils::Logger::error(SOURCE, "onClaimed :: the claim was not granted >> %s", reply);
        if (controller::character::CharacterMain* main = mainCharacter()) {
            for (const json& material : removed) {
                main->insertInv(material);
            }
        }
        controller::Popup::getInstance().message(lang(REFUSED));
    }
    // Runs on both outcomes, because either one may have changed the bag and Claim has to be
    // judged again.
    updateMaterialList();
}

void ArenaReward::onInfoTriggered(int k)
{
    // Slots without a drawn reward are ignored, which also keeps k inside _rewardIds below.
    if (k >= static_cast<int>(_rewardIcons.size())) {
        return;
    }
    select(k);
    const int id = _rewardIds[static_cast<std::size_t>(k)];
    const controller::GameManager* hub = controller::GameManager::i();
    const json* record = hub ? hub->getAssetData(id) : nullptr;
    if (!record) {
        return;
    }
    // Kept in a member because the detail's layout may become ready only later, and its callback
    // reads the record then.
    _detailRecord = *record;
    // A reward that is neither gear nor guardian is only selected; no detail opens for it.
    if (isGear(id)) {
        showGearDetail();
    } else if (controller::GameManager::getAssetType(id) == data::AssetData::GUARDIAN_ID) {
        showGuardianDetail();
    }
}

void ArenaReward::showGearDetail()
{
    // The mask goes on first, so it lies under the detail. It also makes the layer non-empty,
    // which is how the later checks see that a detail is wanted.
    UICreator::addBackgroundMask(*_popupLayer);
    if (!_gearDetail) {
        _gearDetail = GearPanel::createDetail(
            GearPanel::DETAIL_POPUP, owner().bind(std::function<void()>([this] { fillGearDetail(); })));
        return;
    }
    // If the layout is still being built, nothing is done here: the pending callback will fill it
    // from the latest _detailRecord.
    if (_gearDetail->isReady()) {
        fillGearDetail();
    }
}

void ArenaReward::fillGearDetail()
{
    // Closed again before the layout was built: the mask went with it, so the detail stays away.
    if (closing() || !_gearDetail || _popupLayer->numChildren() == 0) {
        return;
    }
    GearPanel::updateDetail(_detailRecord, *_gearDetail);
    // A reward is not in the bag yet: nothing to put on or upgrade.
    if (auto equip = _gearDetail->child<plat::Button>(GearPanel::BTN_EQUIP)) {
        equip->setText(lang(EQUIP_LABEL));
        equip->setEnabled(false);
    }
    if (auto upgrade = _gearDetail->child<plat::Button>(GearPanel::BTN_UPGRADE)) {
        upgrade->setEnabled(false);
    }
    // Filling a detail that is already on the layer only updates it, without adding it or playing
    // the entrance again.
    if (_gearDetail->parent() != _popupLayer.get()) {
        _popupLayer->addChild(_gearDetail);
        utils::TweenBite::tweenIn(_gearDetail);
    }
    vk::utils::Logger::info(SOURCE, "showDetail :: gear >> %s", Json::intField(_detailRecord, "id"));
}

void ArenaReward::showGuardianDetail()
{
    UICreator::addBackgroundMask(*_popupLayer);
    freeDetail(_guardianDetail);
    // The callback has to know which converter it was made for, but that exists only once
    // createDetail has returned, so the shared holder is filled afterwards. It holds a weak
    // pointer, so the callback does not keep its own converter alive.
    auto made = std::make_shared<std::weak_ptr<utils::UIConverter>>();
    _guardianDetail = GuardianProfile::createDetail(owner().bind(std::function<void()>([this, made] {
        const std::shared_ptr<utils::UIConverter> built = made->lock();
        // A converter that has been replaced by a newer one, or whose mask has been taken off
        // meanwhile, must not appear.
        if (closing() || !built || built != _guardianDetail || _popupLayer->numChildren() == 0) {
            return;
        }
        GuardianProfile::updateDetail(_detailRecord, *built);
        _popupLayer->addChild(built);
        vk::utils::Logger::info(SOURCE, "showDetail :: guardian >> %s", Json::intField(_detailRecord, "id"));
    })));
    *made = _guardianDetail;
}

void ArenaReward::onCloseTriggered()
{
    if (_popupLayer && _popupLayer->numChildren() > 0) {
        // The children are removed without being disposed, because the gear detail is used again.
        _popupLayer->removeChildren(0, -1, false);
        // The gear detail stays made for the next one; a guardian's is made anew each time.
        freeDetail(_guardianDetail);
        vk::utils::Logger::info(SOURCE, "onCloseTriggered :: the detail is off");
        return;
    }
    closePanel();
}

void ArenaReward::freeDetails()
{
    freeDetail(_gearDetail);
    freeDetail(_guardianDetail);
}

void ArenaReward::close()
{
    freeDetails();
    PanelCore::close();
}

void ArenaReward::dispose()
{
    // Repeated here as well as in close, so the details are also freed when the panel is disposed
    // of without having been closed.
    freeDetails();
    _rewardIcons.clear();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
