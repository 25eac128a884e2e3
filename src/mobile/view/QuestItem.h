// One row of the quest board: in the category state a category (its icon, name, description,
// state and the time left in its window, a NEW or CLEAR tag), in the list state one quest (its
// icon, name, stars, XP, stamina cost, tries left, its possible rewards). The board's state is
// read from PanelManager.data when the row first gets data; the row makes its layout then.
//
// Symbols: "QuestItem" (title, desc, status, time, posIcon, iconNew, iconClear) and
// "QuestItemList" (title, difficulty, titleXP, xp, treasure, stamina, attempt, time, posIcon,
// posDifficulty, posTreasure, iconNew, iconClear).
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/ui/ListItemRenderer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace vk::mobile::utils {
struct AssetManifest;
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class QuestItem : public plat::ui::ListItemRenderer
{
public:
    static constexpr const char* CATEGORY_LAYOUT = "QuestItem";
    static constexpr const char* QUEST_LAYOUT = "QuestItemList";
    static constexpr double CATEGORY_WIDTH = 723;
    static constexpr double CATEGORY_HEIGHT = 135;
    static constexpr double QUEST_WIDTH = 723;
    static constexpr double QUEST_HEIGHT = 253;
    // A row slides in from this far right when its layout is first built.
    static constexpr double SLIDE_X = 700;
    static constexpr double SLIDE_SECONDS = 0.2;
    static constexpr double SLIDE_STAGGER = 0.1;
    // Rows below these list positions slide in; later ones appear at once.
    static constexpr int SLIDING_CATEGORIES = 4;
    static constexpr int SLIDING_QUESTS = 3;
    // The asset id of the 3 jade a quest gives the first time it is cleared.
    static constexpr int FIRST_CLEAR_JADE = 1200003;
    static constexpr std::uint32_t GREEN = 0x00FF00;
    static constexpr std::uint32_t RED = 0xFF0000;
    static constexpr std::uint32_t ATTEMPT_COLOUR = 0x9DDBEA;
    static constexpr std::uint32_t STAMINA_COLOUR = 0x45EE0D;
    static constexpr const char* STAR = "star";
    // A row is named after its quest: "quest" + id.
    static constexpr const char* ROW_PREFIX = "quest";
    static constexpr std::uint32_t STAR_FALLBACK = 0xF2C443;
    static constexpr double ICON_GAP = 5;

    static const utils::AssetManifest& assets();

    QuestItem();
    ~QuestItem() override;

    // The tutorial's row, outside a list: takes the row at list position 10 (no slide-in).
    void show(const nlohmann::json& row);
    // The QuestRecord shown; null before the first data.
    const nlohmann::json& dataSource() const { return _dataSource; }
    // The row's layout once made (either symbol), else null.
    const std::shared_ptr<utils::UIConverter>& ui() const { return _ui; }
    // Stamina the quest costs now: halved, rounded up, in a half-stamina bonus window.
    static int staminaShown(const nlohmann::json& quest);
    // The time text of a category row ("" when the quest is always offered).
    static std::string categoryTime(const nlohmann::json& quest, const nlohmann::json& timer, std::int64_t now,
                                    bool& coming);

    void dispose() override;

protected:
    void commitData() override;

private:
    std::shared_ptr<utils::UIConverter> _ui;
    nlohmann::json _dataSource;
    bool _listLayout = false;
    plat::Owner _owner;

    void layoutReady();
    void refresh();
    void fillCategory();
    void fillQuest();
    void unblink(const char* child);
    void blink(const char* child);
};

} // namespace vk::mobile::view
