// The guardian screen's fusion: the detail, the material picker, the spiral and flash, the reply's
// banner, bonus and skill-ups, the result, and the fusion lesson's part of the detail.
#include "mobile/view/GuardianPanel.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Guardian.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/Formula.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/GuardianSpiral.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/MainScene.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "view/IInventorySelection.h"

namespace vk::mobile::view {

using controller::Account;
using controller::TutorialManager;
using controller::character::GuardianGrowth;
using data::AssetData;
using nlohmann::json;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;

namespace {

// Feeds picked materials to the selected guardian, and takes neither gold nor materials until the
// server has accepted and the show has played. The detail opens the picker, whose picks end up in
// _selection; startFusion checks them, keeps the fee in _fee and starts the spiral, and the
// request leaves after the flash. The parsed reply waits in _fused while taps lead through the
// banner and skill-ups to showFusionResult, which applies it. _stateBefore is put back by
// endFusionResult, or by fusionFailed, which has nothing to give back. During the lesson the same
// path runs with a mask, an arrow and a single kind of material.
constexpr const char* SOURCE = "GuardianPanel";
constexpr const char* POPUP_BACKGROUND = "popupbg";
constexpr const char* LESSON_MASK = "lessonMask";
constexpr const char* LESSON_ARROW = "arrow";
constexpr const char* START_SOUND = "start";
// The picker's strip and its text (the grid's cells carry captions of the same name).
constexpr const char* STRIP = "selection";
constexpr const char* STRIP_TEXT = "txt";
// The asset id whose icon stands in a material slot with no pick.
constexpr int EMPTY_SLOT = 2;
constexpr double FLASH_IN = 0.3;
constexpr double FLASH_OUT = 0.8;
constexpr double ZOOM_FROM = 2;
constexpr double ZOOM_SECONDS = 0.5;
constexpr double BANNER_Y = 150;
constexpr double BONUS_Y = 510;
constexpr double SKILL_ROW_Y = 200;
constexpr double SKILL_GAP = 5;
constexpr double PICTURE_DROP = 150;
// Seconds between the end of the skill banner's zoom and the moment a tap is accepted.
constexpr double SKILL_WAIT = 1;
constexpr double ARROW_INSET = 40;
// Seconds the lesson leaves the result on show before its closing message.
constexpr double LESSON_FUSED_WAIT = 2.5;

constexpr std::array<std::pair<const char*, const char*>, 7> LABELS{{{"title", "gp1"},
                                                                     {"titleHP", "profile3"},
                                                                     {"titleCP", "profile4"},
                                                                     {"titlePower", "profile6"},
                                                                     {"titleXP", "q20"},
                                                                     {"titleXPNext", "gp12"},
                                                                     {"titleXPGain", "gp13"}}};

controller::GameManager* hub()
{
    return controller::GameManager::i();
}

controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = hub();
    return game ? game->mainChar.get() : nullptr;
}

std::string lang(const std::string& key, const std::string& arg = "")
{
    AssetManifest::note(AssetManifest::Kind::LangKey, key);
    return controller::LanguageManager::getInstance().get(key, arg);
}

// Also passed as a function to the GuardianGrowth calls, which need records by id. Gives null
// while there is no game manager.
const json* lookup(int id)
{
    const controller::GameManager* game = hub();
    return game ? game->getAssetData(id) : nullptr;
}

std::shared_ptr<plat::TextField> field(utils::UIConverter& ui, const std::string& name)
{
    std::shared_ptr<plat::TextField> found = ui.child<plat::TextField>(name);
    // These fields only display values, so they are kept from taking touches. A missing field
    // comes back as null, and callers test for it.
    if (found) {
        found->setTouchable(false);
    }
    return found;
}

// Counts a field to the value when it can count and animate is asked, else shows it.
void showNumber(utils::UIConverter& ui, const std::string& name, int value, bool animate)
{
    std::shared_ptr<plat::TextField> shown = field(ui, name);
    if (!shown) {
        return;
    }
    // Only a TextFieldExtended can count; a plain field gets the final number at once, even when
    // animation is asked for.
    if (auto* counter = dynamic_cast<elements::TextFieldExtended*>(shown.get()); counter && animate) {
        counter->tweenValue(value);
    } else {
        shown->setText(std::to_string(value));
    }
}

// The XP still missing for the next level: the formula's XP for level + 1 less what the guardian
// has. If level 6 needs 500, a level 5 guardian with 420 lacks 80. A guardian already past the
// mark, or one without a record, gives 0.
int toNextLevel(const json& guardian)
{
    const json* own = lookup(Json::intField(guardian, "id"));
    if (!own) {
        return 0;
    }
    const int level = Json::intField(guardian, "level");
    return std::max(data::Formula::guardianXp(Json::numberField(*own, "xp"), level + 1) -
                        Json::intField(guardian, "xp"),
                    0);
}

// The first display object of that name at any depth below root.
// The picker's grid and its OK.
constexpr const char* PICKER_LIST = "posList";
constexpr const char* PICKER_OK = "btnOK";

// Depth first: a child and everything below it are searched before the next sibling. The root's
// own name is not tested, and an object that is not a Sprite has nothing to search. The pointer
// returned owns nothing.
plat::DisplayObject* findNamed(plat::DisplayObject& root, const std::string& name)
{
    auto* container = dynamic_cast<plat::Sprite*>(&root);
    if (!container) {
        return nullptr;
    }
    for (int i = 0; i < container->numChildren(); ++i) {
        plat::DisplayObject* child = container->getChildAt(i).get();
        if (child->name() == name) {
            return child;
        }
        if (plat::DisplayObject* deeper = findNamed(*child, name)) {
            return deeper;
        }
    }
    return nullptr;
}

} // namespace

