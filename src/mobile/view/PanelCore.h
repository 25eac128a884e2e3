// The base of the full-screen pages that open over the scene: a dimming mask over the stage, three
// layers (the layout, markers over it, the panel's own popups), the layout built from its UI
// symbol, the slide in and out, the help button, the input switches, the guard that keeps the
// end of a list's drag from counting as a tap, and the tab bar of the five character pages.
//
// A panel is one small class:
//
//     class ShopPanel : public PanelCore
//     {
//     public:
//         ShopPanel() : PanelCore("ShopPanel") {}          // layout "Panel.ShopPanel"
//     protected:
//         void uiReady() override
//         {
//             PanelCore::uiReady();                        // slide-in, background, help
//             _btnBuy = _ui->child<ButtonExtended>("btnBuy");
//             _list = UICreator::createList("list", 760, 470);
//             _ui->child<plat::Sprite>("posList")->addChild(_list);
//             guardScrolling(*_list);                      // a drag's end is no tap
//             enableInput();
//         }
//         void buttonHandler(plat::Event& e) override      // one handler per control
//         {
//             if (pressed(e) == "btnBuy") {
//                 onBuyTriggered();                        // gate, sound, local change, one call
//             }
//         }
//     };
//
// Symbol: "Panel." + the panel's name unless the panel names its own. Children read here:
// "posBackground" (the background goes into it), "btnHelp" (through the panel manager), and on
// the character pages "btnProfile", "btnSkill", "btnGear", "btnItem", "btnGuardian".
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "platform/display/Touch.h"
#include "view/IPanelCore.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Event;
}

namespace vk::view {
class IInventorySelection;
}

namespace vk::mobile::elements {
class AssetIcon;
}

namespace plat::ui {
class List;
class ScrollContainer;
class Scroller;
} // namespace plat::ui

