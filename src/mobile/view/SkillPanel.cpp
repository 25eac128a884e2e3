// The skill page: its rows, its cells, its detail, training, raising and equipping, and the
// skill part of the training lesson.
#include "mobile/view/SkillPanel.h"

#include "controller/Account.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/MainScene.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"

#include <cmath>
#include <set>

namespace vk::mobile::view {

using controller::Account;
using controller::TutorialManager;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;

namespace {

constexpr const char* TITLE_KEY = "skill1";
constexpr const char* TOP_RANK = "gp5";
// Filled through LanguageManager's two-argument get rather than lang(), because the text takes a
// count.
constexpr const char* MATERIAL_COUNT = "gear4";
constexpr const char* RANK_PREFIX = "Lv.";
constexpr const char* POPUP_BACKGROUND = "popupbg";
constexpr const char* ICON_JADE = "icon_jade";
constexpr const char* ICON_GOLD = "icon_gold";
// The detail's four labels and their keys.
constexpr std::array<std::pair<const char*, const char*>, 4> LABELS = {{{"titlePower", "tooltip2"},
                                                                        {"titleCP", "tooltip3"},
                                                                        {"titleCooldown", "tooltip4"},
                                                                        {"titleDistance", "tooltip5"}}};
// The code's buttons: name, label key, place on the stage.
struct DetailButton
{
    // The child name given to the created button. madeButton finds the button by it, and
    // detailButton compares the pressed name with it.
    const char* name;
    const char* label;
    double x;
    double y;
};
// Train and upgrade may overlap because updateDetail shows at most one of them. Equip stands
// further right, as it can appear beside upgrade.
constexpr std::array<DetailButton, 3> BUTTONS = {{{SkillPanel::BTN_TRAIN, "btn29", 430, 480},
                                                  {SkillPanel::BTN_UPGRADE, "btn16", 380, 480},
                                                  {SkillPanel::BTN_EQUIP, "btn30", 550, 480}}};
constexpr std::array<const char*, 8> NUMBERS = {"power",    "cp",    "cooldown",    "distance",
                                                "powerinc", "cpinc", "cooldowninc", "distanceinc"};
// The lesson's sub-steps on this page.
constexpr double PICK_SKILL = 2.4;
// Set when the lesson's cell is tapped, which also stops lessonTouch from reacting to further
// taps.
constexpr double DETAIL_OPENED = 2.6;
// The steps are compared with ==, so a step has to be stored as exactly this value and not summed
// up from parts. During the lesson, the detail's train button acts at this step alone.
constexpr double TRAIN_NOW = 2.7;
constexpr double TRAINED = 2.8;

controller::GameManager* hub()
{
    return controller::GameManager::i();
}

// Null when there is no game manager or no character yet, so callers test it. The pointer is not
// owned: fetch it again for each use instead of keeping it.
controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = hub();
    return game ? game->mainChar.get() : nullptr;
}

// Notes the key in the manifest before looking it up, so texts fetched this way are recorded as
// used.
std::string lang(const std::string& key)
{
    AssetManifest::note(AssetManifest::Kind::LangKey, key);
    return controller::LanguageManager::getInstance().get(key);
}

// STEP_2 is wrapped in an optional so that a tutorial without a current step compares unequal
// instead of needing its own test.
bool atLesson()
{
    return TutorialManager::getInstance().getStep() == std::optional<std::string>(TutorialManager::STEP_2);
}

// Matches the exact id, so another rank of the same skill does not count. Use groupOf to compare
// across ranks.
bool learned(int id)
{
    const controller::character::CharacterMain* main = mainChar();
    if (!main) {
        return false;
    }
    const std::vector<int> known = main->inv_skill();
    return std::find(known.begin(), known.end(), id) != known.end();
}

// The skill that builds on this id, taken as its next rank. Null means the top rank to caption and
// updateDetail, and also results when there is no game manager.
const nlohmann::json* nextRank(int id)
{
    controller::GameManager* game = hub();
    return game ? game->getSkillByDep(id) : nullptr;
}

bool trainable(int id)
{
    const controller::character::CharacterMain* main = mainChar();
    return main && main->isTrainable(id, false);
}

// The rank number is shown while a further rank exists. For example, 1020005 gives "Lv.3" if
// something depends on it, and the top rank text otherwise.
std::string caption(int id)
{
    return nextRank(id) ? RANK_PREFIX + std::to_string(SkillPanel::rankOf(id)) : lang(TOP_RANK);
}

template <class T>
std::shared_ptr<T> child(const std::shared_ptr<utils::UIConverter>& ui, const std::string& name)
{
    return ui ? ui->child<T>(name) : nullptr;
}

// One of the buttons the code put into the detail (not the symbol's: no symbol lookup).
std::shared_ptr<plat::Button> madeButton(const std::shared_ptr<utils::UIConverter>& ui, const char* name)
{
    // A missing child and a child that is no button both end as null, which callers skip.
    return ui ? std::dynamic_pointer_cast<plat::Button>(ui->getChildByName(name)) : nullptr;
}

} // namespace

