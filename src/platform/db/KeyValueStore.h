// The web build's local key-value store: a named store of JSON entries kept in one file, which
// every change rewrites at once, atomically and flushed to the disk.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Raised when a change cannot be written; the store then keeps its previous entries.
class KeyValueStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class KeyValueStore
{
public:
    // Opens the store of that name in folder (its file is folder/name + ".json"), reading what
    // it holds. Gives null when the store is refused: a name that is not a plain file name
    // (letters, digits, ".", "_", "-"), or a folder that cannot be made. A file that does not
    // hold a store is kept aside as name + ".json.corrupt" and the store starts empty.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& folder, const std::string& name);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& name() const { return _name; }
    const std::filesystem::path& file() const { return _file; }

    // The entry, or a null value when there is none.
    const nlohmann::json& get(std::string_view key) const;
    bool has(std::string_view key) const;
    std::vector<std::string> keys() const;

    // Each change is written to the file before it returns; raises KeyValueStoreError naming
    // the store and the cause when it cannot be written.
    void set(const std::string& key, const nlohmann::json& value);
    void remove(const std::string& key);
    void clear();

private:
    KeyValueStore(std::string name, std::filesystem::path file, std::unique_ptr<nlohmann::json> entries);

    std::string _name;
    std::filesystem::path _file;
    std::unique_ptr<nlohmann::json> _entries; // always an object

    // Writes the given entries; they replace the current ones only once they are on disk.
    void save(nlohmann::json entries, const char* method, const std::string& key);
};

} // namespace plat