// ---- the detail ----

void GuardianPanel::fusionBuilt()
{
    if (closing() || !_fusionDetail) {
        return;
    }
    UICreator::addBackground(*_fusionDetail, POPUP_BACKGROUND);
    for (const auto& [name, key] : LABELS) {
        _fusionDetail->setChildText(name, lang(key));
    }
    _fusionDetail->setChildText("titleLevel", "Lv.");
    UICreator::updateButtonText(*_fusionDetail, {{BTN_ADD, "btn40"}, {BTN_FUSION, "btn37"}});
    // Built, but no longer wanted: the layer is empty or another state is current. The texts set
    // above stay for a later opening.
    if (_popupLayer->numChildren() == 0 || _state != FUSION) {
        return;
    }
    fillFusion();
    _popupLayer->addChild(_fusionDetail);
    utils::TweenBite::tweenIn(_fusionDetail);
}

// Redraws the detail from _selected and _selection. With animate, the two XP numbers count to
// their values where the field can do so.
void GuardianPanel::fillFusion(bool animate)
{
    utils::UIConverter& detail = *_fusionDetail;
    const int id = Json::intField(_selected, "id");
    std::shared_ptr<controller::character::Guardian> unit =
        controller::character::Guardian::create(id, _selected);
    if (auto place = detail.child<plat::Sprite>("posIcon")) {
        place->removeChildren(0, -1, true);
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(id);
        icon->setData(_selected);
        place->addChild(icon);
    }
    showNumber(detail, "xp", Json::intField(_selected, "xp"), animate);
    showNumber(detail, "xpnext", toNextLevel(_selected), animate);
    if (unit) {
        UICreator::updateGenericFields(detail, unit.get());
    }
    // Comes after the generic fields, so that the top-level text it may put into "level" is the
    // one that stays.
    showMaterials();
    // Runs on every refill during the lesson, so lessonDetail has to cope with its mask and arrow
    // being there already.
    if (atLesson()) {
        lessonDetail();
    }
}

// The ids in _blinks are the only hold on the running colour blinks. Each is taken off the frame
// clock before the list is emptied; otherwise they could not be stopped later.
void GuardianPanel::stopBlinks()
{
    for (plat::CallId call : _blinks) {
        plat::FrameClock::main().removeCall(call);
    }
    _blinks.clear();
}