// Built once, on the first call. Labels, numbers and buttons come from the tables above, so a new
// table entry reaches the manifest without a second edit.
const AssetManifest& SkillPanel::assets()
{
    static const AssetManifest list = [] {
        AssetManifest made{
            .owner = VIEW_NAME,
            .symbols = {layoutSymbol(),
                        {DETAIL,
                         {"posBackground", "skillname", "description", "posIcon", "posMaterial",
                          "posCurrency", "price", "btnClose"}}},
            .textures = {POPUP_BACKGROUND, ICON_JADE, ICON_GOLD},
            .sounds = {SELECT, FORBID},
            .langKeys = {TITLE_KEY, TOP_RANK, MATERIAL_COUNT, "t2_4", "t2_5", "t2_8"},
        };
        for (const auto& [field, key] : LABELS) {
            // Index 1 is the DETAIL entry, second in the symbols initialiser. Reordering that list
            // would attach these children to the wrong symbol.
            made.symbols[1].children.emplace_back(field);
            made.langKeys.emplace_back(key);
        }
        for (const char* number : NUMBERS) {
            made.symbols[1].children.emplace_back(number);
        }
        for (const DetailButton& button : BUTTONS) {
            made.langKeys.emplace_back(button.label);
        }
        return made;
    }();
    return list;
}

// The ten-thousands digit counts ranks from zero: 1020005 / 10000 is 102, its last digit is 2, so
// the rank is 3. The result lies between 1 and 10 for ids that are not negative.
int SkillPanel::rankOf(int skillId)
{
    return skillId / 10000 % 10 + 1;
}

// The last three digits are shared by the ranks of one skill: 1020005 and 1030005 both give group
// 5.
int SkillPanel::groupOf(int skillId)
{
    return skillId % 1000;
}

// Rounds once, after multiplying by the hits, with halves going up. With base 10, bonus 0.5, power
// 25 and 3 hits, one hit is 22.5 and the total 67.5 becomes 68; rounding each hit first would give
// 69.
int SkillPanel::powerOf(const nlohmann::json& skill, int characterPower)
{
    const double perHit =
        Json::numberField(skill, "powerBase") + Json::numberField(skill, "powerBonus") * characterPower;
    return static_cast<int>(std::floor(perHit * Json::intField(skill, "hitNum") + 0.5));
}

SkillPanel::SkillPanel() : InventoryPanel(VIEW_NAME)
{
    setupData();
}

SkillPanel::~SkillPanel() = default;

