/*
 * Builds popups out of a centred box, a text and buttons, slides them in, and passes the pressed
 * button's answer to the caller's callback. Modal popups are children of the view, and their
 * answers go through answered(), which empties the view before it calls back. The lock message,
 * notice box, network indicator and tooltip are kept in members instead and placed on the stage's
 * info layer, so emptying the view leaves them up. Their show methods create them on demand and
 * check for one that is already there, and dispose() takes them down before the base class is
 * disposed.
 */
#include "mobile/view/PopupView.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/ServerPicture.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/AdvertImage.h"
#include "mobile/view/HelpViewer.h"
#include "mobile/view/MergeAccountOffer.h"
#include "mobile/view/PopupTooltip.h"
#include "mobile/view/RewardWindow.h"
#include "mobile/view/StoryBanner.h"
#include "platform/core/FrameClock.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vk::mobile::view {

using data::Config;
using data::SceneData;
using elements::ButtonExtended;
using elements::TextFieldExtended;
using nlohmann::json;
using utils::CommonAssets;
using utils::ServerPicture;
using utils::UICreator;
using vk::utils::Logger;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "PopupView";
// Sizes and colours of the plain stand-ins drawn while the common set lacks a texture.
constexpr double BOX_WIDTH = 464;
constexpr double BOX_HEIGHT = 260;
constexpr double BUTTON_GAP = 10;  // between a question's buttons and the centre line
constexpr double BUTTON_FOOT = 15; // between a button's bottom edge and the box's
// Between a text's lines and the sides of its area: the box's frame and gold line take 13 points.
constexpr double TEXT_INSET = 28;

// The box's sprite with its picture's size. The origin is the centre, so children are placed from
// the edges: a picture of 464 by 260 gives left -232, top -130 and bottom 130.
struct Box
{
    std::shared_ptr<plat::Sprite> sprite;
    double width = 0;
    double height = 0;
    double left() const { return -width / 2; }
    double top() const { return -height / 2; }
    double bottom() const { return height / 2; }
};

// A box centred on the stage, its picture centred on the box's origin.
Box makeBox(const char* name)
{
    Box box;
    box.sprite = std::make_shared<plat::Sprite>();
    box.sprite->setName(name);
    box.sprite->setX(Config::STAGE_WIDTH / 2.0);
    box.sprite->setY(Config::STAGE_HEIGHT / 2.0);
    auto picture = CommonAssets::imageOr("confirm_box", BOX_WIDTH, BOX_HEIGHT, 0x22303F);
    picture->setName("confirm_box");
    box.width = picture->width();
    box.height = picture->height();
    picture->setX(box.left());
    picture->setY(box.top());
    box.sprite->addChild(picture);
    return box;
}

std::shared_ptr<TextFieldExtended> addText(Box& box, const std::string& text, double width, double x,
                                           bool shrink)
{
    // An area that starts at the box's edge keeps its lines clear of the carved frame.
    const double inset = std::max(0.0, TEXT_INSET - (x - box.left()));
    // The inset comes off both sides. An area starting at the box's edge gets 28, so a width of
    // 454 becomes 398; one starting 32 points inside gets 0 and keeps its full width.
    auto field =
        std::make_shared<TextFieldExtended>(width - 2 * inset, 220, text, Config::FONT_NAME, 24, 0xFFFFFF);
    field->setName(PopupView::TEXT);
    field->setX(x + inset);
    field->setY(box.top());
    field->setAutoScale(shrink);
    box.sprite->addChild(field);
    return field;
}

std::shared_ptr<ButtonExtended> makeButton(const char* name, const char* texture, std::uint32_t plain,
                                           const std::string& label)
{
    auto button = std::make_shared<ButtonExtended>(CommonAssets::textureOr(texture, 150, 56, plain), label);
    button->setName(name);
    button->setFontName(Config::FONT_NAME);
    button->setFontSize(20);
    button->setFontColor(0xFFFFFF);
    button->setFontBold(true);
    return button;
}

} // namespace

