/*
 * Builds a tooltip box for an asset id and places it near a point on the stage. fill moves the
 * box, clears the last content, collects text records by asset type and has UICreator turn them
 * into fields, then adds the icons on top. skillValues supplies the numbers of a skill, worked out
 * for a given character or else the main one. The background is made once in the constructor and
 * must stay the first child, because each fill removes everything after it.
 */
#include "mobile/view/PopupTooltip.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterMain.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/EffectData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/UICreator.h"
#include "platform/io/Json.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vk::mobile::view {

using controller::GameManager;
using controller::character::CharacterCore;
using data::AssetData;
using data::Config;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t CYAN = 0x00FFFF;
constexpr std::uint32_t GREEN = 0x00FF00;

// Describes one text field as the json record that UICreator builds from. Nothing is created until
// fill passes the whole array on.
json text(const std::string& name, const std::string& value, double x, double y, double width, double height,
          double size, std::uint32_t color, const char* hAlign = "left", const char* vAlign = "top")
{
    return json{{"type", utils::UICreator::TEXT_FIELD},
                {"name", name},
                {"text", value},
                {"x", x},
                {"y", y},
                {"width", width},
                {"height", height},
                {"fontSize", size},
                {"color", color},
                {"hAlign", hAlign},
                {"vAlign", vAlign}};
}

// The title takes the full width and the top 45 units, which is why the other content starts at y
// 45 or lower.
json title(const std::string& value)
{
    return text("title", value, 0, 0, PopupTooltip::BOX_WIDTH, 45, 24, WHITE, "center", "center");
}

json description(const json& record, double x, double y, double width, double height)
{
    return text("description", Json::textField(record, "description"), x, y, width, height, 20, CYAN);
}

// The character whose stats a skill's numbers come from.
const CharacterCore* statsOf(const CharacterCore* stats)
{
    if (stats) {
        return stats;
    }
    // Without a given character the main one is used. The result can still be null, and
    // skillValues then counts with a power of 0 and no battle effects.
    GameManager* hub = GameManager::i();
    return hub && hub->mainChar ? hub->mainChar.get() : nullptr;
}

// Reads a comma-separated list and keeps its order and duplicates. Parts that are no number, zero
// or negative are dropped, so "3,0,5" gives 3 and 5.
std::vector<int> attributes(const json& record)
{
    std::vector<int> values;
    std::stringstream list(Json::textField(record, "attribute"));
    std::string part;
    while (std::getline(list, part, ',')) {
        if (auto number = Json::parseNumber(part); number && *number > 0) {
            values.push_back(static_cast<int>(*number));
        }
    }
    return values;
}

} // namespace

PopupTooltip::PopupTooltip()
{
    setName("tooltip");
    // It shows while a finger rests on an icon and must never catch the next touch itself.
    setTouchable(false);
    _content = std::make_shared<plat::Sprite>();
    _content->setName(CONTENT);
    auto background = utils::CommonAssets::imageOr(BACKGROUND, BOX_WIDTH, BOX_HEIGHT, 0x22303F);
    background->setName(BACKGROUND);
    _content->addChild(background);
    addChild(_content);
}

// Returns damage, cost, cooldown, distance and range in that order, which must match SKILL_LABELS
// because fill pairs them by index.
std::array<std::string, 5> PopupTooltip::skillValues(const json& skill, const CharacterCore* stats)
{
    const CharacterCore* character = statsOf(stats);
    const int type = Json::toInt(Json::field(skill, "type"));
    const double power = character ? character->power() : 0;
    // Example: a base of 10, a bonus of 0.5, a power of 40 and 2 hits give (10 + 40 * 0.5) * 2 =
    // 60.
    const double damage = (Json::toNumber(Json::field(skill, "powerBase")) +
                           power * Json::toNumber(Json::field(skill, "powerBonus"))) *
                          Json::toInt(Json::field(skill, "hitNum"));
    int cost = Json::toInt(Json::field(skill, "cp"));
    int distance = Json::toInt(Json::field(skill, "distance"));
    int range = Json::toInt(Json::field(skill, "range"));
    if (type == KADO && character && character->hasBattleEffect(UNLIMITED_KIDO)) {
        cost = 0;
        distance = UNLIMITED_REACH;
        range = UNLIMITED_REACH;
    }
    // Skill types count from 1 and the table from 0, so type 1 reads element 0. Types outside the
    // table get no reduction.
    if (character && type >= 1 && type <= static_cast<int>(data::EffectData::CP_REDUCTION_T.size())) {
        cost -=
            character->calcBattleEffect(data::EffectData::CP_REDUCTION_T[static_cast<std::size_t>(type - 1)]);
    }
    // A cost of 20 with a reduction of 25 would be -5 and is shown as 0. The stored range is shown
    // one higher, so 2 reads as "3", while an unlimited one reads as a text.
    return {std::to_string(static_cast<long long>(std::lround(damage))), std::to_string(std::max(cost, 0)),
            std::to_string(Json::toInt(Json::field(skill, "cooldown"))), std::to_string(distance),
            range >= UNLIMITED_REACH ? lang(ANY_RANGE) : std::to_string(range + 1)};
}

