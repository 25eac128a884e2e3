// Feeds arbitrary bytes to the JSON readers: parsing, then every typed reader on every value of
// the parsed tree. Nothing may throw, crash or read out of bounds.
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void readValue(const nlohmann::json& value)
{
    (void)plat::Json::toInt(value);
    (void)plat::Json::toNumber(value);
    (void)plat::Json::toText(value);
    (void)plat::Json::toBoolean(value);
    (void)plat::Json::looseEquals(value, value);
    (void)plat::Json::looseEquals(value, nlohmann::json(1));
    (void)plat::Json::looseEquals(nlohmann::json("1"), value);
    (void)plat::Json::item(value, 0);
    (void)plat::Json::intField(value, "id");
    (void)plat::Json::textField(value, "data");
    (void)plat::Json::objectField(value, "data");
    (void)plat::Json::arrayField(value, "files");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)plat::Json::parseNumber(text);
    (void)plat::Json::toInt(nlohmann::json(std::string(text)));

    nlohmann::json root;
    std::string error;
    // The message of a failed parse costs an exception: asked for on some inputs only, so that
    // its path is covered without slowing every run.
    if (!plat::Json::parse(text, root, size % 16 == 0 ? &error : nullptr)) {
        return 0;
    }
    // Walk without recursion: deep nesting must not exhaust the harness's own stack.
    std::vector<const nlohmann::json*> pending{&root};
    while (!pending.empty()) {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        readValue(*value);
        if (value->is_structured()) {
            for (const auto& [key, child] : value->items()) {
                (void)plat::Json::field(*value, key);
                pending.push_back(&child);
            }
        }
        if (value->is_number()) {
            (void)plat::Json::numberText(value->get<double>());
        }
        // Texts that carry JSON of their own (the reply envelope's data) are read again.
        if (value->is_string()) {
            const std::string& inner = value->get_ref<const std::string&>();
            const std::size_t first = inner.find_first_not_of(" \t\r\n");
            if (first != std::string::npos && (inner[first] == '{' || inner[first] == '[')) {
                nlohmann::json decoded;
                (void)plat::Json::parse(inner, decoded);
            }
        }
    }
    return 0;
}