// Built on the first call and shared afterwards. Names that belong to the helper windows are taken
// from their constants, so a name changed there changes here too.
const utils::AssetManifest& PopupView::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{
            .owner = "PopupView",
            .symbols = {{MergeAccountOffer::SYMBOL, MergeAccountOffer::childNames()}},
            .textures = {"blackbg", "confirm_box", "btn", "btn_red", "btn_close", "icon_jade",
                         RewardWindow::BACKGROUND, MergeAccountOffer::BACKGROUND, HelpViewer::TITLE_BAR},
            .frames = {"connecting"},
            .sounds = {"select", RewardWindow::DROP_SOUND, StoryBanner::SOUND},
            .files = {StoryBanner::SOUND_FILE},
            .langKeys = {"btn18", "btn24", "btn25", RewardWindow::TITLE_KEY, MergeAccountOffer::CONFIRM_KEY,
                         MergeAccountOffer::CANCEL_KEY, MERGE_FIRST_KEY, MERGE_SECOND_KEY,
                         StoryBanner::TEXT_KEY, PopupTooltip::GOLD_TITLE, PopupTooltip::JADE_TITLE,
                         PopupTooltip::ANY_RANGE},
        };
        // The skill labels are an array, which the braced list above cannot splice in, so they are
        // appended before the manifest becomes const.
        made.langKeys.insert(made.langKeys.end(), PopupTooltip::SKILL_LABELS.begin(),
                             PopupTooltip::SKILL_LABELS.end());
        return made;
    }();
    return list;
}

void PopupView::playCommonSound(const std::string& sound)
{
    controller::GameManager* hub = controller::GameManager::i();
    if (hub && CommonAssets::get()) {
        hub->playSoundEffect(*CommonAssets::get(), sound);
    }
}

std::shared_ptr<PopupView> PopupView::create(vk::view::IGameStage& stage)
{
    auto view = std::make_shared<PopupView>(stage);
    stage.addToLayer(SceneData::L_POPUP, view);
    return view;
}

// The stage is kept by reference and must outlive the view. Constructing the view does not put it
// on a layer; create() does that.
PopupView::PopupView(vk::view::IGameStage& stage) : _stage(stage)
{
    setName("PopupView");
}

// Call this before adding the box: children draw in the order they are added, so the mask then
// lies under the box and over what was there before.
void PopupView::addMask(double alpha)
{
    UICreator::addBackgroundMask(*this, json{{"alpha", alpha}});
}

// onEnd is tied to the tween's completion. If tweenIn() returns null, onEnd is dropped, not run at
// once.
void PopupView::slideIn(const std::shared_ptr<plat::DisplayObject>& box, std::function<void()> onEnd)
{
    std::shared_ptr<plat::Tween> tween = utils::TweenBite::tweenIn(box);
    if (tween && onEnd) {
        tween->onComplete(std::move(onEnd));
    }
}

// Static, so that end-of-slide callbacks can use it while holding just a weak pointer to the
// button and not the view.
void PopupView::logAnswerPlace(const char* method, const plat::DisplayObject& button)
{
    // Once the box is at rest: scripts that play the game in a window tap the answer there.
    const plat::Rectangle at = button.getBounds(nullptr);
    // The logged point is the button's centre cut to whole numbers: x 405.5 with width 150 gives
    // 480.
    Logger::info(SOURCE, "%s :: waits :: %s >> %s %s", method, button.name(),
                 static_cast<int>(at.x + at.width / 2), static_cast<int>(at.y + at.height / 2));
}

void PopupView::answered(const std::function<void()>& then)
{
    if (playSound) {
        playSound("select");
    }
    // A box can be answered while it is still sliding in; its tween is taken off before the box
    // goes, so that it does not go on moving a removed object.
    for (const auto& child : children()) {
        plat::TweenRunner::main().removeTweens(child.get());
    }
    removeChildren(0, -1, true);
    // Last, because clearing the view after the callback would also remove a popup the callback
    // had just opened. An empty callback simply closes the popup.
    if (then) {
        then();
    }
}

