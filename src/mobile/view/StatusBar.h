// The village's top bar: gold, jade, name and level, stamina with the countdown to the next
// point, the experience inside the level and the character's face. It keeps itself current from
// the hub's "StatusUpdate" and the stamina countdown's ticks; the village puts it on "MenuLayer"
// and handles its buttons.
//
// Symbol "UIMain.StatusBar"; children read: "gold", "jade", "charname", "level" (the generic
// fields), "stamina", "staminaBar", "xp", "xpBar", "posHead", "btnFullscreen" (removed on mobile).
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <memory>
#include <string>

namespace vk::mobile::utils {
struct AssetManifest;
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class StatusBar : public plat::Sprite
{
    struct Key
    {
    };

public:
    static constexpr const char* NAME = "StatusBar";
    static constexpr const char* UI_NAME = "UIMain.StatusBar";
    static constexpr const char* STAMINA = "stamina";
    static constexpr const char* STAMINA_BAR = "staminaBar";
    static constexpr const char* XP = "xp";
    static constexpr const char* XP_BAR = "xpBar";
    static constexpr const char* HEAD = "posHead";
    static constexpr const char* FULLSCREEN = "btnFullscreen";

    static const utils::AssetManifest& assets();

    // The bar, made on first use (empty until its layout is ready).
    static std::shared_ptr<StatusBar> getInstance();
    // Whether a bar exists now (tests, and the village asking without making one).
    static bool exists();

    explicit StatusBar(Key);
    ~StatusBar() override;

    // Redraws every field from the main character and the account; nothing before the layout.
    void update();
    // The stamina countdown's tick: seconds to the next point, 0 when none is pending.
    void staUpdate(int timeRemain);
    // Stops listening, leaves the parent, frees everything and forgets the instance.
    void dispose() override;

    const std::shared_ptr<utils::UIConverter>& layout() const { return _ui; }

private:
    std::shared_ptr<utils::UIConverter> _ui;
    plat::ListenerId _statusListener = 0;
    plat::Owner _owner;

    void layoutReady();
    std::string staminaText() const;
    void setBar(const char* name, double ratio);
};

} // namespace vk::mobile::view