// Lists the learned skills first, then the first ranks on offer. Without a game or character it
// sets an empty list, so no earlier rows remain. It runs at construction and again after each
// training outside the lesson.
void SkillPanel::setupData()
{
    std::vector<InventoryRow> rows;
    const controller::GameManager* game = hub();
    const controller::character::CharacterMain* main = mainChar();
    if (!game || !main) {
        setData(std::move(rows));
        return;
    }
    // Filled completely by the first loop before the second one reads it.
    std::set<int> groups;
    for (int id : main->inv_skill()) {
        const nlohmann::json* record = game->getAssetData(id);
        // A learned id without a record gets no row, and its group is not counted as learned
        // either.
        if (!record) {
            continue;
        }
        groups.insert(groupOf(id));
        rows.push_back(InventoryRow{*record, Json::intField(*record, "type"), 0, 0, 0});
    }
    for (const nlohmann::json& skill : game->skillData()) {
        const int id = Json::intField(skill, "id");
        // Ranks that depend on another are left out here: they are reached by raising the learned
        // skill in the detail. Learned skills already have their row.
        if (Json::intField(skill, "dependency") != 0 || learned(id)) {
            continue;
        }
        // A vendor skill needs its trainable flag and a group with nothing learned in it. If
        // 1030005 is learned, 1000005 is not offered, although its own id is not in the learned
        // list. Other skills are left to the character's own check.
        const bool offered = Json::intField(skill, "vendor") == 1
                                 ? Json::intField(skill, "trainable") == 1 && !groups.contains(groupOf(id))
                                 : main->isTrainable(id, false);
        if (offered) {
            rows.push_back(
                InventoryRow{skill, id, 0, Json::intField(skill, "type"), Json::intField(skill, "level")});
        }
    }
    setData(std::move(rows));
}

void SkillPanel::uiReady()
{
    setTitle(TITLE_KEY);
    InventoryPanel::uiReady();
    TutorialManager& tutorial = TutorialManager::getInstance();
    tutorial.updateInterface({_ui});
    if (atLesson() && tutorial.stepData() == PICK_SKILL) {
        controller::Popup::getInstance().message(std::vector<std::string>{lang("t2_4"), lang("t2_5")});
    }
}

// Alpha goes back to 1 first, so a cell dimmed for the lesson does not stay dim. An id of 0 means
// the cell holds no skill and needs nothing more.
void SkillPanel::customizeIcon(elements::IconRenderer& cell)
{
    cell.setAlpha(1);
    const int id = Json::intField(cell.dataSource(), "id");
    if (id == 0) {
        return;
    }
    if (atLesson()) {
        // At the lesson's other steps the cell keeps its state, without caption or arrow, because
        // the lesson branch returns either way.
        if (TutorialManager::getInstance().stepData() == PICK_SKILL) {
            const bool lesson = id == LESSON_SKILL;
            cell.setEnable(lesson);
            if (lesson) {
                cell.showUpgradeArrow();
                utils::LessonPointer::log("skill", cell.shared_from_this());
            } else {
                cell.setAlpha(LESSON_DIM_ALPHA);
            }
        }
        return;
    }
    if (!learned(id)) {
        // An unlearned skill shows no rank and looks disabled, yet still gets the arrow when it
        // can be trained now.
        cell.setText("");
        cell.setEnable(false);
        if (trainable(id)) {
            cell.showUpgradeArrow();
        }
        return;
    }
    cell.setEnable(true);
    cell.setText(caption(id));
    // For a learned skill the arrow depends on the next rank's id, not on the id in the cell.
    if (const nlohmann::json* next = nextRank(id); next && trainable(Json::intField(*next, "id"))) {
        cell.showUpgradeArrow();
    }
}

// The lesson goes straight to PanelCore, past InventoryPanel's handling, so that taps on cells are
// judged by lessonTouch alone.
void SkillPanel::eventTriggered(plat::Event& e)
{
    if (atLesson()) {
        PanelCore::eventTriggered(e);
        lessonTouch(e);
        return;
    }
    InventoryPanel::eventTriggered(e);
    const InventoryRow* cell = tappedCell(e);
    if (!cell || cell->src.is_null()) {
        return;
    }
    playSound(SELECT);
    showSkillDetail(Json::intField(cell->src, "id"));
}

// While the skill is to be picked, a finished tap anywhere but on the lesson's cell repeats the
// hint with the forbidding sound.
void SkillPanel::lessonTouch(plat::Event& e)
{
    TutorialManager& tutorial = TutorialManager::getInstance();
    if (tutorial.stepData() != PICK_SKILL || !tapEnded(e)) {
        return;
    }
    const InventoryRow* cell = tappedCell(e);
    if (cell && Json::intField(cell->src, "id") == LESSON_SKILL) {
        // The step moves on before the detail opens, since updateDetail hands the detail to the
        // tutorial, which should then find the new step.
        tutorial.setStepData(DETAIL_OPENED);
        playSound(SELECT);
        showSkillDetail(LESSON_SKILL);
        return;
    }
    controller::Popup::getInstance().message(lang("t2_5"));
    playSound(FORBID);
}