// Shows the texts one after another in the same box. With three texts the first is shown at once,
// two presses of OK bring the second and third, and the third press closes the box and calls onOk.
void PopupView::showMessage(const std::vector<std::string>& texts, Answer onOk, const json& options)
{
    // Checked before the mask is added, so an empty list leaves nothing on the screen; onOk is not
    // called.
    if (texts.empty()) {
        Logger::error(SOURCE, "showMessage :: msg is empty");
        return;
    }
    addMask(MESSAGE_MASK_ALPHA);
    Box box = makeBox("message");
    auto field = addText(box, texts.front(), 454, box.left(), true);
    auto ok = makeButton(OK, "btn", 0x3A7BD5, lang("btn18"));
    // Centred on the box's origin: a button 150 wide starts at -75. In a box 260 high, a height of
    // 56 puts its top at 130 - 15 - 56 = 59.
    ok->setX(-ok->width() / 2);
    ok->setY(box.bottom() - BUTTON_FOOT - ok->height());
    box.sprite->addChild(ok);
    UICreator::setOptions(box.sprite.get(), options);
    addChild(box.sprite);
    slideIn(box.sprite, [okShown = std::weak_ptr<plat::DisplayObject>(ok)] {
        if (auto button = okShown.lock()) {
            logAnswerPlace("showMessage", *button);
        }
    });

    // The list is not empty here, so begin() + 1 is valid, and one text leaves nothing remaining.
    // It is held by a shared pointer because the listener's lambda is const and could not erase
    // from a vector captured by value.
    auto remaining = std::make_shared<std::vector<std::string>>(texts.begin() + 1, texts.end());
    std::weak_ptr<TextFieldExtended> shown = field;
    ok->addEventListener(plat::Event::TRIGGERED,
                         [this, remaining, shown, onOk = std::move(onOk)](plat::Event&) {
                             if (!remaining->empty()) {
                                 // The sound is played here because turning to the next text does
                                 // not pass through answered(), which plays it for the last press.
                                 if (playSound) {
                                     playSound("select");
                                 }
                                 if (auto text = shown.lock()) {
                                     text->setText(remaining->front());
                                 }
                                 remaining->erase(remaining->begin());
                                 // The variable named button is the box's sprite, the text's
                                 // parent. OK is looked up in it by name, since a strong pointer
                                 // to OK inside OK's own listener would keep the button alive in a
                                 // cycle. The place is logged again for the new text.
                                 if (auto text = shown.lock()) {
                                     if (auto button = text->parent()) {
                                         if (auto okButton = button->getChildByName(OK)) {
                                             logAnswerPlace("showMessage", *okButton);
                                         }
                                     }
                                 }
                                 return;
                             }
                             answered(onOk);
                         });
}

void PopupView::showConfirm(const std::string& msg, Choice cb)
{
    addMask(MASK_ALPHA);
    Box box = makeBox("confirm");
    addText(box, msg, 464, box.left(), false);
    auto yes = makeButton(YES, "btn", 0x3A7BD5, lang("btn24"));
    auto no = makeButton(NO, "btn_red", 0xC0392B, lang("btn25"));
    // The two buttons stand either side of the centre line: at 150 wide, Yes spans -160 to -10 and
    // No spans 10 to 160. Each is raised by its own height, so differing textures still share a
    // bottom edge.
    yes->setX(-BUTTON_GAP - yes->width());
    no->setX(BUTTON_GAP);
    yes->setY(box.bottom() - BUTTON_FOOT - yes->height());
    no->setY(box.bottom() - BUTTON_FOOT - no->height());
    box.sprite->addChild(yes);
    box.sprite->addChild(no);
    addChild(box.sprite);
    slideIn(box.sprite, [yesShown = std::weak_ptr<plat::DisplayObject>(yes)] {
        if (auto button = yesShown.lock()) {
            logAnswerPlace("showConfirm", *button);
        }
    });

    // Both listeners need the same callback, so it is shared. The inner lambdas hold their own
    // copy, which keeps the callback alive while answered() removes the buttons that the listeners
    // belong to.
    auto choice = std::make_shared<Choice>(std::move(cb));
    yes->addEventListener(plat::Event::TRIGGERED, [this, choice](plat::Event&) {
        answered([choice] {
            if (*choice) {
                (*choice)(true);
            }
        });
    });
    no->addEventListener(plat::Event::TRIGGERED, [this, choice](plat::Event&) {
        answered([choice] {
            if (*choice) {
                (*choice)(false);
            }
        });
    });
}

