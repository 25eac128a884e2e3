// The rules the icon widgets share for what an id shows: its frame, its icon (a texture of the
// common set or of an icon sheet), an amount line for gold and jade, and the special icon ids.
// Pure lookups on the static records; the widgets draw what these return.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk::mobile::elements {

// What one icon shows.
struct IconLook
{
    std::string frame;               // frame texture of the common set
    std::string commonIcon;          // icon texture of the common set ("" for none)
    bool iconFromData = false;       // commonIcon is a record's icon field, not a name of the code
    std::string sheet;               // icon sheet of the icon ("" for none)
    std::string sheetIcon;           // the icon's texture in that sheet
    std::optional<std::string> text; // the amount line of gold and jade
    std::uint32_t textColor = 0xFFFFFF;
    double alpha = 1.0; // the whole widget's
};

class IconRules
{
public:
    IconRules() = delete;

    static constexpr int ICONS_PER_SHEET = 190;
    static constexpr const char* SHEET_FOLDER = "assets/textures/icons/";
    // Our compressed texture container; its atlas descriptor lies beside it.
    static constexpr const char* SHEET_EXTENSION = ".atf";
    static constexpr const char* SHEET_GROUP = "icons/";
    static constexpr const char* TAMA_SHEET = "tama1";

    static constexpr const char* PLAIN_FRAME = "iconborder";
    static constexpr const char* EMPTY_FRAME = "itemicon_empty_border";
    static constexpr const char* ADD_FRAME = "itemicon_add_border";
    static constexpr const char* GOLD_ICON = "icon_gold";
    static constexpr const char* JADE_ICON = "icon_jade";
    static constexpr std::uint32_t GOLD_TEXT = 0xFFE111;
    static constexpr std::uint32_t JADE_TEXT = 0x5BFD5B;
    static constexpr int SPECIAL_COUNT = 15;
    static constexpr double LOCKED_ALPHA = 0.2;

    // The static record of an asset id, or null (no record, or no game hub yet).
    static const nlohmann::json* recordOf(int id);

    // The frame of an id that has a record, by its type (floor(id / 100000)).
    static std::string frameOf(int type, const nlohmann::json& record);
    // The sheet number of an icon name: ceil(n / 190), n being the name with the first
    // occurrence of prefix taken out, read as an integer (0 when it is no number).
    static int sheetNumber(const std::string& icon, const std::string& prefix);
    // The sheet holding the icon of a record of that type, or "" when the type has none.
    static std::string sheetOf(int type, const nlohmann::json& record);
    // The packaged files of a sheet: its compressed texture and its atlas descriptor.
    static std::vector<std::string> sheetFiles(const std::string& sheet);
    // Types whose icon is the common texture named by the record's icon field.
    static bool usesCommonIcon(int type);

    // The standalone icon (AssetIcon) of an asset id or special icon id.
    static IconLook assetLook(int id);
    // The item of an icon list (IconRenderer): only the add-a-slot id is special.
    static IconLook listLook(int id);

    // Every frame, special icon and amount texture these rules can name.
    static std::vector<std::string> textures();
    // The special icon of ids 0 to 14 ("" for none).
    static const char* specialIcon(int id);

private:
    static void applyRecord(IconLook& look, int type, const nlohmann::json& record);
    static void applyAmount(IconLook& look, int id, int type);
};

} // namespace vk::mobile::elements