void SkillPanel::buttonHandler(plat::Event& e)
{
    // The lesson leads through the cells and the detail: the page's own buttons wait.
    if (atLesson()) {
        if (dynamic_cast<const plat::Button*>(e.target())) {
            playSound(FORBID);
        }
        return;
    }
    InventoryPanel::buttonHandler(e);
}

// ---- the detail ----

void SkillPanel::showSkillDetail(int id)
{
    // Stored before anything is built, because detailBuilt receives no id and reads this field
    // once the symbol is ready.
    _detailId = id;
    // The page hears nothing until the detail's close button.
    disableInput();
    // Added before the detail joins the same layer, so the mask lies beneath it.
    UICreator::addBackgroundMask(*_popupLayer);
    if (!_detail) {
        // Built on the first opening and then reused. The callback works on _detail, so it has to
        // run after this assignment, and it is bound to the owner.
        _detail = std::make_shared<utils::UIConverter>(
            DETAIL, owner().bind(std::function<void()>([this] { detailBuilt(); })));
        return;
    }
    // If the detail is still being built, nothing is done here: detailBuilt ends with
    // updateDetail, which shows the latest _detailId.
    if (_detail->isReady()) {
        updateDetail();
    }
}

void SkillPanel::detailBuilt()
{
    // The page can start closing while the symbol loads; there is then nothing to fill.
    if (closing()) {
        return;
    }
    UICreator::addBackground(*_detail, POPUP_BACKGROUND);
    for (const auto& [field, key] : LABELS) {
        _detail->setChildText(field, lang(key));
    }
    nlohmann::json buttons = nlohmann::json::array();
    for (const DetailButton& button : BUTTONS) {
        buttons.push_back({{"type", UICreator::BUTTON_EXTENDED},
                           {"name", button.name},
                           {"text", lang(button.label)},
                           {"x", button.x},
                           {"y", button.y}});
    }
    UICreator::create(*_detail, buttons);
    // Listeners are attached here, once per built detail. Attaching them at every opening would
    // make one press run several times.
    _detail->addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& e) { detailTouched(e); });
    _detail->addEventListener(plat::Event::TRIGGERED, [this](plat::Event& e) { detailButton(e); });
    updateDetail();
}

// Redraws the whole detail from _detailId and the character's present state, so it serves both for
// opening and after training. Everything added by an earlier call is cleared first.
void SkillPanel::updateDetail()
{
    const controller::GameManager* game = hub();
    const controller::character::CharacterMain* main = mainChar();
    const nlohmann::json* skill = game ? game->getAssetData(_detailId) : nullptr;
    if (!_detail || !skill || !main) {
        return;
    }
    // The entrance plays when the detail is not yet in the layer. A refresh after training finds
    // it there and changes it in place.
    if (_detail->parent() != _popupLayer.get()) {
        _popupLayer->addChild(_detail);
        utils::TweenBite::tweenIn(_detail);
    }
    TutorialManager::getInstance().updateInterface({_detail});

    _detail->setChildText("skillname",
                          controller::character::RecordReader::textOf(Json::field(*skill, "name")));
    _detail->setChildText("description",
                          controller::character::RecordReader::textOf(Json::field(*skill, "description")));
    _detail->setChildText("power", std::to_string(powerOf(*skill, main->power())));
    for (const char* number : {"cp", "cooldown", "distance"}) {
        _detail->setChildText(number, std::to_string(Json::intField(*skill, number)));
    }
    for (const char* increase : {"powerinc", "cpinc", "cooldowninc", "distanceinc"}) {
        _detail->setChildText(increase, "");
    }

    if (auto place = child<plat::Sprite>(_detail, "posIcon")) {
        // The place is kept between openings, so without this the new icon would pile up on the
        // old one.
        place->removeChildren(0, -1, true);
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(_detailId);
        icon->setText(caption(_detailId));
        place->addChild(icon);
    }
    for (const char* place : {"posMaterial", "posCurrency"}) {
        if (auto sprite = child<plat::Sprite>(_detail, place)) {
            sprite->removeChildren(0, -1, true);
        }
    }
    _detail->setChildText("price", "");
    // All are hidden first and the fitting ones shown below, so after a first training the train
    // button does not linger beside upgrade.
    for (const DetailButton& button : BUTTONS) {
        if (auto shown = madeButton(_detail, button.name)) {
            shown->setVisible(false);
        }
    }

    // The target is the skill whose cost is shown: the skill itself while unlearned, its next rank
    // once learned. With 1020005 learned, the texts describe 1020005 but the materials and price
    // belong to the rank after it.
    const nlohmann::json* target = skill;
    const char* action = BTN_TRAIN;
    if (learned(_detailId)) {
        target = nextRank(_detailId);
        action = BTN_UPGRADE;
        if (auto equip = madeButton(_detail, BTN_EQUIP)) {
            // Equipping needs a slot chosen before the page was opened; a negative skillSlot means
            // none was.
            equip->setVisible(controller::PanelManager::getInstance().skillSlot >= 0);
        }
    }
    // At the top rank there is nothing to pay for: materials, price and action button stay empty
    // or hidden, while equip may still show.
    if (!target) {
        return;
    }
    // Both results are stored before they are combined. Calling them inside one && would skip the
    // price whenever a material is lacking.
    const bool materials = listMaterials(*target);
    const bool price = showPrice(*target);
    if (auto button = madeButton(_detail, action)) {
        button->setVisible(true);
        button->setEnabled(materials && price);
    }
}