void PopupView::showJadeConfirm(const std::string& msg, unsigned jade, Choice cb)
{
    addMask(MASK_ALPHA);
    Box box = makeBox("jadeConfirm");
    addText(box, msg, 400, -200, false);

    // The trailing blanks widen the label and so push the number left, leaving room for the icon.
    auto price = makeButton(JADE, "btn", 0x3A7BD5, std::to_string(jade) + "     ");
    const double buttonWidth = price->width();
    const double buttonHeight = price->height();
    auto icon = CommonAssets::imageOr("icon_jade", 32, 32, 0x2ECC71);
    icon->setName("icon_jade");
    icon->setScale(0.8);
    // In the blanks after the number, which the label centres with it.
    icon->setX(buttonWidth - icon->width() - 12);
    icon->setY((buttonHeight - icon->height()) / 2);
    // A touch on the icon then counts as a touch on the button beneath it.
    icon->setTouchable(false);
    price->addChild(icon);
    // Done after the icon is added, so both grow together; a button of 150 by 56 becomes 225 by
    // 84. The two placements below measure it again for that reason.
    price->setScale(1.5);
    price->setX(-price->width() / 2);
    price->setY(box.bottom() - BUTTON_FOOT - price->height());
    box.sprite->addChild(price);

    auto close = makeButton(CLOSE, "btn_close", 0x7F8C8D, "");
    close->setX(box.width / 2 - 4 - close->width());
    close->setY(box.top() + 3);
    box.sprite->addChild(close);
    addChild(box.sprite);
    slideIn(box.sprite, [priceShown = std::weak_ptr<plat::DisplayObject>(price)] {
        if (auto button = priceShown.lock()) {
            logAnswerPlace("showJadeConfirm", *button);
        }
    });

    auto choice = std::make_shared<Choice>(std::move(cb));
    price->addEventListener(plat::Event::TRIGGERED, [this, choice](plat::Event&) {
        answered([choice] {
            if (*choice) {
                (*choice)(true);
            }
        });
    });
    // Closing counts as a refusal, so the callback hears false and the caller is not left waiting.
    close->addEventListener(plat::Event::TRIGGERED, [this, choice](plat::Event&) {
        answered([choice] {
            if (*choice) {
                (*choice)(false);
            }
        });
    });
}

void PopupView::showLockMessage(const std::string& msg)
{
    // While a lock message is up, a further call changes its text and stops there, so boxes and
    // masks do not pile up and one closeLockMessage() is enough.
    if (_lockMessage) {
        if (auto field = std::dynamic_pointer_cast<TextFieldExtended>(_lockMessage->getChildByName(TEXT))) {
            field->setText(msg);
        }
        return;
    }
    Box box = makeBox("lockMessage");
    addText(box, msg, 454, box.left(), true);
    // Set before the slide starts, because the slide's end callback compares its box with this
    // member.
    _lockMessage = box.sprite;
    _stage.addToLayer(SceneData::L_INFO, box.sprite);
    std::weak_ptr<plat::Sprite> shown = box.sprite;
    // The mask waits for the end of the slide because its offset is taken from the box's position.
    // It is a child of the box, so minus the box's x and y brings it back to the stage's corner.
    slideIn(box.sprite, [this, shown] {
        auto lock = shown.lock();
        // A message closed during the slide, or closed and replaced by another, fails this test
        // and gets no mask.
        if (!lock || lock != _lockMessage) {
            return;
        }
        // From now on nothing below takes a touch, popups included.
        UICreator::addBackgroundMask(*lock,
                                     json{{"alpha", MASK_ALPHA}, {"x", -lock->x()}, {"y", -lock->y()}});
    });
}

// Does nothing when no lock message is up. The reset at the end is what lets the next
// showLockMessage() build a new box.
void PopupView::closeLockMessage()
{
    if (!_lockMessage) {
        return;
    }
    plat::TweenRunner::main().removeTweens(_lockMessage.get());
    _lockMessage->removeFromParent(true);
    _lockMessage.reset();
}