// Brings the slots, both buttons, the XP gain and the price in line with _selection. It has to run
// after every change to the picks or to the selected guardian.
void GuardianPanel::showMaterials()
{
    // Stopped before colours are set below, or an old blink would go on changing them. This also
    // ends the blinks of a fusion result.
    stopBlinks();
    utils::UIConverter& detail = *_fusionDetail;
    if (auto place = detail.child<plat::Sprite>("posMaterial")) {
        place->removeChildren(0, -1, true);
        double x = 0;
        // The row has MAX_MATERIALS slots however many are picked: the picks come first, in order,
        // and empty slots fill the rest.
        for (std::size_t i = 0; i < static_cast<std::size_t>(GuardianGrowth::MAX_MATERIALS); ++i) {
            std::shared_ptr<elements::AssetIcon> icon;
            if (i < _selection.size()) {
                icon = elements::AssetIcon::create(Json::intField(_selection[i], "id"));
                icon->setData(_selection[i]);
            } else {
                icon = elements::AssetIcon::create(EMPTY_SLOT);
            }
            icon->setX(x);
            place->addChild(icon);
            x += icon->width() + MATERIAL_GAP;
        }
    }
    // A guardian at its top level takes no more XP: neither button offers a fusion.
    const bool top = GuardianGrowth::atTopLevel(_selected, lookup);
    if (auto fusion = detail.child<plat::Button>(BTN_FUSION)) {
        fusion->setEnabled(!top && !_selection.empty());
        if (fusion->enabled() && TutorialManager::getInstance().getStep() == TutorialManager::STEP_5) {
            utils::LessonPointer::log(BTN_FUSION, fusion);
        }
    }
    if (auto add = detail.child<plat::Button>(BTN_ADD)) {
        add->setEnabled(!top);
    }
    if (top) {
        detail.setChildText("level", lang("gp5"));
    }
    if (auto gain = field(detail, "xpgain")) {
        gain->setText(std::to_string(GuardianGrowth::fusionXp(_selection, lookup)));
        gain->setColor(GAIN_COLOR);
    }
    if (auto price = field(detail, "price")) {
        // The fee depends on the number of picks and on the guardian's present level, the same
        // inputs startFusion uses, so the price shown is the price charged.
        const int fee = GuardianGrowth::fusionFee(_selection.size(), Json::intField(_selected, "level"));
        price->setText(std::to_string(fee));
        price->setColor(PRICE_COLOR);
        // A fee above the gold only blinks here and leaves the button enabled; startFusion refuses
        // with a message. A fee of 500 against 500 gold does not blink.
        if (fee > Account::getInstance().gold()) {
            _blinks.push_back(utils::TweenBite::blinkTextColor(price, 0xFFFFFF, SHORT_COLOR));
        }
    }
}

// ---- the material picker ----

