// The options window: its content built from descriptors, the settings' buttons and the clock.
#include "mobile/view/OptionPanel.h"

#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "data/Config.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/services/UrlLauncher.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vk::mobile::view {

using data::Config;
using nlohmann::json;
using utils::UICreator;
using vk::controller::lang;
using vk::utils::Logger;

namespace {

// Builds the options window in code, then keeps its on and off buttons in step with the stored
// settings and its clock running. show builds the content first, because refreshSettings finds the
// buttons by name inside it and refreshClock writes into the text field made there. A tap goes
// from onTouch to act, which changes a setting, opens a link or closes the window, and then back
// to refreshSettings. The clock's timer calls refreshClock again and again until close stops it.
constexpr const char* SOURCE = "OptionPanel";
constexpr const char* BACKGROUND = "panelbg";
constexpr const char* CLOSE_TEXTURE = "btn_close";
constexpr const char* LARGE_TEXTURE = "btn_large";
constexpr const char* SELECT = "select";
constexpr const char* FORBID = "forbid";
constexpr const char* CLOCK_KEY = "option1";
constexpr const char* MUSIC_KEY = "option2";
constexpr const char* SOUND_KEY = "option3";
constexpr const char* HELP_KEY = "option4";
constexpr const char* CONTACT_KEY = "option5";
constexpr const char* ON_KEY = "btn22";
constexpr const char* OFF_KEY = "btn23";
// Eight hours in milliseconds, 28,800,000, the distance of China's time from UTC.
constexpr std::int64_t CHINA_OFFSET_MS = 8 * 3'600'000;

// Where the rows sit inside the background, which fills the stage's lower part.
constexpr double CLOSE_INSET = 5;
// The Y values count from the top of the background and the X values from its left edge; build
// adds both offsets. The two inset values are distances from an edge of the background.
constexpr double CLOCK_Y = 20;
constexpr double CAPTION_X = 250;
constexpr double ON_X = 420;
constexpr double OFF_X = 590;
constexpr double MUSIC_Y = 130;
constexpr double SOUND_Y = 220;
constexpr double HELP_Y = 320;
constexpr double CONTACT_Y = 410;
constexpr double VERSION_INSET = 20;
constexpr double ROW_HEIGHT = 50;

// Left unscoped so that the values convert to the plain int that addText takes.
enum Align
{
    LEFT,
    CENTER,
    RIGHT
};

} // namespace

const utils::AssetManifest& OptionPanel::assets()
{
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .textures = {BACKGROUND, CLOSE_TEXTURE, LARGE_TEXTURE, "btn", "blackbg"},
        .sounds = {SELECT, FORBID},
        .langKeys = {CLOCK_KEY, MUSIC_KEY, SOUND_KEY, HELP_KEY, CONTACT_KEY, ON_KEY, OFF_KEY},
    };
    return list;
}

OptionPanel::OptionPanel()
{
    setName(VIEW_NAME);
}

OptionPanel::~OptionPanel() = default;

// The moment itself is shifted and then formatted as UTC, which yields China's wall time without a
// time zone lookup: 20:00 UTC shows as 04:00 of the next day. Other regions see UTC. The formatted
// time is then passed to the language text as its argument.
std::string OptionPanel::clockText(std::int64_t nowMs)
{
    const std::int64_t shown = Config::REGION == Config::REGION_CHINA ? nowMs + CHINA_OFFSET_MS : nowMs;
    return controller::LanguageManager::getInstance().get(
        CLOCK_KEY, vk::utils::TimeUtil::formatUtc(CLOCK_PATTERN, shown));
}

void OptionPanel::show()
{
    Logger::info(SOURCE, "show");
    build();
    utils::TweenBite::tweenIn(_content);
    refreshSettings();
    refreshClock();
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) { onTouch(event); });
}