namespace vk::mobile::utils {
struct AssetManifest;
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class PanelCore : public plat::Sprite, public vk::view::IPanelCore
{
public:
    static constexpr const char* LAYOUT_PREFIX = "Panel.";
    static constexpr const char* MASK = "bgmask";
    static constexpr const char* BACKGROUND = "panelbg";
    static constexpr const char* BACKGROUND_LAYER = "backgroundLayer";
    static constexpr const char* CONTENT_LAYER = "contentLayer";
    static constexpr const char* POPUP_LAYER = "popupLayer";
    // The trainable-skill marker on the skill page's button.
    static constexpr const char* ARROW = "arrow";
    static constexpr const char* ARROW_TEXTURE = "icon_arrow";
    static constexpr const char* SELECT = "select";
    static constexpr const char* FORBID = "forbid";
    // The label of a page button: a box 40 high from 43 above the button's bottom edge.
    static constexpr double PAGE_LABEL_RISE = 43;
    static constexpr double PAGE_LABEL_HEIGHT = 40;

    // One button of the character pages' tab bar: its child name, its label, the panel it opens.
    struct PageButton
    {
        const char* button;
        const char* label;
        const char* panel;
    };
    static constexpr std::array<PageButton, 5> PAGES{{{"btnProfile", "btn4", "ProfilePanel"},
                                                      {"btnSkill", "btn41", "SkillPanel"},
                                                      {"btnGear", "btn42", "GearPanel"},
                                                      {"btnItem", "btn43", "ItemPanel"},
                                                      {"btnGuardian", "btn12", "GuardianProfile"}}};
    // The child names of the tab bar, for the symbol lists of the pages that show it.
    static std::vector<std::string> pageButtons();

    static const utils::AssetManifest& assets();

    ~PanelCore() override;

    // Builds the layout; uiReady follows once it is complete. Once only.
    void show() override;
    // Takes the mask away at once and input off, slides the layout out and then releases the
    // panel; without a layout it is released at once. A second call does nothing.
    void close() override;
    // Touches go to eventTriggered, button presses rising from the layout to buttonHandler.
    virtual void enableInput();
    // Removes every "touch" and "triggered" listener of the panel, its subclasses' too.
    virtual void disableInput();

    const std::string& uiName() const { return _uiName; }
    // True from the start of close().
    bool closing() const { return _closing; }

    void dispose() override;

protected:
    // name is the panel's display name (its class name); the layout is uiName, or "Panel." +
    // name when uiName is empty.
    explicit PanelCore(const std::string& name, const std::string& uiName = "");
    // For the panels that pick their layout after construction; before show() only.
    void setUiName(const std::string& uiName) { _uiName = uiName; }

    // Base: a touch that begins anywhere on the panel clears disableTouch.
    virtual void eventTriggered(plat::Event& e);
    // Base: nothing. Subclasses switch on pressed(e).
    virtual void buttonHandler(plat::Event& e);
    // Base: the layout slides in, gets the background "panelbg" and the help button.
    virtual void uiReady();
    // The tab bar of the character pages: labels, the own page's button and every button of
    // another player's pages off; then refreshNotifications.
    virtual void setupNavigation();
    // Opens the page of a tab-bar button through the panel manager; other names do nothing.
    virtual void navigateTo(const std::string& btnName);
    // The tutorial's hand-over at step "2.0", else the blinking arrow on "btnSkill" while a
    // skill can be trained (gold not counted).
    virtual void refreshNotifications();

    // ---- the drag guard ----
    // Every scroll of the list sets disableTouch, so the finger lifted after a drag is no tap.
    void guardScrolling(plat::ui::Scroller& list);
    // The touch of e that ended on the panel as a tap: none while disableTouch is set, for a
    // touch that a list took for its drag, or for any other phase.
    std::optional<plat::Touch> tapEnded(const plat::Event& e) const;
    // The row of list that a tap (as tapEnded) ended on, or -1.
    int tappedRow(const plat::Event& e, const plat::ui::List& list) const;
    // The icon among list's items that touch is on (or on a part of it), or null.
    static elements::AssetIcon* iconUnder(const plat::Touch& touch, const plat::ui::ScrollContainer& list);

    // Closes this panel through the panel manager: the scene comes back when it is the current one.
    void closePanel();
    // The name of the button a "triggered" event rose from ("" for none).
    static std::string pressed(const plat::Event& e);
    // The name of the enabled button a "triggered" event rose from; "" for none, and for a
    // disabled one after the sound "forbid".
    static std::string enabledPressed(const plat::Event& e);
    // Plays a sound of the common set ("select", "forbid").
    static void playSound(const std::string& name);
    // Takes a detail layout off the stage and frees it, listeners and all; empties the pointer.
    static void freeDetail(std::shared_ptr<utils::UIConverter>& detail);
    // Replies and timers bound to it are dropped once the panel is released.
    const plat::Owner& owner() const { return _owner; }

    // ---- the bag picker ----
    static constexpr const char* PICKER = "InventorySelection";
    // The bag picker as its contract and as the object to show.
    struct Picker
    {
        std::shared_ptr<vk::view::IInventorySelection> selection;
        std::shared_ptr<plat::DisplayObject> shown;
    };
    // A new bag picker from the stage, not shown yet; none (logged under what, the caller's
    // method) without a stage or when the stage's page is no picker.
    Picker makePicker(const char* what) const;

    std::shared_ptr<utils::UIConverter> _ui;
    std::string _uiName;
    bool disableTouch = false;
    std::shared_ptr<plat::Sprite> _backgroundLayer;
    std::shared_ptr<plat::Sprite> _contentLayer;
    std::shared_ptr<plat::Sprite> _popupLayer;

private:
    bool _closing = false;
    bool _inputOn = false;
    plat::Owner _owner;

    // Whether the pages show the signed-in player (false for another player, or nobody).
    static bool showsOwnCharacter();
    void layoutComplete();
    void release();
};

} // namespace vk::mobile::view
