/*
 * Loads the language file and spreads its "key|text" lines over the game's tables. init reads the
 * file, parse cuts it into lines and undoes their escapes, and parseLine uses the key's prefix to
 * send each text to a data table, the default names or the shared text store. Lookups read only
 * that store, so texts sent elsewhere are not found through has or getWith. Until the load has
 * finished, getWith returns the keys themselves.
 */
#include "controller/LanguageManager.h"

#include "data/ArenaData.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/EffectData.h"
#include "data/EnemyData.h"
#include "data/PaymentData.h"
#include "data/TaskData.h"
#include "utils/AssetLoader.h"
#include "utils/Logger.h"

#include <charconv>
#include <memory>
#include <optional>

namespace vk::controller {

using utils::Logger;

namespace {

constexpr const char* SOURCE = "LanguageManager";

// substr clamps to the length of the text, so a text shorter than the prefix compares unequal
// instead of reading past its end.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Empty parts are kept, so "a--b" gives three parts and a key without a dash gives one. The parts
// are views into key, which must outlive them.
std::vector<std::string_view> splitDash(std::string_view key)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dash = key.find('-', start);
        parts.push_back(
            key.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) {
            return parts;
        }
        start = dash + 1;
    }
}

// The table number after a prefix word: decimal digits only. Anything else means the key is
// not a table line at all ("attribute" and "enemyX" are plain texts).
std::optional<int> tableNumber(std::string_view rest)
{
    int value = 0;
    // The first character is checked by hand because from_chars would accept a leading minus sign.
    if (rest.empty() || rest.front() < '0' || rest.front() > '9') {
        return std::nullopt;
    }
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Rejects trailing characters as well as overflow: "12" gives 12, while "12a" and a number too
    // large for int give none.
    if (ec != std::errc() || end != rest.data() + rest.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

LanguageManager& LanguageManager::getInstance()
{
    static LanguageManager instance;
    return instance;
}

std::filesystem::path LanguageManager::languageFile()
{
    return std::filesystem::path(data::Config::STATIC_SERVER) / "assets/lang" /
           (data::Config::LANGUAGE + ".txt");
}

void LanguageManager::init(std::function<void()> onComplete)
{
    Logger::info(SOURCE, "init :: %s", onComplete ? "[function]" : "null");
    auto loader = std::make_shared<utils::AssetLoader>();
    loader->enableLog(false);
    const std::string file = languageFile().string();
    loader->enqueue(file, plat::BulkLoader::Kind::Text);
    // No error callback: a missing file completes the load with nothing to read. The callback
    // holds the loader until it has run.
    loader->load([this, loader, file, onComplete = std::move(onComplete)] {
        if (std::optional<std::string> text = loader->loader().getText(file)) {
            parse(*text);
        } else {
            Logger::error(SOURCE, "init :: cannot read the language file >> %s", file);
        }
        // Runs after the parse, and also when the file could not be read, so start-up goes on with
        // keys shown in place of texts.
        if (onComplete) {
            onComplete();
        }
        loader->dispose();
    });
}

void LanguageManager::parse(std::string_view fileText)
{
    int number = 0;
    std::size_t start = 0;
    // The bound includes the size itself, so a file ending in a line break yields one last empty
    // line, which parseLine logs and skips.
    while (start <= fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        std::string_view rawView =
            fileText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++number;
        std::string raw(rawView);
        std::string line = raw;
        if (auto cr = line.find('\r'); cr != std::string::npos) {
            line.erase(cr, 1);
        }
        // Turns the two typed characters, backslash and n, into a real line break. The replacement
        // is one character long, so the search resumes right after it.
        for (std::size_t pos = line.find("\\n"); pos != std::string::npos; pos = line.find("\\n", pos + 1)) {
            line.replace(pos, 2, "\n");
        }
        // The untouched line goes along so that log messages show it as it stands in the file.
        parseLine(line, raw, number);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

void LanguageManager::parseLine(const std::string& line, const std::string& raw, int number)
{
    if (!line.empty() && line.front() == '#') {
        return;
    }
    std::size_t bar = line.find('|');
    // A line needs exactly one bar. Blank lines and texts that contain a bar themselves are logged
    // and skipped.
    if (bar == std::string::npos || line.find('|', bar + 1) != std::string::npos) {
        Logger::error(SOURCE, "init :: skipping line number %s >> %s", number, raw);
        return;
    }
    const std::string key = line.substr(0, bar);
    std::string text = line.substr(bar + 1);

    if (startsWith(key, "treasure-")) {
        auto parts = splitDash(key);
        // Expects a key of the form treasure-x-y. Another number of parts is dropped without a log
        // line, and no treasure key reaches the text store.
        if (parts.size() == 3) {
            if (auto result = data::PaymentData::setText(parts[1], parts[2], std::move(text)); !result) {
                Logger::error(SOURCE, "treasure data error >> %s", result.error);
            }
        }
        return;
    }
    if (startsWith(key, "task-")) {
        auto parts = splitDash(key);
        if (parts.size() == 4) {
            if (auto result = data::TaskData::setText(parts[1], parts[2], parts[3], std::move(text));
                !result) {
                Logger::error(SOURCE, "task data error >> %s", result.error);
            }
        }
        return;
    }
    // Only a pure number after the word makes this a table line: "effect12" names effect 12, while
    // "effects" falls through to the text store with its text not yet moved. The enemy and attr
    // branches work the same way.
    if (startsWith(key, "effect")) {
        if (auto code = tableNumber(std::string_view(key).substr(6))) {
            if (!data::EffectData::setName(*code, std::move(text))) {
                Logger::error(SOURCE, "init :: skipping effect data >> %s", raw);
            }
            return;
        }
    } else if (startsWith(key, "enemy")) {
        if (auto id = tableNumber(std::string_view(key).substr(5))) {
            if (!data::EnemyData::setName(*id, std::move(text))) {
                Logger::error(SOURCE, "init :: skipping enemy data >> %s", raw);
            }
            return;
        }
    } else if (startsWith(key, "cname")) {
        // The list is created by the first name, so it stays unset when the file has none. Names
        // are kept in file order, and whatever follows "cname" in the key is ignored.
        if (!_store.DEFAULT_NAMES) {
            _store.DEFAULT_NAMES.emplace();
        }
        _store.DEFAULT_NAMES->push_back(std::move(text));
        return;
    } else if (startsWith(key, "attr")) {
        if (auto n = tableNumber(std::string_view(key).substr(4))) {
            data::AssetData::getAttributeData(*n).name = std::move(text);
            return;
        }
    } else if (startsWith(key, "arena-")) {
        auto parts = splitDash(key);
        if (parts.size() == 3) {
            if (auto result = data::ArenaData::setText(parts[1], parts[2], std::move(text)); !result) {
                Logger::error(SOURCE, "arena data error >> %s", result.error);
            }
        }
        return;
    }
    // A key that appears twice keeps its last text.
    _store.texts[key] = std::move(text);
}

bool LanguageManager::has(std::string_view key) const
{
    return _store.texts.count(std::string(key)) > 0;
}

std::string LanguageManager::getWith(std::string_view key, const std::vector<std::string>& args) const
{
    auto it = _store.texts.find(std::string(key));
    if (it == _store.texts.end()) {
        // An unknown key comes back as its own text, with the arguments unused; call has to tell
        // the two cases apart.
        return std::string(key);
    }
    std::string text = it->second;
    // The search goes on after each inserted argument: a name or a server text that holds "{0}"
    // is shown as it stands, never filled with the arguments after it.
    std::size_t from = 0;
    // Each argument fills the next "{0}" from left to right: "{0} hits {0}" with "A{0}" and "B"
    // gives "A{0} hits B". Surplus arguments are ignored, and surplus placeholders stay in the
    // text.
    for (const std::string& arg : args) {
        const std::size_t pos = text.find("{0}", from);
        if (pos == std::string::npos) {
            break;
        }
        text.replace(pos, 3, arg);
        from = pos + arg.size();
    }
    return text;
}

std::string LanguageManager::numberText(double value)
{
    return Logger::numberText(value);
}

} // namespace vk::controller
