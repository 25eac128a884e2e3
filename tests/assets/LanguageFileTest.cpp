// Keeps the packaged English language file complete: it reads without an error line and draws
// with the game font; it holds a text for every key the code looks up, every key of
// docs/language-keys.md (with its number of "{0}") and every dialog key of the server's quests;
// and its prefixed lines write every row of the tables they name.
#include "PlayerName.h"
#include "controller/LanguageManager.h"
#include "data/ArenaData.h"
#include "data/AssetData.h"
#include "data/EffectData.h"
#include "data/EnemyData.h"
#include "data/PaymentData.h"
#include "data/TaskData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace data = vk::data;
using vk::controller::LanguageManager;

namespace {

const fs::path kRoot = TESSAROC_SOURCE_DIR;
const fs::path kLanguageFile = kRoot / "assets" / "lang" / "en.txt";
const fs::path kKeyTable = kRoot / "docs" / "language-keys.md";

// Keys the code builds at run time from a literal prefix. Each family is covered by its own
// lines of the file (the table texts and the name suggestions) or named by server data (the
// quest dialogs, checked against the server's quest flows below). A built key with any other
// prefix fails the scan, so that a new family gets its lines and an entry here.
const std::vector<std::string> kBuiltPrefixes = {"effect",    "enemy", "attr",   "cname",
                                                 "treasure-", "task-", "arena-", "qd"};

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The keys of the file's key|text lines (comments skipped), with their texts.
std::map<std::string, std::string> fileLines(const std::string& text)
{
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto bar = line.find('|');
        if (!line.empty() && line.front() != '#' && bar != std::string::npos) {
            lines[line.substr(0, bar)] = line.substr(bar + 1);
        }
    }
    return lines;
}

// One key literal found in the code, with the place that names it.
struct KeyUse
{
    std::string key;
    std::string where;
};

struct CodeKeys
{
    // Whole keys: the literal is the entire argument.
    std::vector<KeyUse> literal;
    // Prefixes of keys built at run time (the literal is followed by "+").
    std::vector<KeyUse> built;
};