void GuardianPanel::openPicker()
{
    controller::character::CharacterMain* main = mainChar();
    // A picker is made only when there is a character whose bag it can offer.
    const Picker picker = main ? makePicker("openPicker") : Picker{};
    if (!picker.shown) {
        return;
    }
    // The panel's own display leaves the stage while the picker is open. pickerClosed puts it back
    // and gives input back.
    disableInput();
    _ui->removeFromParent();
    _popupLayer->addChild(picker.shown);
    // The listeners hold weak pointers: a strong one, stored inside the picker's own listener,
    // would keep the picker alive.
    std::weak_ptr<plat::DisplayObject> weak = picker.shown;
    std::weak_ptr<vk::view::IInventorySelection> weakSelection = picker.selection;
    // Both listeners are attached before showSelection fills the picker, so no change or removal
    // goes unnoticed.
    picker.shown->addEventListener(plat::Event::CHANGE, owner().bind(std::function<void(plat::Event&)>(
                                                            [this, weak, weakSelection](plat::Event&) {
                                                                auto still = weak.lock();
                                                                auto selection = weakSelection.lock();
                                                                if (still && selection) {
                                                                    pickerChanged(*still, selection->picks());
                                                                }
                                                            })));
    picker.shown->addEventListener(
        plat::Event::REMOVED_FROM_STAGE,
        owner().bind(std::function<void(plat::Event&)>([this](plat::Event&) { pickerClosed(); })));
    // The picker opens through showSelection alone.

    json offered = json::array();
    // The lesson offers nothing but the totem; otherwise the choice is worked out from the bag,
    // the guardian being fed and the equipped ones.
    if (atLesson()) {
        for (const json& entry : main->inv()) {
            if (Json::intField(entry, "id") == TutorialManager::GUARDIAN_TOTEM) {
                offered.push_back(entry);
            }
        }
    } else {
        offered = GuardianGrowth::fusionMaterials(main->inv(), _selected, main->guardianList());
    }
    // The current picks go in as well, so reopening the picker starts from the earlier choice.
    picker.selection->showSelection(offered, _selection, GuardianGrowth::MAX_MATERIALS);
    if (atLesson()) {
        // The totem, the one material offered, fills the first cell.
        // The picker lays its grid out on the stage.
        utils::LessonPointer::log(
            "cell",
            [weak]() -> std::shared_ptr<plat::DisplayObject> {
                // Looked up when the pointer is asked for, not now. Null means that the picker is
                // gone or has no grid by that name.
                const std::shared_ptr<plat::DisplayObject> open = weak.lock();
                plat::DisplayObject* list = open ? findNamed(*open, PICKER_LIST) : nullptr;
                return list ? list->shared_from_this() : nullptr;
            },
            plat::Point{utils::LessonPointer::FIRST_CELL_X, utils::LessonPointer::FIRST_CELL_Y});
    }
}

// Previews the XP of the picks passed in, while the picker is still open.
void GuardianPanel::pickerChanged(plat::DisplayObject& picker, const std::vector<json>& picks)
{
    if (atLesson()) {
        // The totem picked (the one cell offered): the picker's OK takes it over.
        if (plat::DisplayObject* ok = findNamed(picker, PICKER_OK)) {
            utils::LessonPointer::log(PICKER_OK, ok->shared_from_this());
        }
    }
    // Searched in two steps, strip first and then its text, because looking for the text's name
    // from the top could find a cell's caption.
    plat::DisplayObject* shown = findNamed(picker, STRIP);
    if (auto* strip = shown ? dynamic_cast<plat::TextField*>(findNamed(*shown, STRIP_TEXT)) : nullptr) {
        strip->setColor(GAIN_COLOR);
        // The picks as they stand: the fusion's own list takes them only when the picker closes.
        strip->setText(lang("gp4", std::to_string(GuardianGrowth::fusionXp(picks, lookup))));
    }
}

void GuardianPanel::pickerClosed()
{
    // Removal from the stage also happens when the whole screen goes; then there is no detail to
    // refresh.
    if (closing() || !_ui) {
        return;
    }
    // Never more than a fusion takes, whatever the picker allowed.
    if (_selection.size() > static_cast<std::size_t>(GuardianGrowth::MAX_MATERIALS)) {
        // Cuts off the last picks and keeps the first. It comes before showMaterials, so the
        // slots, XP and fee count only what will be fused.
        _selection.resize(static_cast<std::size_t>(GuardianGrowth::MAX_MATERIALS));
    }
    showMaterials();
    enableInput();
    _backgroundLayer->addChild(_ui);
    // Has to follow showMaterials, which sets both buttons by the normal rules and would undo the
    // lesson's choice. With nothing picked, the lesson stays at the add button.
    if (atLesson() && !_selection.empty()) {
        std::shared_ptr<plat::Button> add = _fusionDetail->child<plat::Button>(BTN_ADD);
        std::shared_ptr<plat::Button> fusion = _fusionDetail->child<plat::Button>(BTN_FUSION);
        if (add) {
            add->setEnabled(false);
        }
        if (fusion) {
            fusion->setEnabled(true);
            // The lesson's mask covers the detail, so the button and then the arrow are lifted
            // above it.
            UICreator::moveFront(fusion.get());
            if (std::shared_ptr<plat::DisplayObject> arrow = _fusionDetail->getChildByName(LESSON_ARROW)) {
                arrow->setX(fusion->x() + ARROW_INSET);
                arrow->setY(fusion->y());
                UICreator::moveFront(arrow.get());
            }
        }
    }
}