// Returns false when there is nothing to tell about the id. By then the box has been moved and
// emptied down to its background, so the caller should not show it.
bool PopupTooltip::fill(int id, double srcX, double srcY, const CharacterCore* stats, const json& src)
{
    setX(srcX);
    setY(srcY);
    _content->removeChildren(1, -1, true);
    _content->setX(0);
    _content->setY(0);
    // Only the content is shifted, by the amount that would stick out: a box reaching 40 past the
    // right edge gets an x of -40.
    if (srcX + BOX_WIDTH > Config::STAGE_WIDTH) {
        _content->setX(Config::STAGE_WIDTH - (srcX + BOX_WIDTH));
    }
    // If the box does not fit under the point, it is lifted by its own height and ends at srcY.
    // Otherwise the whole tooltip moves down by BELOW. A box that just reaches the stage's edge
    // still counts as fitting.
    if (srcY + BOX_HEIGHT + BELOW > Config::STAGE_HEIGHT) {
        _content->setY(-BOX_HEIGHT);
    } else {
        setY(y() + BELOW);
    }

    GameManager* hub = GameManager::i();
    const int type = GameManager::getAssetType(id);
    const json* record = hub ? hub->getAssetData(id) : nullptr;
    json elements = json::array();
    const auto amount = [&](const char* key, int value) {
        elements.push_back(title(lang(key)));
        elements.push_back(text("amount", "x" + std::to_string(value), ICON_MARGIN, 45, 354, 215, 20, CYAN));
    };
    switch (type) {
    case AssetData::GOLD_ID:
        amount(GOLD_TITLE, AssetData::goldAmount(id));
        break;
    case AssetData::JADE_ID:
        amount(JADE_TITLE, AssetData::jadeAmount(id));
        break;
    case AssetData::WEAPON_ID:
    case AssetData::CLOTHING_ID:
    case AssetData::HEAD_ID:
        if (record) {
            // Gear text starts at 95 and not at 45, to leave room for the attribute icons that
            // addGearIcons puts at 45.
            elements.push_back(description(*record, ICON_MARGIN, 95, 354, 100));
        }
        break;
    case AssetData::TAMA_ID:
    case AssetData::SCROLL_ID:
    case AssetData::GUARDIAN_ID:
    case AssetData::GUARDIAN_FOOD:
        if (record) {
            elements.push_back(description(*record, ICON_MARGIN, 45, 354, 215));
        }
        break;
    case AssetData::SKILL_ID:
        if (record) {
            const std::array<std::string, 5> values = skillValues(*record, stats);
            for (std::size_t i = 0; i < SKILL_LABELS.size(); ++i) {
                const double rowY = 45 + ROW_HEIGHT * static_cast<double>(i);
                elements.push_back(text(std::string("label") + std::to_string(i), lang(SKILL_LABELS[i]),
                                        ICON_MARGIN, rowY, 130, ROW_HEIGHT, 20, WHITE, "left", "center"));
                elements.push_back(text(std::string("value") + std::to_string(i), values[i], 145, rowY, 200,
                                        ROW_HEIGHT, 20, GREEN, "left", "center"));
            }
            elements.push_back(description(*record, ICON_MARGIN, 175, 434, 85));
        }
        break;
    default:
        // An id without a record can still show a name if the source object brings one.
        if (!record && src.is_object() && Json::has(src, "name")) {
            elements.push_back(title(Json::textField(src, "name")));
        }
        break;
    }
    if (record) {
        elements.push_back(title(Json::textField(*record, "name")));
    }
    if (elements.empty()) {
        return false;
    }
    utils::UICreator::create(*_content, elements);

    // Icons are added after the texts so that they lie above them. Their own tooltips are switched
    // off, since an icon inside a tooltip must not open another.
    if (record) {
        if (type == AssetData::WEAPON_ID || type == AssetData::CLOTHING_ID || type == AssetData::HEAD_ID) {
            addGearIcons(*record, src);
        }
        auto icon = elements::AssetIcon::create(id);
        icon->setEnableTooltip(false);
        if (type == AssetData::SKILL_ID) {
            icon->setText("Lv." + Json::toText(Json::field(*record, "rank")));
        }
        icon->setX(BOX_WIDTH - icon->width() - ICON_MARGIN);
        icon->setY(45);
        _content->addChild(icon);
    }
    return true;
}

// Lines up the attribute icons from the left, each placed after the real width of the one before.
// Sockets need the piece itself in src, so a bare asset id shows attributes only.
void PopupTooltip::addGearIcons(const json& record, const json& src)
{
    double x = ICON_MARGIN;
    for (int attribute : attributes(record)) {
        auto icon = elements::IconFactory::createAttributeIcon(attribute);
        icon->setEnableTooltip(false);
        icon->setX(x);
        icon->setY(45);
        _content->addChild(icon);
        x += icon->width() + ATTRIBUTE_GAP;
    }
    if (!src.is_object()) {
        return;
    }
    const json& tama = Json::arrayField(src, "tama");
    // No gear has more sockets than a piece can hold, whatever its record says.
    const int sockets = std::clamp(Json::toInt(Json::field(record, "rarity")), 0,
                                   controller::character::CharacterMain::MAX_SOCKETS);
    // Runs over the sockets and not over the stones: a piece of rarity 3 with one stone still gets
    // three icons, at x 10, 10 + SOCKET_STEP and 10 + 2 * SOCKET_STEP.
    for (int k = 0; k < sockets; ++k) {
        const int tamaId = Json::toInt(Json::item(tama, static_cast<std::size_t>(k)));
        auto icon = elements::AssetIcon::create(tamaId);
        icon->setEnableTooltip(false);
        icon->setScale(SOCKET_SCALE);
        icon->setX(10 + SOCKET_STEP * k);
        icon->setY(SOCKET_Y);
        _content->addChild(icon);
    }
}

} // namespace vk::mobile::view