void PopupView::showInfo(const std::string& msg)
{
    // One untouchable container holds the notices and stays on its layer after they fade, so later
    // calls just add lines to it.
    if (!_infoBox) {
        _infoBox = std::make_shared<plat::Sprite>();
        _infoBox->setName("infoBox");
        _infoBox->setY(INFO_Y);
        _infoBox->setTouchable(false);
        _stage.addToLayer(SceneData::L_INFO, _infoBox);
    }
    // Older lines move up to make room at 0. After three quick notices the lines stand at -60, -30
    // and 0, which is 90, 120 and 150 on the stage.
    for (const auto& line : _infoBox->children()) {
        line->setY(line->y() - INFO_STEP);
    }
    // The notice lies across whatever the scene shows there (the login's logo, a bright field): a
    // dark band under it and a shadow keep the red line readable.
    auto line = std::make_shared<plat::Sprite>();
    line->setName("infoLine");
    auto band = std::make_shared<plat::Quad>(Config::STAGE_WIDTH, INFO_BAND_HEIGHT, INFO_SHADOW_COLOR);
    band->setName("band");
    band->setAlpha(INFO_BAND_ALPHA);
    // Centres the band on the line's height: (80 - 40) / 2 = 20.
    band->setY((INFO_HEIGHT - INFO_BAND_HEIGHT) / 2);
    line->addChild(band);
    auto text = std::make_shared<TextFieldExtended>(Config::STAGE_WIDTH, INFO_HEIGHT, msg, Config::FONT_NAME,
                                                    24, 0xFF0000);
    text->setName("info");
    text->setDropShadow(plat::TextField::DropShadow{INFO_SHADOW_DISTANCE, 0.785398, INFO_SHADOW_COLOR, 0.9});
    line->addChild(text);
    _infoBox->addChild(line);
    // The tween and its callback hold the line weakly, so the container alone decides how long it
    // lives, and dispose() may drop it in the middle of a fade.
    std::weak_ptr<plat::DisplayObject> weak = line;
    auto fade = plat::TweenRunner::main().tween(plat::TweenTarget(weak), INFO_FADE);
    // A line stays for 2.5 seconds, fades for 0.5 and is then disposed, about 3 seconds in all.
    // Lines run their own tweens, so the oldest goes first.
    fade->setDelay(INFO_HOLD).fadeTo(0.1).onComplete([weak] {
        if (auto gone = weak.lock()) {
            gone->removeFromParent(true);
        }
    });
}

void PopupView::showConnecting()
{
    if (!_connecting) {
        auto frames = CommonAssets::textures("connecting");
        // Without the animation's frames a single still picture takes their place, so the clip has
        // at least one frame.
        if (frames.empty()) {
            frames.push_back(CommonAssets::textureOr("connecting", 48, 48, 0x3A7BD5));
        }
        _connecting = std::make_shared<plat::MovieClip>(std::move(frames), CONNECTING_FPS);
        _connecting->setName("connecting");
        _connecting->setTouchable(false);
        _connecting->setX(Config::STAGE_WIDTH - 10 - _connecting->width());
        _connecting->setY(Config::STAGE_HEIGHT - 10 - _connecting->height());
    }
    // Outside the creation block, because closeConnecting() stops the clip and takes it off the
    // clock; a clip that is shown again needs both back.
    _connecting->play();
    plat::FrameClock::main().add(_connecting.get());
    if (!_connecting->parent()) {
        _stage.addToLayer(SceneData::L_INFO, _connecting);
    }
}

// Calls are not counted: after two showConnecting() calls, one close hides the indicator. The clip
// is detached without being disposed, so it can be shown again.
void PopupView::closeConnecting()
{
    if (!_connecting) {
        return;
    }
    _connecting->stop();
    plat::FrameClock::main().remove(_connecting.get());
    _connecting->removeFromParent();
}

void PopupView::showTooltip(int id, double srcX, double srcY,
                            const controller::character::CharacterCore* data, const json& src)
{
    if (!_tooltip) {
        _tooltip = std::make_shared<PopupTooltip>();
    }
    // With nothing to show it returns before the closer is touched, so a tooltip already up still
    // leaves at the next touch.
    if (!_tooltip->fill(id, srcX, srcY, data, src)) {
        return;
    }
    // The end of the next touch anywhere takes it away; one such listener at a time.
    dropTooltipCloser();
    // While the view is not on a stage there is nothing to listen on, and the tooltip then stays
    // until hideTooltip() is called.
    if (plat::Stage* stage = this->stage()) {
        _tooltipStage = stage->weak_from_this();
        _tooltipCloser = stage->addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) {
            const plat::TouchEvent* touches = plat::TouchEvent::from(event);
            if (!touches) {
                return;
            }
            for (const plat::Touch& touch : touches->touches()) {
                if (touch.phase == plat::TouchPhase::Ended) {
                    // This removes the very listener that is running, so it returns at once and
                    // does not look at the remaining touches.
                    hideTooltip();
                    return;
                }
            }
        });
    }
    // A tooltip that is already up is refilled in place without growing again. One that was taken
    // away starts at a tenth of its size and reaches full size in 0.2 seconds.
    if (!_tooltip->parent()) {
        plat::TweenRunner::main().removeTweens(_tooltip.get());
        _tooltip->setScale(TOOLTIP_START_SCALE);
        _stage.addToLayer(SceneData::L_INFO, _tooltip);
        plat::TweenRunner::main()
            .tween(plat::TweenTarget(std::weak_ptr<plat::DisplayObject>(_tooltip)), TOOLTIP_GROW_SECONDS)
            ->scaleTo(1);
    }
}

