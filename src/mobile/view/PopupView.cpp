#include "mobile/view/PopupView.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/FrameClock.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using data::Config;
using data::SceneData;
using elements::ButtonExtended;
using elements::TextFieldExtended;
using nlohmann::json;
using utils::CommonAssets;
using utils::UICreator;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "PopupView";
// Sizes and colours of the plain stand-ins drawn while the common set lacks a texture.
constexpr double BOX_WIDTH = 464;
constexpr double BOX_HEIGHT = 260;
constexpr double BUTTON_GAP = 10;  // between a question's buttons and the centre line
constexpr double BUTTON_FOOT = 15; // between a button's bottom edge and the box's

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
    auto field = std::make_shared<TextFieldExtended>(width, 220, text, Config::FONT_NAME, 24, 0xFFFFFF);
    field->setName(PopupView::TEXT);
    field->setX(x);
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

std::string lang(const char* key)
{
    return controller::LanguageManager::getInstance().get(key);
}

} // namespace

const utils::AssetManifest& PopupView::assets()
{
    static const utils::AssetManifest list{
        .owner = "PopupView",
        .textures = {"blackbg", "confirm_box", "btn", "btn_red", "btn_close", "icon_jade"},
        .frames = {"connecting"},
        .sounds = {"select"},
        .langKeys = {"btn18", "btn24", "btn25"},
    };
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

PopupView::PopupView(vk::view::IGameStage& stage) : _stage(stage)
{
    setName("PopupView");
}

void PopupView::addMask(double alpha)
{
    UICreator::addBackgroundMask(*this, json{{"alpha", alpha}});
}

void PopupView::slideIn(const std::shared_ptr<plat::DisplayObject>& box, std::function<void()> onEnd)
{
    const double x = box->x();
    const double alpha = box->alpha();
    box->setX(x - SLIDE_DISTANCE);
    box->setAlpha(0);
    auto tween = plat::TweenRunner::main().tween(plat::TweenTarget(std::weak_ptr<plat::DisplayObject>(box)),
                                                 SLIDE_SECONDS);
    tween->to(plat::TweenProp::X, x).fadeTo(alpha);
    if (onEnd) {
        tween->onComplete(std::move(onEnd));
    }
}

void PopupView::answered(const std::function<void()>& then)
{
    if (playSound) {
        playSound("select");
    }
    for (const auto& child : children()) {
        plat::TweenRunner::main().removeTweens(child.get());
    }
    removeChildren(0, -1, true);
    if (then) {
        then();
    }
}

void PopupView::showMessage(const std::vector<std::string>& texts, Answer onOk, const json& options)
{
    if (texts.empty()) {
        Logger::error(SOURCE, "showMessage :: msg is empty");
        return;
    }
    addMask(MESSAGE_MASK_ALPHA);
    Box box = makeBox("message");
    auto field = addText(box, texts.front(), 454, box.left(), true);
    auto ok = makeButton(OK, "btn", 0x3A7BD5, lang("btn18"));
    ok->setX(-ok->width() / 2);
    ok->setY(box.bottom() - BUTTON_FOOT - ok->height());
    box.sprite->addChild(ok);
    UICreator::setOptions(box.sprite.get(), options);
    addChild(box.sprite);
    slideIn(box.sprite);

    auto remaining = std::make_shared<std::vector<std::string>>(texts.begin() + 1, texts.end());
    std::weak_ptr<TextFieldExtended> shown = field;
    ok->addEventListener(plat::Event::TRIGGERED,
                         [this, remaining, shown, onOk = std::move(onOk)](plat::Event&) {
                             if (!remaining->empty()) {
                                 if (playSound) {
                                     playSound("select");
                                 }
                                 if (auto text = shown.lock()) {
                                     text->setText(remaining->front());
                                 }
                                 remaining->erase(remaining->begin());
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
    yes->setX(-BUTTON_GAP - yes->width());
    no->setX(BUTTON_GAP);
    yes->setY(box.bottom() - BUTTON_FOOT - yes->height());
    no->setY(box.bottom() - BUTTON_FOOT - no->height());
    box.sprite->addChild(yes);
    box.sprite->addChild(no);
    addChild(box.sprite);
    slideIn(box.sprite);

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

    auto price = makeButton(JADE, "btn", 0x3A7BD5, std::to_string(jade) + "     ");
    const double buttonWidth = price->width();
    const double buttonHeight = price->height();
    auto icon = CommonAssets::imageOr("icon_jade", 32, 32, 0x2ECC71);
    icon->setName("icon_jade");
    icon->setScale(0.8);
    // In the blanks after the number, which the label centres with it.
    icon->setX(buttonWidth - icon->width() - 12);
    icon->setY((buttonHeight - icon->height()) / 2);
    icon->setTouchable(false);
    price->addChild(icon);
    price->setScale(1.5);
    price->setX(-price->width() / 2);
    price->setY(box.bottom() - BUTTON_FOOT - price->height());
    box.sprite->addChild(price);

    auto close = makeButton(CLOSE, "btn_close", 0x7F8C8D, "");
    close->setX(box.width / 2 - 4 - close->width());
    close->setY(box.top() + 3);
    box.sprite->addChild(close);
    addChild(box.sprite);
    slideIn(box.sprite);

    auto choice = std::make_shared<Choice>(std::move(cb));
    price->addEventListener(plat::Event::TRIGGERED, [this, choice](plat::Event&) {
        answered([choice] {
            if (*choice) {
                (*choice)(true);
            }
        });
    });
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
    if (_lockMessage) {
        if (auto field = std::dynamic_pointer_cast<TextFieldExtended>(_lockMessage->getChildByName(TEXT))) {
            field->setText(msg);
        }
        return;
    }
    Box box = makeBox("lockMessage");
    addText(box, msg, 454, box.left(), true);
    _lockMessage = box.sprite;
    _stage.addToLayer(SceneData::L_INFO, box.sprite);
    std::weak_ptr<plat::Sprite> shown = box.sprite;
    slideIn(box.sprite, [this, shown] {
        auto lock = shown.lock();
        if (!lock || lock != _lockMessage) {
            return;
        }
        // From now on nothing below takes a touch, popups included.
        UICreator::addBackgroundMask(*lock,
                                     json{{"alpha", MASK_ALPHA}, {"x", -lock->x()}, {"y", -lock->y()}});
    });
}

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
    if (!_infoBox) {
        _infoBox = std::make_shared<plat::Sprite>();
        _infoBox->setName("infoBox");
        _infoBox->setY(INFO_Y);
        _infoBox->setTouchable(false);
        _stage.addToLayer(SceneData::L_INFO, _infoBox);
    }
    for (const auto& line : _infoBox->children()) {
        line->setY(line->y() - INFO_STEP);
    }
    auto line =
        std::make_shared<TextFieldExtended>(Config::STAGE_WIDTH, 80, msg, Config::FONT_NAME, 24, 0xFF0000);
    line->setName("info");
    _infoBox->addChild(line);
    std::weak_ptr<plat::DisplayObject> weak = line;
    auto fade = plat::TweenRunner::main().tween(plat::TweenTarget(weak), INFO_FADE);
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
        if (frames.empty()) {
            frames.push_back(CommonAssets::textureOr("connecting", 48, 48, 0x3A7BD5));
        }
        _connecting = std::make_shared<plat::MovieClip>(std::move(frames), CONNECTING_FPS);
        _connecting->setName("connecting");
        _connecting->setTouchable(false);
        _connecting->setX(Config::STAGE_WIDTH - 10 - _connecting->width());
        _connecting->setY(Config::STAGE_HEIGHT - 10 - _connecting->height());
    }
    _connecting->play();
    plat::FrameClock::main().add(_connecting.get());
    if (!_connecting->parent()) {
        _stage.addToLayer(SceneData::L_INFO, _connecting);
    }
}

void PopupView::closeConnecting()
{
    if (!_connecting) {
        return;
    }
    _connecting->stop();
    plat::FrameClock::main().remove(_connecting.get());
    _connecting->removeFromParent();
}

void PopupView::showTooltip(int id, double, double, const controller::character::CharacterCore*, const json&)
{
    Logger::info(SOURCE, "showTooltip :: no tooltip view yet >> %s", id);
}

void PopupView::hideTooltip() {}

void PopupView::showReward(const json& rewards, Answer)
{
    Logger::info(SOURCE, "showReward :: no reward view yet >> %s", rewards);
}

void PopupView::showMergeAccount(const json&, const json&, Choice)
{
    Logger::info(SOURCE, "showMergeAccount :: no merge offer view yet");
}

void PopupView::showHelp(const json& helpData, Answer)
{
    Logger::info(SOURCE, "showHelp :: no help viewer yet >> %s", helpData);
}

void PopupView::playStoryEvent(std::function<void()>)
{
    Logger::info(SOURCE, "playStoryEvent :: no story banner yet");
}

void PopupView::dispose()
{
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