// Draws one icon per required material and tells whether separate bag entries cover them all. It
// adds to the place without clearing it, which updateDetail must have done.
bool SkillPanel::listMaterials(const nlohmann::json& target)
{
    const std::shared_ptr<plat::Sprite> place = child<plat::Sprite>(_detail, "posMaterial");
    const controller::character::CharacterMain* main = mainChar();
    if (!place || !main) {
        return false;
    }
    const std::vector<int> wanted =
        controller::character::RecordReader::numberList(Json::field(target, "material"));
    if (wanted.empty()) {
        // Nothing to match: such a skill is not learned on this page.
        std::shared_ptr<elements::AssetIcon> slot = elements::AssetIcon::create(0);
        slot->setText(controller::LanguageManager::getInstance().get(MATERIAL_COUNT, "0"));
        place->addChild(slot);
        return false;
    }
    // Scrolls and tama, in bag order, each matched once.
    std::vector<int> owned;
    for (const nlohmann::json& entry : main->inv()) {
        const int id = Json::intField(entry, "id");
        const int kind = data::AssetData::typeOf(id);
        if (kind == data::AssetData::SCROLL_ID || kind == data::AssetData::TAMA_ID) {
            owned.push_back(id);
        }
    }
    // Marks bag entries already spent on a requirement. With 7 and 7 wanted and 7 and 9 in the
    // bag, the first 7 takes entry 0 and the second finds none, so its icon is disabled and the
    // result is false.
    std::vector<bool> used(owned.size(), false);
    bool all = true;
    double x = 0;
    for (int material : wanted) {
        bool matched = false;
        for (std::size_t i = 0; i < owned.size() && !matched; ++i) {
            if (!used[i] && owned[i] == material) {
                used[i] = matched = true;
            }
        }
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(material);
        // The count is the character's total for that material, not what is left after matching,
        // so two icons of one material show the same number.
        icon->setText(controller::LanguageManager::getInstance().get(
            MATERIAL_COUNT, std::to_string(main->countItem(material))));
        icon->setX(x);
        if (!matched) {
            icon->setEnable(false);
            // The loop goes on after a miss so that the remaining icons are drawn too.
            all = false;
        }
        place->addChild(icon);
        x += icon->width() + MATERIAL_GAP;
    }
    return all;
}