// Places everything in stage coordinates by adding the background's left and top to the row
// values. The background is centred across the stage and rests on its lower edge: on a stage 640
// high, one of 560 starts at 80. If no background could be made, the stage size stands in and both
// offsets are 0.
void OptionPanel::build()
{
    UICreator::addBackgroundMask(*this);
    _content = std::make_shared<plat::Sprite>();
    _content->setName(CONTENT);
    addChild(_content);

    auto slot = std::make_shared<plat::Sprite>();
    slot->setName(UICreator::BACKGROUND_SLOT);
    _content->addChild(slot);
    std::shared_ptr<plat::DisplayObject> background = UICreator::addBackground(*slot, BACKGROUND);
    const double width = background ? background->width() : Config::STAGE_WIDTH;
    const double height = background ? background->height() : Config::STAGE_HEIGHT;
    const double left = std::round((Config::STAGE_WIDTH - width) / 2);
    const double top = std::round(Config::STAGE_HEIGHT - height);
    slot->setX(left);
    slot->setY(top);

    // Created at 0, 0 and moved afterwards, since its width is known only once the button exists.
    // The clock below needs that width as well.
    std::shared_ptr<plat::Button> close = addButton(BTN_CLOSE, CLOSE_TEXTURE, "", 0, 0, 0);
    close->setX(left + width - close->width());
    close->setY(top + CLOSE_INSET);

    // The box is 400 wide and ends where the close button begins, so the right-aligned time grows
    // to the left and does not run under the button. It starts empty; refreshClock fills it.
    _clock = addText("", 400, left + width - 400 - close->width(), top + CLOCK_Y, RIGHT);
    _clock->setName(SERVER_TIME);
    // The box is ROW_HEIGHT high, so its lower edge lies VERSION_INSET above the bottom of the
    // background: 50 + 20 = 70 up for its top, 20 up for its end.
    addText("Version " + Config::VERSION, 300, left + VERSION_INSET,
            top + height - ROW_HEIGHT - VERSION_INSET, LEFT);

    addText(lang(MUSIC_KEY), 150, left + CAPTION_X, top + MUSIC_Y - 1, LEFT);
    addButton(BTN_BGM_ON, nullptr, lang(ON_KEY), 0, left + ON_X, top + MUSIC_Y);
    addButton(BTN_BGM_OFF, nullptr, lang(OFF_KEY), 0, left + OFF_X, top + MUSIC_Y);
    addText(lang(SOUND_KEY), 150, left + CAPTION_X, top + SOUND_Y - 1, LEFT);
    addButton(BTN_SOUND_ON, nullptr, lang(ON_KEY), 0, left + ON_X, top + SOUND_Y);
    addButton(BTN_SOUND_OFF, nullptr, lang(OFF_KEY), 0, left + OFF_X, top + SOUND_Y);

    for (auto [name, key, y] :
         {std::tuple{BTN_HELP, HELP_KEY, HELP_Y}, {BTN_CONTACT, CONTACT_KEY, CONTACT_Y}}) {
        std::shared_ptr<plat::Button> large = addButton(name, LARGE_TEXTURE, lang(key), 24, 0, top + y);
        // Centred only now, because the width comes from the finished button; the 0 passed as x
        // above is a placeholder.
        large->setX(std::round(left + (width - large->width()) / 2));
    }
}

// A null texture, an empty label and a size of 0 mean that the option is left out of the
// descriptor, so the choice falls to createButton. Name and position are always passed. The button
// joins _content, where button() later finds it by its name.
std::shared_ptr<plat::Button> OptionPanel::addButton(const char* name, const char* texture,
                                                     const std::string& label, double labelSize, double x,
                                                     double y)
{
    json options{{"name", name}, {"x", x}, {"y", y}};
    if (texture) {
        options["texture"] = texture;
    }
    if (!label.empty()) {
        options["text"] = label;
    }
    if (labelSize > 0) {
        options["fontSize"] = labelSize;
    }
    std::shared_ptr<plat::Button> button = UICreator::createButton(options);
    _content->addChild(button);
    return button;
}

std::shared_ptr<plat::TextField> OptionPanel::addText(const std::string& text, double width, double x,
                                                      double y, int align)
{
    json element = json::array({json{{"type", UICreator::TEXT_FIELD},
                                     {"text", text},
                                     {"width", width},
                                     {"height", ROW_HEIGHT},
                                     {"x", x},
                                     {"y", y},
                                     {"hAlign", align == LEFT    ? "left"
                                                : align == RIGHT ? "right"
                                                                 : "center"},
                                     {"vAlign", "center"}}});
    UICreator::create(*_content, element);
    // The new field is fetched as the last child of _content. This holds because the descriptor
    // has a single element and is appended; adding a second one, or another child in between,
    // would return the wrong object.
    auto field =
        std::dynamic_pointer_cast<plat::TextField>(_content->getChildAt(_content->numChildren() - 1));
    if (field) {
        // Texts do not take touches, so a wide box lying over a button cannot catch the tap meant
        // for it.
        field->setTouchable(false);
    }
    return field;
}

// The flag comes first: it makes a second call harmless, stops refreshClock from starting a new
// timer and tells onTouch not to refresh the buttons after a tap on close. The timer is stopped
// before the panel leaves the stage, so no tick is left to come.
void OptionPanel::close()
{
    if (_closed) {
        return;
    }
    _closed = true;
    if (_clockTimer != plat::CallId{}) {
        controller::EventManager::getInstance().stopTimer(_clockTimer);
        _clockTimer = {};
    }
    removeAllEventListeners();
    removeFromParent(true);
}