// Reads the key literals that every .cpp and .h under src/ passes to a language lookup: the
// text getters getLang, lang and getWith of any object, get on the language manager
// (LanguageManager::getInstance(), languageManager(), or a variable named lang...), and the
// literals of constant key lists named ..._KEYS that code looks up one by one. Keys held in
// variables, read from data or passed on through other functions are not seen.
CodeKeys scanSources()
{
    // Each pattern is tried only at the start of a word that holds "lang", "Lang", "getWith" or
    // "KEYS", which keeps the scan of the whole source tree fast.
    static const std::regex call(R"re((?:getLang|getWith|lang)\s*\(\s*"([^"\\\n]*)"\s*([,)+]))re");
    static const std::regex managerGet(
        R"re((?:LanguageManager::getInstance\(\)|lang\w*(?:\(\))?)\s*(?:\.|->)\s*get\s*\(\s*"([^"\\\n]*)"\s*([,)+]))re");
    static const std::regex keyList(R"re([A-Z][A-Z0-9_]*KEYS\s*=\s*\{([^}]*)\})re");
    static const std::regex literal(R"re("([^"\\\n]*)")re");
    constexpr std::size_t WINDOW = 4000;

    CodeKeys found;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        const std::string code = readFile(entry.path());
        const std::string file = fs::relative(entry.path(), kRoot).generic_string();
        auto where = [&](std::size_t position) {
            return file + ":" +
                   std::to_string(1 + std::count(code.begin(),
                                                 code.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
        };
        auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        std::set<std::size_t> wordStarts;
        for (const char* trigger : {"lang", "Lang", "getWith", "KEYS"}) {
            for (auto at = code.find(trigger); at != std::string::npos; at = code.find(trigger, at + 1)) {
                std::size_t start = at;
                while (start > 0 && isWordChar(code[start - 1])) {
                    --start;
                }
                wordStarts.insert(start);
            }
        }
        for (const std::size_t start : wordStarts) {
            const std::string window = code.substr(start, WINDOW);
            std::smatch match;
            for (const std::regex* pattern : {&call, &managerGet}) {
                if (std::regex_search(window, match, *pattern, std::regex_constants::match_continuous)) {
                    KeyUse use{match[1].str(), where(start)};
                    (match[2].str() == "+" ? found.built : found.literal).push_back(std::move(use));
                }
            }
            if (std::regex_search(window, match, keyList, std::regex_constants::match_continuous)) {
                const std::string list = match[1].str();
                for (std::sregex_iterator key(list.begin(), list.end(), literal), end; key != end; ++key) {
                    found.literal.push_back({(*key)[1].str(), where(start)});
                }
            }
        }
    }
    return found;
}

// The rows of the key table: key -> number of arguments.
std::map<std::string, int> keyTable()
{
    static const std::regex row(R"re(^\|\s*`([^`]+)`\s*\|.*\|\s*(\d+)\s*\|\s*$)re");
    std::map<std::string, int> rows;
    std::istringstream in(readFile(kKeyTable));
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_match(line, match, row)) {
            EXPECT_TRUE(rows.emplace(match[1].str(), std::stoi(match[2].str())).second)
                << "key listed twice in the key table: " << match[1];
        }
    }
    return rows;
}

// Code points of UTF-8 text; a broken sequence gives BROKEN, which no font draws.
constexpr std::uint32_t BROKEN = 0xFFFFFFFF;
std::vector<std::uint32_t> codePoints(const std::string& text)
{
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) {
            points.push_back(BROKEN);
            ++i;
            continue;
        }
        std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            point = (next & 0xC0) == 0x80 && point != BROKEN ? (point << 6) | (next & 0x3F) : BROKEN;
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

class LanguageFileTest : public ::testing::Test
{
protected:
    LanguageManager& lang = LanguageManager::getInstance();
    testing_support::LogCapture log;
    std::string fileText;

    void SetUp() override
    {
        resetAll();
        fileText = readFile(kLanguageFile);
        ASSERT_FALSE(fileText.empty()) << "cannot read " << kLanguageFile;
        lang.parse(fileText);
    }
    // The tables are shared by the whole test run: the next test finds them as packaged.
    void TearDown() override { resetAll(); }

    static void resetAll()
    {
        LanguageManager::getInstance().reset();
        data::EffectData::reset();
        data::EnemyData::reset();
        data::PaymentData::reset();
        data::TaskData::reset();
        data::ArenaData::reset();
        data::AssetData::resetAttributeData();
    }

    std::string text(const std::string& key) const { return lang.DATA().texts.at(key); }
};

TEST_F(LanguageFileTest, ReadsWithoutErrorLinesAndDrawsWithTheGameFont)
{
    EXPECT_TRUE(log.lines().empty()) << "the language file logged while it was read:\n" << log.text();

    pugi::xml_document font;
    ASSERT_TRUE(font.load_file((kRoot / "assets" / "fonts" / "GameFont.xml").c_str()));
    std::set<std::uint32_t> glyphs;
    for (const auto& glyph : font.child("font").child("chars").children("char")) {
        glyphs.insert(glyph.attribute("id").as_uint());
    }
    ASSERT_FALSE(glyphs.empty());
    std::istringstream in(fileText);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        for (std::uint32_t point : codePoints(line.substr(line.find('|') + 1))) {
            EXPECT_TRUE(glyphs.count(point))
                << "line " << number << " holds a character the game font lacks (U+" << std::hex << point
                << std::dec << "): " << line;
        }
    }
}

TEST_F(LanguageFileTest, HoldsEveryKeyTheCodeLooksUp)
{
    const CodeKeys code = scanSources();
    ASSERT_FALSE(code.literal.empty()) << "the scan of src/ found no language lookups at all";
    const auto table = keyTable();

    std::string missing, undocumented, unknownFamily;
    for (const KeyUse& use : code.literal) {
        if (!lang.has(use.key)) {
            missing += "\n  " + use.key + " (" + use.where + ")";
        }
        if (!table.count(use.key)) {
            undocumented += "\n  " + use.key + " (" + use.where + ")";
        }
    }
    for (const KeyUse& use : code.built) {
        const bool listed =
            std::any_of(kBuiltPrefixes.begin(), kBuiltPrefixes.end(),
                        [&](const std::string& prefix) { return use.key.rfind(prefix, 0) == 0; });
        if (!listed) {
            unknownFamily += "\n  " + use.key + "... (" + use.where + ")";
        }
    }
    EXPECT_TRUE(missing.empty()) << "keys the code looks up without a text in assets/lang/en.txt:" << missing;
    EXPECT_TRUE(undocumented.empty())
        << "keys the code looks up without a row in docs/language-keys.md:" << undocumented;
    EXPECT_TRUE(unknownFamily.empty())
        << "keys built at run time from a prefix the file does not cover:" << unknownFamily;
}

TEST_F(LanguageFileTest, HoldsEveryKeyOfTheKeyTableWithItsPlaceholders)
{
    const auto table = keyTable();
    ASSERT_GT(table.size(), 300u) << "the key table of docs/language-keys.md was not read";
    for (const auto& [key, arguments] : table) {
        if (!lang.has(key)) {
            ADD_FAILURE() << "no text for the key " << key;
            continue;
        }
        EXPECT_EQ(countOf(text(key), "{0}"), static_cast<std::size_t>(arguments))
            << "the text of " << key << " must take its " << arguments << " argument(s): " << text(key);
    }
}

TEST_F(LanguageFileTest, HoldsTheDialogOfEveryServerQuest)
{
    static const std::regex dialog(R"re("dialog"\s*:\s*"([^"]+)")re");
    const std::string flows = readFile(fs::path(TESSAROC_SERVER_DATA_DIR) / "flows.json");
    std::size_t dialogs = 0;
    for (std::sregex_iterator it(flows.begin(), flows.end(), dialog), end; it != end; ++it, ++dialogs) {
        EXPECT_TRUE(lang.has((*it)[1].str())) << "no text for the quest dialog " << (*it)[1];
    }
    EXPECT_GT(dialogs, 0u) << "no dialog step found in the server's quest flows";
}

TEST_F(LanguageFileTest, PrefixedLinesWriteEveryTableRow)
{
    const auto lines = fileLines(fileText);
    auto expectLine = [&](const std::string& key) {
        const auto it = lines.find(key);
        EXPECT_TRUE(it != lines.end() && !it->second.empty()) << "no text on a line " << key;
    };
    for (const auto& [code, row] : data::EffectData::DATA()) {
        expectLine("effect" + std::to_string(code));
    }
    for (const auto& [id, row] : data::EnemyData::DATA()) {
        expectLine("enemy" + std::to_string(id));
    }
    for (std::size_t box = 0; box < data::PaymentData::TREASURE_COUNT; ++box) {
        expectLine("treasure-" + std::to_string(box) + "-name");
        expectLine("treasure-" + std::to_string(box) + "-price");
    }
    for (int kind = 0; kind < data::TaskData::KINDS; ++kind) {
        for (int step = 0; step < data::TaskData::STEPS; ++step) {
            expectLine("task-" + std::to_string(kind) + "-" + std::to_string(step) + "-desc");
        }
    }
    for (const auto& [league, row] : data::ArenaData::DATA()) {
        EXPECT_FALSE(row.name.empty()) << "arena league " << league << " has no name";
        EXPECT_FALSE(row.description.empty()) << "arena league " << league << " has no description";
    }

    // Every attribute emblem of the icon sheet gets a name.
    static const std::regex emblem(R"re(`icon_attribute(\d+)`)re");
    const std::string textures = readFile(kRoot / "docs" / "textures.md");
    std::set<int> attributes;
    for (std::sregex_iterator it(textures.begin(), textures.end(), emblem), end; it != end; ++it) {
        attributes.insert(std::stoi((*it)[1].str()));
    }
    ASSERT_FALSE(attributes.empty()) << "no attribute icon in docs/textures.md";
    for (int n : attributes) {
        EXPECT_NE(data::AssetData::getAttributeData(n).name, "attribute" + std::to_string(n))
            << "attribute " << n << " has no name";
    }
}

TEST_F(LanguageFileTest, NameSuggestionsPassTheNameEntryAndTheServer)
{
    ASSERT_TRUE(lang.DATA().DEFAULT_NAMES) << "the name entry needs at least one cname line";
    std::vector<std::string> names = *lang.DATA().DEFAULT_NAMES;
    EXPECT_GE(names.size(), 20u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "a name is offered twice";
    names.push_back(lang.get("default_name"));
    // The name entry refuses anything else in English builds.
    static const std::regex accepted("^[a-zA-Z0-9._-]+$");
    for (const std::string& name : names) {
        EXPECT_TRUE(std::regex_match(name, accepted)) << "the name entry would refuse " << name;
        EXPECT_NO_THROW(server::PlayerName::validate(name)) << "the server would refuse " << name;
    }
}

} // namespace
