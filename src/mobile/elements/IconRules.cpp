/*
 * Turns an id into the full description of an icon: textures, amount line and opacity, with
 * nothing drawn. The static record is looked up first; when there is one, its type picks the frame
 * and decides whether the picture comes from the common set or from a numbered sheet. Without a
 * record, the special icon table and the gold and jade rules take over. The standalone and the
 * list look share these steps and differ just in how they treat ids without a record. No state is
 * kept between calls, so a look asked for before the game manager exists can differ from a later
 * one.
 */
#include "mobile/elements/IconRules.h"

#include "controller/GameManager.h"
#include "data/AssetData.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace vk::mobile::elements {

using data::AssetData;

namespace {

// The position in the table is the special id, so entries must keep their order. Fewer than
// SPECIAL_COUNT entries would still compile and leave null pointers at the end, which textures()
// would then dereference; use "" for an id without an icon.
constexpr std::array<const char*, IconRules::SPECIAL_COUNT> SPECIAL_ICONS = {
    "itemicon_disable_border", // 0: a locked slot
    "icon_fb",                 // 1: social-network account or friend
    "",                        // 2: empty slot (its frame says so)
    "friendicon",              // 3
    "icon_jade2",              // 4
    "icon_energy2",            // 5
    "icon_treasurebox",        // 6
    "icon_gear",               // 7
    "icon_tamagroup",          // 8
    "icon_material",           // 9
    "",                        // 10: plain frame, profile pictures go behind it
    "itemicon_add_border",     // 11: add a slot
    "icon_guardian",           // 12
    "icon_mobile",             // 13: device account
    "icon_lucky_gold",         // 14
};

// A skill record's type is the position here plus one: type 1 gives "skillicon_jutsu_border", type
// 4 "skillicon_kado_border". textures() builds its names from the same list, so a word added here
// also needs its frame texture.
constexpr std::array<const char*, 4> SKILL_WORDS = {"jutsu", "wuju", "hakuda", "kado"};

} // namespace

const nlohmann::json* IconRules::recordOf(int id)
{
    const controller::GameManager* hub = controller::GameManager::i();
    // Null sends both look functions down their no-record path, so a missing manager and an
    // unknown id show the same icon.
    return hub ? hub->getAssetData(id) : nullptr;
}

std::string IconRules::frameOf(int type, const nlohmann::json& record)
{
    switch (type) {
    case AssetData::WEAPON_ID:
        return "itemicon_weapon_border";
    case AssetData::CLOTHING_ID:
        return "itemicon_clothing_border";
    case AssetData::HEAD_ID:
        return "itemicon_hair_border";
    case AssetData::TAMA_ID:
        return "itemicon_tama_border";
    case AssetData::GUARDIAN_ID:
        return "guardian_border";
    case AssetData::SKILL_ID: {
        // Skill types beyond the four kinds take the plain frame, as an untyped skill does.
        const int kind = plat::Json::intField(record, "type");
        // Types count from 1, so 0 and 5 must both be turned away before kind - 1 is used as an
        // index.
        if (kind >= 1 && kind <= static_cast<int>(SKILL_WORDS.size())) {
            return std::string("skillicon_") + SKILL_WORDS[static_cast<std::size_t>(kind - 1)] + "_border";
        }
        return PLAIN_FRAME;
    }
    default:
        return PLAIN_FRAME;
    }
}

int IconRules::sheetNumber(const std::string& icon, const std::string& prefix)
{
    std::string rest = icon;
    if (!prefix.empty()) {
        // The prefix is looked for anywhere in the name, and a name without it is read as it
        // stands: "weapon191" and "191" both give 191.
        if (auto at = rest.find(prefix); at != std::string::npos) {
            rest.erase(at, prefix.size());
        }
    }
    const int n = plat::Json::toInt(nlohmann::json(rest));
    // The division is done in double so that ceil can round up: 190 stays on sheet 1, 191 goes to
    // sheet 2, and 0 gives sheet 0. Integer division would cut 191 / 190 down to 1.
    return static_cast<int>(std::ceil(static_cast<double>(n) / ICONS_PER_SHEET));
}

std::string IconRules::sheetOf(int type, const nlohmann::json& record)
{
    const std::string icon = plat::Json::textField(record, "icon");
    switch (type) {
    case AssetData::WEAPON_ID:
        return "weapon" + std::to_string(sheetNumber(icon, "weapon"));
    case AssetData::CLOTHING_ID:
        return "clothing" + std::to_string(sheetNumber(icon, "clothing"));
    case AssetData::HEAD_ID:
        return "head" + std::to_string(sheetNumber(icon, "head"));
    case AssetData::TAMA_ID:
        // Tama icons share one sheet, so the number in the icon name plays no part.
        return TAMA_SHEET;
    case AssetData::GUARDIAN_ID:
        return "guardian" + std::to_string(sheetNumber(icon, "g"));
    case AssetData::SKILL_ID:
        return "skill" + std::to_string(sheetNumber(icon, "skillicon"));
    default:
        // The empty name tells applyRecord to leave the sheet icon empty as well.
        return {};
    }
}