// ---- the fusion ----

void GuardianPanel::startFusion()
{
    controller::character::CharacterMain* main = mainChar();
    if (_selection.empty() || !main || !_fusionDetail || GuardianGrowth::atTopLevel(_selected, lookup)) {
        return;
    }
    const int fee = GuardianGrowth::fusionFee(_selection.size(), Json::intField(_selected, "level"));
    if (fee > Account::getInstance().gold()) {
        controller::Popup::getInstance().message(lang("s4"));
        return;
    }
    // Kept for showFusionResult, which charges it later; both the fee and the check just passed
    // belong to the level before the fusion.
    _fee = fee;
    disableInput();
    _stateBefore = _state;
    _state = RESULT;
    _action = Action::Fusion;
    // Hidden until endFusionResult or fusionFailed shows them again, so the detail can come back
    // as a result without offering another fusion.
    for (const char* name : {BTN_ADD, BTN_FUSION, BTN_CLOSE}) {
        if (auto button = _fusionDetail->child<plat::Button>(name)) {
            button->setVisible(false);
        }
    }
    _fusionDetail->removeFromParent();
    const json* own = recordOf(_selected);
    // With no record for the guardian, the spiral gets an empty object and still runs.
    startSpiral(own ? *own : json::object(), takeMaterialIcons(*_fusionDetail, _selection.size()),
                [this] { fusionFlash(); });
}

// Flash in, flash out, then the request: it leaves 0.3 + 0.8 = 1.1 seconds after the start. Input
// stays off until the reply leads to waitForTap or fusionFailed.
void GuardianPanel::fusionFlash()
{
    plat::TweenRunner& runner = plat::TweenRunner::main();
    auto in = runner.tween(_flash, FLASH_IN);
    in->fadeTo(1).onComplete(_actionOwner.bind(std::function<void()>([this] {
        playEffect(_mixSounds, MIX_SOUND);
        auto out = plat::TweenRunner::main().tween(_flash, FLASH_OUT);
        out->fadeTo(0).onComplete(_actionOwner.bind(std::function<void()>([this] {
            // _selection is still complete here, because the picks are cleared only in
            // showFusionResult.
            json materials = json::array();
            for (const json& material : _selection) {
                materials.push_back(material);
            }
            controller::NetManager::getInstance().guardianFusion(
                _selected, materials,
                _actionOwner.bind(
                    std::function<void(const json&)>([this](const json& reply) { fusionReplied(reply); })));
        })));
    })));
}

void GuardianPanel::fusionReplied(const json& reply)
{
    // An empty result covers a refusal and a reply that cannot be read alike; both lead back to
    // the detail.
    _fused = GuardianGrowth::readFusionReply(reply, _selected, lookup);
    if (!_fused) {
        vk::utils::Logger::error(SOURCE, "fusionReplied :: refused or malformed >> %s", reply.dump());
        fusionFailed(Json::textField(reply, "message"));
        return;
    }
    std::shared_ptr<plat::TextField> banner = bannerText(lang("gp15"), PRICE_COLOR, BANNER_Y);
    banner->setName("banner");
    // The banner and bonus hang on the spiral, so showSkillUps can clear them by emptying
    // everything but its picture.
    _spiral->addChild(banner);
    utils::TweenBite::zoomIn(
        banner, ZOOM_FROM, ZOOM_SECONDS, 0, _actionOwner.bind(std::function<void()>([this] {
            utils::CommonAssets::playSound(START_SOUND);
            // A factor of 1 or less gets no bonus line, and the first tap is accepted right after
            // the banner. A factor of 2 shows "XP x2!!" and accepts the tap once that line has
            // zoomed in.
            if (_fused->bonus <= 1) {
                waitForTap("skills", [this] { showSkillUps(); });
                return;
            }
            std::shared_ptr<plat::TextField> bonus =
                bannerText("XP x" + Json::numberText(_fused->bonus) + "!!", SHORT_COLOR, BONUS_Y);
            bonus->setName("bonus");
            _spiral->addChild(bonus);
            utils::TweenBite::zoomIn(bonus, ZOOM_FROM, ZOOM_SECONDS, 0,
                                     _actionOwner.bind(std::function<void()>([this, bonus] {
                                         utils::CommonAssets::playSound(START_SOUND);
                                         utils::TweenBite::blink(bonus);
                                         waitForTap("skills", [this] { showSkillUps(); });
                                     })));
        })));
}

