// The bag picker that screens put over themselves to choose up to a limit of the entries they
// pass: a grid without tabs and a strip with one slot per allowed pick, Clear and OK. The picks
// are made on a copy; OK writes them into the caller's list, Close leaves that list as it was.
// It also carries the guardian pick of the quest lesson.
//
// Children read in "InventoryPanel": as the base; the strip "selection" is built in code with
// "txt", "btnClear", "btnOK" and "iconLayer".
#pragma once

#include "mobile/view/InventoryPanel.h"
#include "view/IInventorySelection.h"

#include <functional>

namespace plat {
class Button;
}

namespace vk::mobile::elements {
class AssetIcon;
}

namespace vk::mobile::view {

class InventorySelection : public InventoryPanel, public vk::view::IInventorySelection
{
public:
    static constexpr const char* VIEW_NAME = "InventorySelection";
    static constexpr const char* STRIP = "selection";
    static constexpr const char* STRIP_TEXT = "txt";
    static constexpr const char* BTN_CLEAR = "btnClear";
    static constexpr const char* BTN_OK = "btnOK";
    static constexpr const char* ICON_LAYER = "iconLayer";
    static constexpr int DEFAULT_LIMIT = 5;
    static constexpr double GRID_HEIGHT = 375;
    static constexpr double SLOT_GAP = 10;
    // SpecialIconId of a strip slot without a pick.
    static constexpr int PLAIN_BORDER = 10;

    using OnChange = std::function<void(plat::Sprite& strip)>;

    static const utils::AssetManifest& assets();

    InventorySelection();
    ~InventorySelection() override;

    // Refused: the picker opens only through showSelection.
    void show() override;
    void showSelection(const nlohmann::json& items, std::vector<nlohmann::json>& selected,
                       int limit) override;
    // As above, with a hook called with the strip after every change of the picks.
    void showSelection(const nlohmann::json& items, std::vector<nlohmann::json>& selected, int limit,
                       OnChange onChange);
    bool confirmed() const override { return _confirmed; }
    // The picks as they stand (the caller's list changes only on OK).
    const std::vector<nlohmann::json>& picks() const override { return _picks; }
    void dispose() override;

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;
    void refreshNotifications() override {}
    void customizeIcon(elements::IconRenderer& cell) override;
    bool showsFillers() const override { return false; }
    double listHeight() const override { return GRID_HEIGHT; }

private:
    std::vector<nlohmann::json>* _selection = nullptr;
    std::vector<nlohmann::json> _picks;
    int _limit = DEFAULT_LIMIT;
    OnChange _onChange;
    bool _confirmed = false;
    std::shared_ptr<plat::Sprite> _strip;
    std::vector<std::shared_ptr<elements::AssetIcon>> _slotIcons;

    void buildStrip();
    void refreshSelection();
    int pickIndex(const nlohmann::json& entry) const;
    void toggle(const nlohmann::json& entry);
    bool atLesson() const;
    void startLesson();
    void lessonPick(const nlohmann::json& entry);
    std::shared_ptr<plat::Button> stripButton(const char* name) const;
};

} // namespace vk::mobile::view
