// The treasure shop: five rows (the pal box, the guardian and material boxes paid with jade or a
// ticket, the friendship box paid with a scroll, and the stamina refill). A paid draw takes its
// cost at once, asks the server for the prize, puts it into the bag and reveals it (DrawPanel);
// then the rows are built again so that counts, badges and titles are current. A reply without
// a prize gives the cost back and says so.
//
// Symbol "PaymentPanel", children read: "txt", "btnTreasure", "btnClose", "posList", and
// "btnHelp", "posBackground" through the base. Row plates from the symbol "PaymentItem".
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace plat {
class Texture;
}

namespace vk::mobile::elements {
class PaymentItem;
}

namespace vk::mobile::view {

class PaymentPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "PaymentPanel";
    static constexpr const char* LIST = "list";
    static constexpr double LIST_WIDTH = 760;
    static constexpr double LIST_HEIGHT = 470;
    static constexpr double ROW_WIDTH = 720;
    static constexpr double ROW_HEIGHT = 100;
    // Told when a draw's reply holds no prize; the cost has been given back.
    static constexpr const char* DRAW_REFUSED_KEY = "draw_refused";

    static const utils::AssetManifest& assets();

    PaymentPanel();
    ~PaymentPanel() override;

    // The answer of a draw: the prize into the bag and revealed; a reply without a valid prize
    // gives back what the draw cost and shows a message.
    void onDrawCallback(const nlohmann::json& reply);
    // Empties the list and builds its rows again.
    void refresh();

    // The row views in list order.
    const std::vector<std::shared_ptr<elements::PaymentItem>>& items() const { return _items; }

    void dispose() override;

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    // What the draw in flight took, given back if its reply brings no prize.
    struct Cost
    {
        int jade = 0;
        int pal = 0;
        nlohmann::json item;
    };

    std::shared_ptr<utils::UIConverter> _plateLayout;
    std::shared_ptr<plat::Texture> _plate;
    std::shared_ptr<plat::Sprite> _posList;
    std::shared_ptr<plat::ui::List> _list;
    std::vector<std::shared_ptr<elements::PaymentItem>> _items;
    Cost _pending;

    void plateReady();
    void showList();
    void startLesson();
    void onRowTapped(int index);
    void onLessonRowTapped(elements::PaymentItem& item);
    void drawWithJade(elements::PaymentItem& item);
    void drawWithPal(elements::PaymentItem& item);
    void drawWithItem(elements::PaymentItem& item);
    void draw(const std::string& boxId, const nlohmann::json& remove);
    void giveBack();
    void revealed();
};

} // namespace vk::mobile::view
