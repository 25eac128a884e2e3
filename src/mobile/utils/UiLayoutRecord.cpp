#include "mobile/utils/UiLayoutRecord.h"

#include "platform/io/Json.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieTextField.h"
#include "utils/DynamicAtlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vk::mobile::utils {

using nlohmann::json;

namespace {

// Places and sizes beyond any screen are cut to this, so that a damaged row cannot overflow.
constexpr double LIMIT = 1e6;
// Font sizes a stored row may give.
constexpr double MAX_FONT_SIZE = 1000;
constexpr double DEFAULT_FONT_SIZE = 12;

int rounded(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, -LIMIT, LIMIT)));
}

const char* alignName(plat::MovieTextFormat::Align align)
{
    switch (align) {
    case plat::MovieTextFormat::Align::Left:
        return "left";
    case plat::MovieTextFormat::Align::Center:
        return "center";
    case plat::MovieTextFormat::Align::Right:
        return "right";
    case plat::MovieTextFormat::Align::Justify:
        break;
    }
    return nullptr;
}

bool isText(const json& record, const char* key)
{
    auto it = record.find(key);
    return it != record.end() && it->is_string();
}

bool isNumber(const json& record, const char* key)
{
    auto it = record.find(key);
    return it != record.end() && it->is_number();
}

// A record of the shape toText writes; anything else means the stored row is damaged.
std::optional<UiLayoutRecord> readRecord(const json& item)
{
    if (!item.is_object() || !isText(item, "name") || !isText(item, "className")) {
        return std::nullopt;
    }
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!isNumber(item, key)) {
            return std::nullopt;
        }
    }
    UiLayoutRecord record;
    record.name = item.at("name").get<std::string>();
    record.className = item.at("className").get<std::string>();
    record.x = rounded(plat::Json::numberField(item, "x"));
    record.y = rounded(plat::Json::numberField(item, "y"));
    record.width = rounded(plat::Json::numberField(item, "width"));
    record.height = rounded(plat::Json::numberField(item, "height"));
    if (!record.isTextField()) {
        return record;
    }
    const json& format = plat::Json::field(item, "textFormat");
    if (!isText(item, "text") || !format.is_object() || !isNumber(format, "size") ||
        !isNumber(format, "color")) {
        return std::nullopt;
    }
    record.text = item.at("text").get<std::string>();
    record.size = plat::Json::numberField(format, "size");
    if (!(record.size > 0 && record.size <= MAX_FONT_SIZE)) {
        return std::nullopt;
    }
    record.color = static_cast<std::uint32_t>(plat::Json::toInt(format.at("color"))) & 0xFFFFFF;
    if (format.contains("hAlign")) {
        if (!isText(format, "hAlign")) {
            return std::nullopt;
        }
        record.hAlign = format.at("hAlign").get<std::string>();
    }
    return record;
}

} // namespace

bool UiLayoutRecord::isDrawn() const
{
    return className == SHAPE || className == CLIP || className == CONTAINER;
}

bool UiLayoutRecord::isPlaceholder() const
{
    return isDrawn() && name.starts_with(PLACEHOLDER_PREFIX);
}

bool UiLayoutRecord::isButton() const
{
    return isDrawn() && !isPlaceholder() && name.starts_with(BUTTON_PREFIX);
}

std::string UiLayoutRecord::kindOf(const plat::MovieNode& node)
{
    // An instance of another symbol is a container or clip of its own class.
    if (!node.symbolName().empty()) {
        return SYMBOL;
    }
    return plat::MovieNode::kindName(node.kind());
}

std::vector<UiLayoutRecord> UiLayoutRecord::measure(plat::MovieContainer& symbol)
{
    std::vector<UiLayoutRecord> records;
    records.reserve(symbol.children().size());
    for (const std::shared_ptr<plat::MovieNode>& child : symbol.children()) {
        UiLayoutRecord record;
        record.name = child->name();
        record.className = kindOf(*child);
        const plat::MovieRect bounds = child->getBounds();
        record.x = rounded(child->x());
        record.y = rounded(child->y());
        record.width = rounded(bounds.width);
        record.height = rounded(bounds.height);
        if (record.isDrawn() && !record.isPlaceholder()) {
            // The converter bakes with checkBounds, so a clip's picture is its frames' common box.
            const plat::MovieRect picture = vk::utils::DynamicAtlas::pictureBox(*child, true);
            record.x = rounded(picture.x);
            record.y = rounded(picture.y);
        }
        if (const plat::MovieTextField* field = child->asTextField()) {
            const plat::MovieTextFormat& format = field->defaultTextFormat();
            record.text = field->text();
            // A size no field can show gets the text field's own default.
            record.size = format.size > 0 && format.size <= MAX_FONT_SIZE ? format.size : DEFAULT_FONT_SIZE;
            record.color = format.color & 0xFFFFFF;
            if (const char* align = alignName(format.align)) {
                record.hAlign = align;
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::string UiLayoutRecord::toText(const std::vector<UiLayoutRecord>& records)
{
    json list = json::array();
    for (const UiLayoutRecord& record : records) {
        json item = {{"name", record.name}, {"className", record.className}, {"x", record.x},
                     {"y", record.y},       {"width", record.width},         {"height", record.height}};
        if (record.isTextField()) {
            item["text"] = record.text;
            json format = {{"size", record.size}, {"color", record.color}};
            if (record.hAlign) {
                format["hAlign"] = *record.hAlign;
            }
            item["textFormat"] = std::move(format);
        }
        list.push_back(std::move(item));
    }
    return list.dump();
}

std::optional<std::vector<UiLayoutRecord>> UiLayoutRecord::parse(std::string_view text)
{
    json list;
    if (!plat::Json::parse(text, list) || !list.is_array()) {
        return std::nullopt;
    }
    std::vector<UiLayoutRecord> records;
    records.reserve(list.size());
    for (const json& item : list) {
        std::optional<UiLayoutRecord> record = readRecord(item);
        if (!record) {
            return std::nullopt;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

} // namespace vk::mobile::utils
