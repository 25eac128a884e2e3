/*
 * Checks the pure rules that turn an asset's type and record into the names of its icon sheet and
 * its frame. The sheet follows from the type and the number in the icon's name, and the sheet name
 * in turn gives the two files to load. The frame depends on the type alone, except for skills,
 * where the record's own kind decides.
 */
#include "mobile/elements/IconRules.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;
using vk::mobile::elements::IconRules;

// The number is divided by 190 and rounded up: 190 gives sheet 1, 191 gives 2 and 381 gives 3. A
// name without a number, such as "sword", counts as 0 and gives "weapon0".
TEST(IconRulesTest, TheSheetOfAnIconIsItsNumberCountedInHundredNinetiesFromOne)
{
    struct Case
    {
        int type;
        const char* icon;
        // Empty for the types whose icons come from no sheet.
        const char* sheet;
    };
    const Case cases[] = {
        {13, "weapon1", "weapon1"},
        {13, "weapon190", "weapon1"},
        {13, "weapon191", "weapon2"},
        {14, "clothing16", "clothing1"},
        {15, "head381", "head3"},
        {20, "g5", "guardian1"},
        {21, "skillicon380", "skill2"},
        {21, "skillicon381", "skill3"},
        {17, "tama5", "tama1"},
        {13, "sword", "weapon0"},
        {16, "back1", ""},
        {18, "item_stamina", ""},
        {19, "scroll_flame", ""},
        {23, "food_totem", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IconRules::sheetOf(c.type, json{{"icon", c.icon}}), c.sheet) << c.icon;
    }
    // Taking "g" out of "200g" leaves 200, which lies in the second sheet.
    EXPECT_EQ(IconRules::sheetNumber("200g", "g"), 2)
        << "the first occurrence of the prefix goes, wherever it is";
    EXPECT_EQ(
        IconRules::sheetFiles("skill2"),
        (std::vector<std::string>{"assets/textures/icons/skill2.atf", "assets/textures/icons/skill2.xml"}));
}

// Type 21 looks at the record's "type", which may be a number or a numeric string such as "4". A
// missing or unknown kind falls back to the plain frame.
TEST(IconRulesTest, FramesFollowTheTypeAndASkillsKind)
{
    struct Case
    {
        int type;
        json record;
        const char* frame;
    };
    const Case cases[] = {
        {13, json::object(), "itemicon_weapon_border"},
        {14, json::object(), "itemicon_clothing_border"},
        {15, json::object(), "itemicon_hair_border"},
        {16, json::object(), "iconborder"},
        {17, json::object(), "itemicon_tama_border"},
        {18, json::object(), "iconborder"},
        {19, json::object(), "iconborder"},
        {20, json::object(), "guardian_border"},
        {21, json{{"type", 1}}, "skillicon_jutsu_border"},
        {21, json{{"type", 2}}, "skillicon_wuju_border"},
        {21, json{{"type", 3}}, "skillicon_hakuda_border"},
        {21, json{{"type", "4"}}, "skillicon_kado_border"},
        {21, json::object(), "iconborder"},
        {21, json{{"type", 7}}, "iconborder"},
        {23, json::object(), "iconborder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IconRules::frameOf(c.type, c.record), c.frame) << c.type << " " << c.record.dump();
    }
}