// Stores the next step of the show and lets input through. The step is set before input returns,
// so an early tap already finds it.
void GuardianPanel::waitForTap(const char* next, std::function<void()> then)
{
    vk::utils::Logger::info(SOURCE, "fusion :: waits for a tap >> %s", next);
    _onTouch = std::move(then);
    enableInput();
}

// Goes back to the detail as it was. Gold and materials were not touched, and _selection still
// holds the picks, so the same fusion can be tried again.
void GuardianPanel::fusionFailed(const std::string& reason)
{
    clearAction();
    _state = _stateBefore;
    _action = Action::None;
    _fused.reset();
    for (const char* name : {BTN_ADD, BTN_FUSION, BTN_CLOSE}) {
        if (auto button = _fusionDetail->child<plat::Button>(name)) {
            button->setVisible(true);
        }
    }
    // startFusion took the detail off the layer; the test avoids adding it a second time.
    if (!_fusionDetail->parent()) {
        _popupLayer->addChild(_fusionDetail);
    }
    fillFusion();
    if (!reason.empty()) {
        // The server's reason goes to the log only; the player sees the same message for every
        // failure.
        vk::utils::Logger::info(SOURCE, "fusionFailed :: %s", reason);
    }
    controller::Popup::getInstance().message(lang("gp30"));
    enableInput();
}

void GuardianPanel::showSkillUps()
{
    // Without skill-ups, the tap that led here goes straight on to the result.
    if (_fused->skills.empty()) {
        clearAction();
        showFusionResult();
        return;
    }
    disableInput();
    const std::shared_ptr<plat::DisplayObject> picture = _spiral->picture();
    // Counts down, because each removal shifts the children after it. Tweens are removed first, so
    // that none keeps running on a child that is gone; only the picture stays.
    for (int i = _spiral->numChildren() - 1; i >= 0; --i) {
        std::shared_ptr<plat::DisplayObject> child = _spiral->getChildAt(i);
        if (child != picture) {
            plat::TweenRunner::main().removeTweens(child);
            child->removeFromParent(true);
        }
    }
    // Moves the guardian down to make room for the row of skills above it.
    plat::TweenRunner::main()
        .tween(picture, ZOOM_SECONDS)
        ->to(plat::TweenProp::Y, picture->y() + PICTURE_DROP);
    std::shared_ptr<plat::TextField> banner = bannerText(lang("gp18"), PRICE_COLOR, BANNER_Y);
    banner->setName("banner");
    _spiral->addChild(banner);

    std::vector<std::shared_ptr<elements::AssetIcon>> icons;
    double width = 0;
    for (int skill : _fused->skills) {
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(skill);
        // The gap is counted before every icon but the first: three icons of 80 make 80 + 85 + 85
        // = 250.
        width += (icons.empty() ? 0 : SKILL_GAP) + icon->width();
        icons.push_back(std::move(icon));
    }
    // Centres the row. On a stage 640 wide, a row of 250 starts at 195 and ends at 445, leaving
    // 195 on both sides.
    double x = (data::Config::STAGE_WIDTH - width) / 2;
    for (const auto& icon : icons) {
        icon->setX(x);
        icon->setY(SKILL_ROW_Y);
        _spiral->addChild(icon);
        std::shared_ptr<plat::DisplayObject> arrow = UICreator::createArrow("up");
        // Puts the arrow's right and lower edges on those of its icon.
        arrow->setX(x + icon->width() - arrow->width());
        arrow->setY(SKILL_ROW_Y + icon->height() - arrow->height());
        _spiral->addChild(arrow);
        utils::TweenBite::blink(arrow);
        x += icon->width() + SKILL_GAP;
    }
    playEffect(_mixSounds, MIX_SOUND);
    utils::TweenBite::zoomIn(
        banner, ZOOM_FROM, ZOOM_SECONDS, 0, _actionOwner.bind(std::function<void()>([this] {
            // A tap counts only after the zoom and this wait, 0.5 + 1 = 1.5 seconds in all, so the
            // skills are not skipped by a tap meant for the step before.
            plat::FrameClock::main().delayCall(_actionOwner.bind(std::function<void()>([this] {
                waitForTap("result", [this] {
                    clearAction();
                    showFusionResult();
                });
            })),
                                               SKILL_WAIT);
        })));
}

