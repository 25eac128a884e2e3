// The prize reveal: a full-screen overlay in which the draw machine squashes and flashes white, the
// prize's icon pops up on a popup background, a banner of its rarity drops in with its sound and
// the prize's name is written under it; a tap away from the icon closes it. The prize is in the
// bag already: the overlay only shows it. A caller makes one per reveal, gives it the prize's asset
// id, shows it and goes on when it leaves the stage.
//
// Textures and sounds of the asset group "DrawPanel" (DrawPanel::FILES): "drawbg",
// "machine_top", "machine_bottom", the banners "txtrare", "txtsveryrare", "txtsuperrare", the
// sounds "machinedraw", "rare", "superrare"; of the common set "whitebg", "popupbg" (and the
// mask's "blackbg"). Children: "drawbg", "machine_top", "machine_bottom", "whitebg", then
// "bgmask", "prize" (holding "posBackground"), "pop" (the icon), "banner", "name".
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IPanelCore.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class AssetSet;
class TouchEvent;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class DrawPanel : public plat::Sprite, public vk::view::IPanelCore
{
public:
    static constexpr const char* VIEW_NAME = "DrawPanel";
    static constexpr const char* GROUP = "DrawPanel";
    static constexpr std::array<const char*, 7> FILES = {
        "assets/textures/draw/draw.png",      "assets/textures/draw/draw.xml",
        "assets/textures/draw/starani.png",   "assets/textures/draw/starani.xml",
        "assets/sounds/draw/machinedraw.mp3", "assets/sounds/draw/rare.mp3",
        "assets/sounds/draw/superrare.mp3"};

    // Children.
    static constexpr const char* BACKGROUND = "drawbg";
    static constexpr const char* MACHINE_TOP = "machine_top";
    static constexpr const char* MACHINE_BOTTOM = "machine_bottom";
    static constexpr const char* FLASH = "whitebg";
    static constexpr const char* PRIZE = "prize";
    static constexpr const char* SLOT = "posBackground";
    static constexpr const char* POP = "pop";
    static constexpr const char* BANNER = "banner";
    static constexpr const char* NAME = "name";

    static constexpr const char* SOUND_MACHINE = "machinedraw";
    static constexpr double BACKGROUND_WIDTH = 980;

    // The banner texture and the sound of a prize's rarity, or null for a rarity without one.
    struct RarityLook
    {
        const char* banner;
        const char* sound;
    };
    static const RarityLook* rarityLook(int rarity);

    static const utils::AssetManifest& assets();

    DrawPanel() { setName(VIEW_NAME); }

    // The prize to reveal; before show().
    void setAssetId(int id) { _assetId = id; }
    int assetId() const { return _assetId; }

    // Puts the overlay on "PanelLayer" at once, with the loading overlay up until its group is in.
    void show() override;
    // Drops the group and everything pending, leaves the stage and is disposed.
    void close() override;
    void dispose() override;

    // Whether a tap closes it now (from the name on, or at once for a prize without a rarity).
    bool listening() const { return _listening; }

private:
    int _assetId = 0;
    bool _listening = false;
    std::shared_ptr<plat::AssetSet> _group;
    std::shared_ptr<plat::DisplayObject> _icon;
    plat::Owner _owner;

    void loaded(const std::shared_ptr<plat::AssetSet>& group);
    void playMachine();
    void flash(const std::shared_ptr<plat::DisplayObject>& white);
    void showPrize(const std::shared_ptr<plat::DisplayObject>& white);
    void pop();
    void tweenRarity();
    void showName(const nlohmann::json& record);
    void listen();
    void onTouch(const plat::TouchEvent& event);
    std::shared_ptr<plat::DisplayObject> addPicture(const std::string& name);
    void playSound(const std::string& name) const;
    std::function<void()> bound(std::function<void()> fn) const;
};

} // namespace vk::mobile::view