std::vector<std::string> IconRules::sheetFiles(const std::string& sheet)
{
    // For "weapon2" this gives assets/textures/icons/weapon2.atf and weapon2.xml.
    const std::string base = std::string(SHEET_FOLDER) + sheet;
    return {base + SHEET_EXTENSION, base + ".xml"};
}

bool IconRules::usesCommonIcon(int type)
{
    return type == AssetData::ITEM_ID || type == AssetData::SCROLL_ID || type == AssetData::GUARDIAN_FOOD;
}

const char* IconRules::specialIcon(int id)
{
    // An id out of range gives "" and not null, so the result can be assigned to a std::string
    // unchecked.
    return id >= 0 && id < SPECIAL_COUNT ? SPECIAL_ICONS[static_cast<std::size_t>(id)] : "";
}

void IconRules::applyRecord(IconLook& look, int type, const nlohmann::json& record)
{
    look.frame = frameOf(type, record);
    // Returning early leaves sheet and sheetIcon empty, so a look names a common icon or a sheet
    // icon, not both.
    if (usesCommonIcon(type)) {
        look.commonIcon = plat::Json::textField(record, "icon");
        look.iconFromData = true;
        return;
    }
    look.sheet = sheetOf(type, record);
    if (!look.sheet.empty()) {
        look.sheetIcon = plat::Json::textField(record, "icon");
    }
}

// Gold and jade ids carry their amount in the id itself. For other types the look stays as it was,
// so an unknown id ends up as a bare frame.
void IconRules::applyAmount(IconLook& look, int id, int type)
{
    if (type == AssetData::GOLD_ID) {
        look.commonIcon = GOLD_ICON;
        look.text = "x " + std::to_string(AssetData::goldAmount(id));
        look.textColor = GOLD_TEXT;
    } else if (type == AssetData::JADE_ID) {
        look.commonIcon = JADE_ICON;
        look.text = "x " + std::to_string(AssetData::jadeAmount(id));
        look.textColor = JADE_TEXT;
    }
}

IconLook IconRules::assetLook(int id)
{
    IconLook look;
    const int type = AssetData::typeOf(id);
    if (const nlohmann::json* record = recordOf(id)) {
        applyRecord(look, type, *record);
        return look;
    }
    look.frame = id == 2 ? EMPTY_FRAME : PLAIN_FRAME;
    // Special ids return before applyAmount, so an id from 0 to 14 is never read as an amount. A
    // record would have won over the special meaning already.
    if (id >= 0 && id < SPECIAL_COUNT) {
        look.commonIcon = specialIcon(id);
        if (id == 0) {
            look.alpha = LOCKED_ALPHA;
        }
        return look;
    }
    applyAmount(look, id, type);
    return look;
}

IconLook IconRules::listLook(int id)
{
    IconLook look;
    const int type = AssetData::typeOf(id);
    if (const nlohmann::json* record = recordOf(id)) {
        applyRecord(look, type, *record);
        return look;
    }
    // Other special ids get no icon of their own in a list: id 2 shows the plain frame here but
    // the empty-slot frame in assetLook.
    look.frame = id == AssetData::ICON_ADD ? ADD_FRAME : PLAIN_FRAME;
    applyAmount(look, id, type);
    return look;
}

std::vector<std::string> IconRules::textures()
{
    std::vector<std::string> names = {PLAIN_FRAME,
                                      EMPTY_FRAME,
                                      ADD_FRAME,
                                      "itemicon_weapon_border",
                                      "itemicon_clothing_border",
                                      "itemicon_hair_border",
                                      "itemicon_tama_border",
                                      "guardian_border",
                                      GOLD_ICON,
                                      JADE_ICON};
    for (const char* word : SKILL_WORDS) {
        names.push_back(std::string("skillicon_") + word + "_border");
    }
    for (const char* icon : SPECIAL_ICONS) {
        // "itemicon_add_border" is both ADD_FRAME and special icon 11; the search keeps it from
        // being listed twice, and the first test drops ids without an icon.
        if (*icon && std::find(names.begin(), names.end(), icon) == names.end()) {
            names.emplace_back(icon);
        }
    }
    return names;
}

} // namespace vk::mobile::elements