bool SkillPanel::showPrice(const nlohmann::json& target)
{
    const Account& account = Account::getInstance();
    // A negative amount counts as 0, so it neither shows nor affects the comparison with the
    // balance.
    const int jade = std::max(Json::intField(target, "jade"), 0);
    const int gold = std::max(Json::intField(target, "gold"), 0);
    // Jade decides the icon and number when both are set. A record with 5 jade and 1000 gold shows
    // 5 jade, but an account with 5 jade and 900 gold still fails. A record with neither shows
    // gold and 0.
    const bool inJade = jade > 0;
    AssetManifest::note(AssetManifest::Kind::Texture, inJade ? ICON_JADE : ICON_GOLD);
    if (auto place = child<plat::Sprite>(_detail, "posCurrency")) {
        std::shared_ptr<plat::DisplayObject> icon =
            utils::CommonAssets::imageOr(inJade ? ICON_JADE : ICON_GOLD, 56, 56, data::AssetData::GOLD_COLOR);
        icon->setName(inJade ? ICON_JADE : ICON_GOLD);
        place->addChild(icon);
    }
    _detail->setChildText("price", std::to_string(inJade ? jade : gold));
    // A record priced in both shows its jade, but training takes both: both must be covered.
    return account.jade() >= jade && account.gold() >= gold;
}

void SkillPanel::detailTouched(plat::Event& e)
{
    controller::EventManager::getInstance().assetTooltip(e, _detail.get());
}

void SkillPanel::detailButton(plat::Event& e)
{
    // The page's own handler hears nothing of the detail.
    e.stopPropagation();
    // Empty when the event is no press on an enabled button, so a disabled train or upgrade button
    // ends here.
    const std::string name = enabledPressed(e);
    if (name.empty()) {
        return;
    }
    // In the lesson the close, upgrade and equip buttons do nothing, which keeps the player in the
    // detail until the training is done.
    if (atLesson()) {
        if (name == BTN_TRAIN && TutorialManager::getInstance().stepData() == TRAIN_NOW) {
            lessonTrain();
        }
        return;
    }
    playSound(SELECT);
    controller::character::CharacterMain* main = mainChar();
    // Gives back the input that showSkillDetail took away; without it the page would stay deaf
    // after the detail is gone.
    if (name == CLOSE) {
        clearPopupLayer();
        enableInput();
    } else if (name == BTN_TRAIN && main) {
        train(_detailId);
    } else if (name == BTN_UPGRADE && main) {
        // Raising means training the next rank's own id. It is looked up again at the press, and
        // nothing happens if there is none.
        if (const nlohmann::json* next = nextRank(_detailId)) {
            train(Json::intField(*next, "id"));
        }
    } else if (name == BTN_EQUIP && main) {
        // The slot has to be read before the page closes, because close resets it to -1.
        main->equipSkill(_detailId, controller::PanelManager::getInstance().skillSlot);
        clearPopupLayer();
        closePanel();
    }
}

// The caller must have made sure that a character exists, as detailButton does; the pointer is
// used here without a test.
void SkillPanel::train(int id)
{
    mainChar()->trainSkill(id);
    // A refused training leaves the detail on the skill it showed.
    if (learned(id)) {
        _detailId = id;
    }
    afterTraining();
}

// The rows are gathered again before the list is refreshed, since a training can turn an offered
// skill into a learned one and use up what other skills need.
void SkillPanel::afterTraining()
{
    updateDetail();
    setupData();
    refreshList();
    refreshNotifications();
}

// The step changes first, so a second press no longer passes the TRAIN_NOW check in detailButton.
// The id trained is the one the lesson opened, LESSON_SKILL.
void SkillPanel::lessonTrain()
{
    TutorialManager::getInstance().setStepData(TRAINED);
    playSound(SELECT);
    if (controller::character::CharacterMain* main = mainChar()) {
        main->trainSkill(_detailId);
    }
    updateDetail();
    // Leaving the page is put in the message's callback and bound to the owner. The scene's
    // tutorial is refreshed last, after the page has closed, through a static call that needs no
    // member of this page.
    controller::Popup::getInstance().message(lang("t2_8"), owner().bind(std::function<void()>([this] {
        clearPopupLayer();
        closePanel();
        MainScene::refreshShownTutorial();
    })));
}

// Forgets the chosen slot, so a later opening without a slot does not offer equipping. The detail
// is freed before the base class closes.
void SkillPanel::close()
{
    controller::PanelManager::getInstance().skillSlot = -1;
    freeDetail(_detail);
    InventoryPanel::close();
}

// Frees the detail here too, for a page disposed of without close. The chosen slot is left as it
// is.
void SkillPanel::dispose()
{
    freeDetail(_detail);
    InventoryPanel::dispose();
}

} // namespace vk::mobile::view