// An id of 0 means that no listener is set. The stage is held weakly, so if it has gone there is
// nothing to remove and the id is just cleared.
void PopupView::dropTooltipCloser()
{
    if (_tooltipCloser) {
        if (auto stage = _tooltipStage.lock()) {
            stage->removeEventListener(_tooltipCloser);
        }
        _tooltipCloser = 0;
    }
    _tooltipStage.reset();
}

// Detaches the tooltip without disposing it, since showTooltip() fills the same object again.
void PopupView::hideTooltip()
{
    dropTooltipCloser();
    if (_tooltip) {
        plat::TweenRunner::main().removeTweens(_tooltip.get());
        _tooltip->removeFromParent();
    }
}

void PopupView::showReward(const json& rewards, Answer onOk)
{
    addMask(MASK_ALPHA);
    auto window = std::make_shared<RewardWindow>(rewards, [this, onOk = std::move(onOk)] { answered(onOk); });
    addChild(window);
}

// Chains three popups: OK on the first message opens the second, OK on that opens the offer, and
// the offer's answer is what reaches cb. Each later step starts from the previous one's callback,
// after answered() has cleared the view, so it is not swept away.
void PopupView::showMergeAccount(const json& existingAccount, const json& localAccount, Choice cb)
{
    auto choice = std::make_shared<Choice>(std::move(cb));
    // The records are summaries without a token (the service keeps it): nothing here logs them.
    auto offer = [this, existingAccount, localAccount, choice] {
        // Runs two answers after the method has returned, which is why the lambda keeps copies of
        // both records and not references to the caller's.
        addMask(MASK_ALPHA);
        addChild(std::make_shared<MergeAccountOffer>(existingAccount, localAccount,
                                                     controller::Account::getInstance().id,
                                                     [this, choice](bool confirmed) {
                                                         answered([choice, confirmed] {
                                                             if (*choice) {
                                                                 (*choice)(confirmed);
                                                             }
                                                         });
                                                     }));
    };
    showMessage(
        {lang(MERGE_FIRST_KEY)},
        [this, offer] { showMessage({lang(MERGE_SECOND_KEY)}, offer, json::object()); }, json::object());
}

void PopupView::showHelp(const json& helpData, Answer onClose)
{
    const std::string url = plat::Json::textField(helpData, "url");
    // Without a url no viewer opens, and onClose is not called; the same goes for a refused
    // picture below.
    if (url.empty()) {
        return;
    }
    // refusal() gives the reason as text, and an empty one means that the picture may be loaded.
    if (const std::string refused = ServerPicture::refusal(url); !refused.empty()) {
        Logger::error(SOURCE, "showHelp :: picture refused >> %s :: %s", url, refused);
        return;
    }
    // The viewer switches the network indicator on and off through its first callback and reports
    // closing through the second, which ends in answered() as the other modal popups do.
    addChild(std::make_shared<HelpViewer>(
        plat::Json::toText(plat::Json::field(helpData, "title")), url,
        [this](bool on) { on ? showConnecting() : closeConnecting(); },
        [this, onClose = std::move(onClose)] { answered(onClose); }));
}

void PopupView::playStoryEvent(std::function<void()> onComplete)
{
    StoryBanner::play(_stage, std::move(onComplete));
}

void PopupView::showAds(const json& ads)
{
    const std::string url = plat::Json::textField(ads, "url");
    if (url.empty()) {
        return;
    }
    if (const std::string refused = ServerPicture::refusal(url); !refused.empty()) {
        Logger::error(SOURCE, "showAds :: picture refused >> %s :: %s", url, refused);
        return;
    }
    // The picture is a child of the view, as the popups are, so answered() removes it along with
    // them. No answer callback is handed to it.
    addChild(
        std::make_shared<AdvertImage>(url, [this](bool on) { on ? showConnecting() : closeConnecting(); }));
}

void PopupView::dispose()
{
    // First, because the closer on the stage captures this view and must be gone before the view
    // is. Hiding keeps the tooltip object, so the reset after it is what lets it go.
    hideTooltip();
    _tooltip.reset();
    closeLockMessage();
    if (_infoBox) {
        _infoBox->removeFromParent(true);
        _infoBox.reset();
    }
    if (_connecting) {
        _connecting->removeFromParent(true);
        _connecting.reset();
    }
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
