/*
 * Mirrors one JSON file in memory: open reads it once, lookups then use only the copy in _entries,
 * and each change goes through save. set and remove edit a copy of the entries, clear starts from
 * an empty object, and save turns the result into text, writes it and only then makes it current.
 * A failure at either step therefore leaves memory and the running program's view as they were.
 */
#include "platform/db/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace plat {

namespace {

// The name becomes part of a path, so separators are refused and the file stays directly inside
// the folder. "user.v2" passes, "a/b" fails at the slash and "../x" fails at its first character.
bool isPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 128 || name.front() == '.') {
        return false;
    }
    // Plain ASCII ranges keep the answer independent of the locale; the bytes of an accented UTF-8
    // letter are refused.
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& folder, const std::string& name)
{
    if (!isPlainName(name)) {
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        return nullptr;
    }
    // The suffix is added to the name, not swapped for an existing extension: "a.b" gives
    // "a.b.json", so it cannot collide with "a".
    const fs::path file = folder / (name + ".json");
    auto entries = std::make_unique<nlohmann::json>(nlohmann::json::object());
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return nullptr;
        }
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json stored;
        // Valid JSON of another kind, such as [1,2], counts as damaged too, because the other
        // methods rely on _entries being an object.
        if (Json::parse(text.str(), stored) && stored.is_object()) {
            *entries = std::move(stored);
        } else {
            // Nothing is thrown away: the damaged file stays beside the new one for inspection.
            fs::path aside = file;
            aside += ".corrupt";
            fs::rename(file, aside, ec);
            // Opening anyway would let the next save overwrite the damaged file, so the store is
            // refused instead.
            if (ec) {
                Log::error("KeyValueStore", "open :: damaged store cannot be set aside >> %s", file.string());
                return nullptr;
            }
            Log::error("KeyValueStore", "open :: damaged store kept aside, starting empty >> %s",
                       aside.string());
        }
    }
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(name, file, std::move(entries)));
}

KeyValueStore::KeyValueStore(std::string name, fs::path file, std::unique_ptr<nlohmann::json> entries)
    : _name(std::move(name)), _file(std::move(file)), _entries(std::move(entries))
{
}

// Defined here because the header only forward-declares the JSON type, and deleting it needs the
// full definition.
KeyValueStore::~KeyValueStore() = default;

// Do not hold the reference across a change: save replaces the whole object it may point into.
const nlohmann::json& KeyValueStore::get(std::string_view key) const
{
    return Json::field(*_entries, key);
}

// An entry stored as null counts as present here, whereas get gives null in both cases.
bool KeyValueStore::has(std::string_view key) const
{
    return _entries->find(key) != _entries->end();
}

std::vector<std::string> KeyValueStore::keys() const
{
    std::vector<std::string> result;
    for (const auto& [key, value] : _entries->items()) {
        result.push_back(key);
    }
    return result;
}

// Adds or replaces the entry. Each call copies and rewrites the whole store, so its cost grows
// with the store and not with the value.
void KeyValueStore::set(const std::string& key, const nlohmann::json& value)
{
    nlohmann::json next = *_entries;
    next[key] = value;
    save(std::move(next), "set", key);
}

void KeyValueStore::remove(const std::string& key)
{
    // An absent key costs no write to the disk.
    if (!has(key)) {
        return;
    }
    nlohmann::json next = *_entries;
    next.erase(key);
    save(std::move(next), "remove", key);
}

// The file stays, holding an empty object.
void KeyValueStore::clear()
{
    save(nlohmann::json::object(), "clear", "");
}

void KeyValueStore::save(nlohmann::json entries, const char* method, const std::string& key)
{
    // Gives for example "KeyValueStore::set :: store prefs, entry volume"; clear passes an empty
    // key, which drops the entry part.
    const std::string context = std::string("KeyValueStore::") + method + " :: store " + _name +
                                (key.empty() ? "" : ", entry " + key);
    std::string text;
    // dump throws on a string that is not valid UTF-8. This happens before the file is touched.
    try {
        text = entries.dump();
    } catch (const std::exception& e) {
        throw KeyValueStoreError(context + " :: the value cannot be stored >> " + e.what());
    }
    try {
        // Readable by this user only: the store keeps the account entry.
        AtomicFile::write(_file, text, 0600);
    } catch (const std::exception& e) {
        throw KeyValueStoreError(context + " :: cannot be written >> " + e.what());
    }
    *_entries = std::move(entries);
}

} // namespace plat