void OptionPanel::dispose()
{
    _clock.reset();
    _content.reset();
    plat::Sprite::dispose();
}

// Gives null before build, after dispose, and for a name that is missing or belongs to something
// else, so callers test the result. The pointer is borrowed from _content and should not be kept.
plat::Button* OptionPanel::button(const char* name) const
{
    return _content ? dynamic_cast<plat::Button*>(_content->getChildByName(name).get()) : nullptr;
}

// The button of the state in force is disabled and the other enabled, so a pair shows its setting
// and offers just the change. With music at 1, On is disabled and Off can be pressed. A value
// other than 1 counts as off; without a game manager both settings count as on.
void OptionPanel::refreshSettings()
{
    const controller::GameManager* hub = controller::GameManager::i();
    for (auto [key, on, off] : {std::tuple{Config::SETTING_BGM, BTN_BGM_ON, BTN_BGM_OFF},
                                {Config::SETTING_SOUND, BTN_SOUND_ON, BTN_SOUND_OFF}}) {
        const bool isOn = !hub || hub->getSetting(key) == 1;
        if (plat::Button* b = button(on)) {
            b->setEnabled(!isOn);
        }
        if (plat::Button* b = button(off)) {
            b->setEnabled(isOn);
        }
    }
}

void OptionPanel::refreshClock()
{
    if (_closed) {
        return;
    }
    // Only the first call finds no timer and creates one; the ticks come back here and just renew
    // the text. Without this test each tick would start a further timer.
    if (_clockTimer == plat::CallId{}) {
        _clockTimer = controller::EventManager::getInstance().createTimer(
            _owner.bind(std::function<void()>([this] { refreshClock(); })), CLOCK_PERIOD);
        plat::FrameClock::main().setRepeatCount(_clockTimer, 0);
    }
    if (_clock) {
        _clock->setText(clockText(vk::utils::TimeUtil::nowMs()));
    }
}

// A disabled button answers with the forbid sound and goes no further, so tapping the state
// already in force changes nothing.
void OptionPanel::onTouch(plat::Event& event)
{
    const plat::TouchEvent* touches = plat::TouchEvent::from(event);
    if (!touches) {
        return;
    }
    plat::Button* pressed = UICreator::pressedButton(*touches, _content.get());
    if (!pressed) {
        return;
    }
    if (!pressed->enabled()) {
        utils::CommonAssets::playSound(FORBID);
        return;
    }
    // Before the change: switching the effects off still sounds, switching them on is silent.
    utils::CommonAssets::playSound(SELECT);
    // Copied before act, since closing can take the button away together with the content.
    const std::string name = pressed->name();
    act(name);
    if (!_closed) {
        refreshSettings();
    }
}

// Sorts the tap by button name. The two settings need the game manager and are left alone without
// it; the links and the close button work either way.
void OptionPanel::act(const std::string& name)
{
    controller::GameManager* hub = controller::GameManager::i();
    if (name == BTN_CLOSE) {
        controller::PanelManager::closeFromWithin(*this);
    } else if (name == BTN_BGM_ON || name == BTN_BGM_OFF) {
        if (hub) {
            hub->changeSetting(Config::SETTING_BGM, name == BTN_BGM_ON ? 1 : 0);
        }
    } else if (name == BTN_SOUND_ON || name == BTN_SOUND_OFF) {
        if (hub) {
            hub->changeSetting(Config::SETTING_SOUND, name == BTN_SOUND_ON ? 1 : 0);
        }
    } else if (name == BTN_HELP) {
        // An empty address is caught before the launcher is asked, and a launcher that reports
        // failure ends in the same log line.
        if (Config::SUPPORT_URL.empty() || !plat::UrlLauncher::instance().open(Config::SUPPORT_URL)) {
            Logger::error(SOURCE, "act :: the support page cannot be opened >> %s", Config::SUPPORT_URL);
        }
    } else if (name == BTN_CONTACT) {
        const std::string mail = "mailto:" + Config::EMAIL_CS;
        // The test looks at the bare address, because mail always holds at least "mailto:" and
        // would never be empty.
        if (Config::EMAIL_CS.empty() || !plat::UrlLauncher::instance().open(mail)) {
            Logger::error(SOURCE, "act :: no mail to support can be started >> %s", Config::EMAIL_CS);
        }
    }
}

} // namespace vk::mobile::view