// Applies the accepted fusion: takes the fee and materials, shows the gains and puts the new
// guardian in place. Its callers run clearAction first, which therefore has to leave _fused as it
// is.
void GuardianPanel::showFusionResult()
{
    controller::character::CharacterMain* main = mainChar();
    if (!main || !_fused) {
        return;
    }
    vk::utils::Logger::info(SOURCE, "showFusionResult :: response >> %s", _fused->guardian.dump());
    utils::UIConverter& detail = *_fusionDetail;
    if (!detail.parent()) {
        _popupLayer->addChild(_fusionDetail);
    }
    Account& account = Account::getInstance();
    account.setGold(account.gold() - _fee);
    for (const json& material : _selection) {
        // A material that is no longer in the bag is passed over.
        if (main->hasInv(material)) {
            main->removeInv(material);
        }
    }
    _selection.clear();

    // Both are built before _selected is replaced further down; afterwards the old values would be
    // gone and no gain could be shown.
    const std::shared_ptr<controller::character::Guardian> before =
        controller::character::Guardian::create(Json::intField(_selected, "id"), _selected);
    const std::shared_ptr<controller::character::Guardian> after =
        controller::character::Guardian::create(Json::intField(_fused->guardian, "id"), _fused->guardian);
    if (auto xp = field(detail, "xp")) {
        // For now the field shows the XP gained, not the total. endFusionResult refills it with
        // the real value.
        xp->setText("+" + std::to_string(_fused->xp));
        _blinks.push_back(utils::TweenBite::blinkTextColor(xp, 0xFFFFFF, GAIN_COLOR));
    }
    showNumber(detail, "xpnext", toNextLevel(_fused->guardian), true);
    // The gains appear only when the level rose. From level 5 to 7 the level field reads "+2", and
    // HP, CP and power show their differences in the same way.
    if (before && after && after->level() > before->level()) {
        const std::array<std::pair<const char*, int>, 4> raised{
            {{"level", after->level() - before->level()},
             {"hp", after->hpMax() - before->hpMax()},
             {"cp", after->cpMax() - before->cpMax()},
             {"power", after->power() - before->power()}}};
        for (const auto& [name, gain] : raised) {
            if (auto shown = field(detail, name)) {
                shown->setText("+" + std::to_string(gain));
                _blinks.push_back(utils::TweenBite::blinkTextColor(shown, 0xFFFFFF, GAIN_COLOR));
            }
        }
    }
    main->updateGuardian(_fused->guardian);
    // From here on, the panel works with the fed guardian, including its new level for the next
    // fee.
    _selected = _fused->guardian;
    // The list under the result shows the fed guardian's new level at once, not when it closes.
    buildRows();
    refreshList();

    // The lesson takes over and closes the panel by itself, so this path leaves without giving
    // input back.
    if (TutorialManager::getInstance().getStep() == std::optional<std::string>(TutorialManager::STEP_6)) {
        lessonFused();
        return;
    }
    enableInput();
}

