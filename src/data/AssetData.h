// The asset id scheme: every item-like thing is a 7-digit id whose first two digits give its
// kind; gold, jade and pal-point ids carry an amount instead of naming a record.
#pragma once

#include <cstdint>
#include <string>

namespace vk::data {

// The display name and icon of an attribute number.
struct AttributeRecord
{
    std::string name;
    std::string icon;
};

struct AssetData
{
    // Type codes: floor(id / 100000).
    static constexpr int GOLD_ID = 11;
    static constexpr int JADE_ID = 12;
    static constexpr int WEAPON_ID = 13;
    static constexpr int CLOTHING_ID = 14;
    static constexpr int HEAD_ID = 15;
    static constexpr int BACK_ID = 16;
    static constexpr int TAMA_ID = 17;
    static constexpr int ITEM_ID = 18;
    static constexpr int SCROLL_ID = 19;
    static constexpr int GUARDIAN_ID = 20;
    static constexpr int SKILL_ID = 21;
    static constexpr int PAL_POINT = 22;
    static constexpr int GUARDIAN_FOOD = 23;

    static constexpr int STAMINA_PILL = 1800006;
    static constexpr int RESSURECTION_STONE = 1900054;
    static constexpr int FRIEND_SCROLL = 1900059;
    static constexpr int QUEST_LICENSE = 0;

    // Prefixes of the unit ids a battle makes (prefix x 10000 + counter).
    static constexpr int ENEMY_PREFIX = 1;
    static constexpr int NPC_PREFIX = 2;
    static constexpr int TRAP_PREFIX = 3;
    static constexpr int GUARDIAN_PREFIX = 4;

    // List pseudo-ids of icon lists.
    static constexpr int ICON_EMPTY = 10;
    static constexpr int ICON_ADD = 11;

    static constexpr std::uint32_t JADE_COLOR = 0x5BFD5B;
    static constexpr std::uint32_t GOLD_COLOR = 0xFFE111;
    static constexpr std::uint32_t COLOR_CP = 0x32AFE2;

    // The record of attribute n, made on first use as "attribute" + n / "icon_attribute" + n and
    // shared afterwards, so a name the language file sets shows everywhere.
    static AttributeRecord& getAttributeData(int n);
    // Test hook: forgets every attribute record.
    static void resetAttributeData();

    static constexpr int typeOf(int id) { return id / 100000; }
    // The amount a gold, jade or pal-point id carries.
    static constexpr int goldAmount(int id) { return id - 1100000; }
    static constexpr int jadeAmount(int id) { return id - 1200000; }
    static constexpr int palAmount(int id) { return id - 2200000; }
};

} // namespace vk::data
