// The options window: music and sound effects on or off, the support page, a mail to support,
// the server clock (UTC) and the application's version. Opened from the village and the battle
// menu; built in code over the dark mask, no editor symbol.
//
// Children: "bgmask", then "content" holding "posBackground" (the common "panelbg"),
// "btnClose", "tfServerTime", the version line, the captions and the buttons "btnBGMOn",
// "btnBGMOff", "btnSoundOn", "btnSoundOff", "btnHelp", "btnContact". The button of the current
// state of each setting is off (drawn at half opacity).
#pragma once

#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IPanelCore.h"

#include <memory>
#include <string>

namespace plat {
class Button;
class Event;
class TextField;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class OptionPanel : public plat::Sprite, public vk::view::IPanelCore
{
public:
    static constexpr const char* VIEW_NAME = "OptionPanel";
    static constexpr const char* CONTENT = "content";
    static constexpr const char* BTN_CLOSE = "btnClose";
    static constexpr const char* SERVER_TIME = "tfServerTime";
    static constexpr const char* BTN_BGM_ON = "btnBGMOn";
    static constexpr const char* BTN_BGM_OFF = "btnBGMOff";
    static constexpr const char* BTN_SOUND_ON = "btnSoundOn";
    static constexpr const char* BTN_SOUND_OFF = "btnSoundOff";
    static constexpr const char* BTN_HELP = "btnHelp";
    static constexpr const char* BTN_CONTACT = "btnContact";
    // Seconds between two refreshes of the clock.
    static constexpr double CLOCK_PERIOD = 30;
    static constexpr const char* CLOCK_PATTERN = "yy-mm-dd h:i";

    static const utils::AssetManifest& assets();

    OptionPanel();
    ~OptionPanel() override;

    // Builds the content, slides it in, sets the buttons from the settings and starts the clock.
    void show() override;
    // Stops the clock, leaves the stage and is disposed; no slide-out.
    void close() override;
    void dispose() override;

    // Each setting's "On" button off while it is on, its "Off" button off while it is off.
    void refreshSettings();
    // The clock's text for a moment (ms since 1970): "option1" with the UTC time, eight hours
    // later in the China-region build.
    static std::string clockText(std::int64_t nowMs);
    // The clock's repeating timer while the window is open.
    plat::CallId clockTimer() const { return _clockTimer; }

private:
    std::shared_ptr<plat::Sprite> _content;
    std::shared_ptr<plat::TextField> _clock;
    plat::CallId _clockTimer{};
    bool _closed = false;
    plat::Owner _owner;

    void build();
    std::shared_ptr<plat::Button> addButton(const char* name, const char* texture, const std::string& label,
                                            double labelSize, double x, double y);
    std::shared_ptr<plat::TextField> addText(const std::string& text, double width, double x, double y,
                                             int align);
    void refreshClock();
    void onTouch(plat::Event& event);
    void act(const std::string& button);
    plat::Button* button(const char* name) const;
};

} // namespace vk::mobile::view