// Turns the result back into an ordinary detail of the fed guardian, with the gains replaced by
// real values and the buttons shown again.
void GuardianPanel::endFusionResult()
{
    _state = _stateBefore;
    _action = Action::None;
    _fused.reset();
    for (const char* name : {BTN_ADD, BTN_FUSION, BTN_CLOSE}) {
        if (auto button = _fusionDetail->child<plat::Button>(name)) {
            button->setVisible(true);
        }
    }
    stopBlinks();
    fillFusion(false);
    // Resumes the game's sound only when none is playing.
    if (controller::GameManager* game = hub(); game && !game->isPlayingSound()) {
        game->resumeSound();
    }
    buildRows();
    refreshList();
}

// ---- the fusion lesson ----

void GuardianPanel::lessonDetail()
{
    // The grid's arrow has led here: it would stand over the fusion's show.
    if (std::shared_ptr<plat::Sprite> place = _ui->child<plat::Sprite>(LIST_HOLDER)) {
        if (std::shared_ptr<plat::DisplayObject> arrow = place->getChildByName(UICreator::ARROW)) {
            arrow->removeFromParent(true);
        }
    }
    utils::UIConverter& detail = *_fusionDetail;
    // The lesson cannot be left through the close button.
    if (auto close = detail.child<plat::Button>(BTN_CLOSE)) {
        close->setEnabled(false);
    }
    if (!detail.getChildByName(LESSON_MASK)) {
        std::shared_ptr<plat::DisplayObject> mask =
            UICreator::addBackgroundMask(detail, {{"name", LESSON_MASK}});
        // The mask has to come to the front before the button and materials do; in the other order
        // it would cover them.
        UICreator::moveFront(mask.get());
    }
    std::shared_ptr<plat::Button> add = detail.child<plat::Button>(BTN_ADD);
    // The cast gives both list entries the same pointer type, which the braced list needs.
    for (const std::shared_ptr<plat::DisplayObject>& front :
         {std::static_pointer_cast<plat::DisplayObject>(add),
          detail.child<plat::DisplayObject>("posMaterial")}) {
        UICreator::moveFront(front.get());
    }
    if (add && !detail.getChildByName(LESSON_ARROW)) {
        std::shared_ptr<plat::DisplayObject> arrow = UICreator::createArrow("down");
        arrow->setX(add->x() + ARROW_INSET);
        arrow->setY(add->y());
        detail.addChild(arrow);
        utils::TweenVibration::create(arrow);
        utils::LessonPointer::log(BTN_ADD, add);
    }
    // Input stays off until the player has gone through the three messages.
    disableInput();
    controller::Popup::getInstance().message(
        std::vector<std::string>{lang("t5_4"), lang("t5_5"), lang("t5_6")},
        owner().bind(std::function<void()>([this] { enableInput(); })));
}

void GuardianPanel::lessonFused()
{
    // The mask and arrow go first, so the result is seen undimmed during the wait.
    for (const char* name : {LESSON_MASK, LESSON_ARROW}) {
        if (std::shared_ptr<plat::DisplayObject> shown = _fusionDetail->getChildByName(name)) {
            shown->removeFromParent(true);
        }
    }
    plat::FrameClock::main().delayCall(owner().bind(std::function<void()>([this] {
        // The panel may have started closing during the wait, and then the message is dropped.
        if (closing()) {
            return;
        }
        controller::Popup::getInstance().message(lang("t5_7"), owner().bind(std::function<void()>([this] {
            // The panel closes once the message is done, and the main scene then refreshes its
            // tutorial. That last call is static and does not need the panel.
            closePanel();
            MainScene::refreshShownTutorial();
        })));
    })),
                                       LESSON_FUSED_WAIT);
}

} // namespace vk::mobile::view
