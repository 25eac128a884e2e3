// Checks the committed movies under assets/swf/ against what the game asks of them: every file
// loads through the movie library without a problem, every character action the game can play
// has its "action" clip with all part slots in every frame, the interface symbols have the
// children their screens look up, with the sizes of what the screens put into the placeholders
// (lists, frames, icons, still pictures), every part movie has every part the dressing asks for
// and every head, clothing and weapon record has its movie, a dressed figure stands on its
// action's origin, and docs/movies.md lists exactly the symbols.
#include "controller/character/CharacterDisplay.h"
#include "data/ActionData.h"
#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "mobile/view/PanelCore.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/io/ImageCodec.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "utils/DynamicAtlas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using plat::MovieContainer;
using plat::MovieNode;

namespace {

const fs::path kRoot = TESSAROC_SOURCE_DIR;
const fs::path kMovies = kRoot / "assets" / "swf";

// Slots of a character action, filled by the dressing from the head, clothing and weapon
// (and "back", which it empties).
const std::vector<std::string> kHeadParts = {"hair", "back_hair"};
const std::vector<std::string> kClothingParts = {
    "body",       "hip",    "l_foot", "l_hand",     "l_lowerarm", "l_lowerleg", "l_upperarm",
    "l_upperleg", "r_foot", "r_hand", "r_lowerarm", "r_lowerleg", "r_upperarm", "r_upperleg"};
const std::vector<std::string> kWeaponParts = {"l_weapon", "r_weapon"};

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> slots()
{
    std::vector<std::string> all = {"head", "back_hair", "back"};
    all.insert(all.end(), kClothingParts.begin(), kClothingParts.end());
    all.insert(all.end(), kWeaponParts.begin(), kWeaponParts.end());
    return all;
}

class MoviesTest : public ::testing::Test
{
protected:
    plat::ClassRegistry registry;
    // Movie path relative to assets/swf/ -> its symbols.
    std::map<std::string, std::vector<std::string>> symbolsByFile;

    void SetUp() override
    {
        for (const auto& entry : fs::recursive_directory_iterator(kMovies)) {
            if (entry.path().extension() != ".svg") {
                continue;
            }
            const std::string name = fs::relative(entry.path(), kMovies).generic_string();
            plat::MovieLoadResult result = plat::MovieLibrary::load(read(entry.path()), name, registry);
            EXPECT_TRUE(result.ok()) << name;
            for (const auto& error : result.errors) {
                ADD_FAILURE() << error;
            }
            symbolsByFile[name] = result.symbols;
        }
    }

    std::shared_ptr<MovieNode> create(const std::string& symbol)
    {
        return registry.create<MovieNode>(symbol);
    }

    // Fills the slots of an action clip as the game's dressing does, from gear numbers.
    void dress(MovieContainer& action, int head, int clothing, int weapon)
    {
        std::vector<std::pair<std::string, std::string>> parts = {
            {"head", std::to_string(head) + "_hair"}, {"back_hair", std::to_string(head) + "_back_hair"}};
        for (const auto& part : kClothingParts) {
            parts.emplace_back(part, std::to_string(clothing) + "_" + part);
        }
        for (const auto& part : kWeaponParts) {
            parts.emplace_back(part, std::to_string(weapon) + "_" + part);
        }
        action.getChildByName("back")->asContainer()->removeChildren();
        for (const auto& [slot, part] : parts) {
            auto* holder = action.getChildByName(slot)->asContainer();
            holder->removeChildren();
            holder->addChild(create(part));
        }
    }

    // Gear number of the head, clothing and weapon, dressed as the game's dressing does.
    struct Gear
    {
        int head = 10001, clothing = 10001, weapon = 10001;
    };

    // The starter's gear, and every piece with a part movie worn with the starter's others.
    std::vector<Gear> everyPiece() const
    {
        std::vector<Gear> dressings = {Gear{}};
        for (const auto& [file, symbols] : symbolsByFile) {
            std::smatch match;
            if (std::regex_match(file, match, std::regex(R"((head|clothing|weapon)/[a-z]+_(\d+)\.svg)"))) {
                Gear gear;
                (match[1] == "head"       ? gear.head
                 : match[1] == "clothing" ? gear.clothing
                                          : gear.weapon) = std::stoi(match[2]);
                dressings.push_back(gear);
            }
        }
        return dressings;
    }

    // The union of the slots' bounds of an action clip in its current frame: the figure, in the
    // coordinates of the action's origin (its feet).
    static plat::MovieRect figureBounds(MovieContainer& action)
    {
        plat::MovieRect figure;
        for (const auto& slot : slots()) {
            figure = figure.united(action.getChildByName(slot)->getBounds());
        }
        return figure;
    }

    // The box of a placeholder in the coordinates of its own origin.
    plat::MovieRect placeBox(const std::string& symbol, const std::string& place)
    {
        auto node = create(symbol)->asContainer()->getChildByName(place);
        if (node == nullptr) {
            ADD_FAILURE() << symbol << " lacks " << place;
            return {};
        }
        plat::MovieRect box = node->getBounds();
        box.x -= node->x();
        box.y -= node->y();
        return box;
    }

    // The "action" clip of a new instance of ActionBase.<name>, or null (with a failure).
    std::shared_ptr<MovieNode> actionOf(const std::string& name, std::shared_ptr<MovieNode>& symbol)
    {
        symbol = create("ActionBase." + name);
        auto* root = symbol->asContainer();
        if (root == nullptr || root->numChildren() != 1) {
            ADD_FAILURE() << "ActionBase." << name << " should hold exactly one child, its clip";
            return nullptr;
        }
        auto action = root->getChildByName("action");
        if (action == nullptr || action->kind() != MovieNode::Kind::Clip) {
            ADD_FAILURE() << "ActionBase." << name << " has no clip named action";
            return nullptr;
        }
        return action;
    }
};

TEST_F(MoviesTest, TheTenStartUpMoviesAreThere)
{
    for (const char* file : {"Village.svg", "UIMain.svg", "InventoryPanel.svg", "ProfilePanel.svg",
                             "ShopPanel.svg", "QuestPanel.svg", "FriendListPanel.svg", "PaymentPanel.svg",
                             "actionbase/ActionBase.svg", "EventPanel.svg"}) {
        EXPECT_TRUE(symbolsByFile.count(file)) << file;
    }
}

TEST_F(MoviesTest, EveryActionTheGamePlaysHasItsClipAndAllSlotsInEveryFrame)
{
    using vk::controller::character::CharacterDisplay;
    std::set<std::string> names = {CharacterDisplay::AB_STANDBY, CharacterDisplay::AB_RUN,
                                   CharacterDisplay::AB_CHARGE, CharacterDisplay::AB_STATIC_BONE};
    for (const auto& [action, row] : vk::data::ActionData::DATA()) {
        names.insert(action);
    }
    const auto skills = nlohmann::json::parse(read(kRoot / "server" / "data" / "skills.json"));
    for (const auto& skill : skills.at("skills")) {
        names.insert(skill.at("action").get<std::string>());
    }

    for (const auto& name : names) {
        std::shared_ptr<MovieNode> symbol;
        auto node = actionOf(name, symbol);
        if (!node) {
            continue;
        }
        auto& action = *node->asContainer();
        for (int frame = 1; frame <= action.totalFrames(); ++frame) {
            action.gotoAndStop(frame);
            for (const auto& slot : slots()) {
                auto child = action.getChildByName(slot);
                ASSERT_NE(child, nullptr) << name << " lacks slot " << slot;
                EXPECT_NE(child->asContainer(), nullptr) << name << ": slot " << slot << " must hold parts";
                EXPECT_TRUE(child->visible()) << name << ": slot " << slot << " hidden in frame " << frame;
            }
        }
    }
}

TEST_F(MoviesTest, InterfaceSymbolsHaveTheChildrenTheirScreensUse)
{
    enum Kind
    {
        Text,  // a text field the screen fills
        Drawn, // an image or button with a picture
        Place  // a placeholder: only its place counts
    };
    std::vector<std::tuple<std::string, std::string, Kind>> expected = {
        {"UIMain.StatusBar", "gold", Text},
        {"UIMain.StatusBar", "jade", Text},
        {"UIMain.StatusBar", "charname", Text},
        {"UIMain.StatusBar", "level", Text},
        {"UIMain.StatusBar", "stamina", Text},
        {"UIMain.StatusBar", "xp", Text},
        {"UIMain.StatusBar", "staminaBar", Drawn},
        {"UIMain.StatusBar", "xpBar", Drawn},
        {"UIMain.StatusBar", "posHead", Place},
        {"UIMain.StatusBar", "btnFullscreen", Drawn},
        {"UIMain.StatusBar", "btnStamina", Drawn},
        {"UIMain.StatusBar", "btnOption", Drawn},
        {"UIMain.StatusBar", "btnHelp", Drawn},
        {"UIMain.TargetIcon", "icon", Drawn},
        {"UIMain.Popup.MergeAccount", "posBackground", Place},
        {"UIMain.Popup.MergeAccount", "btnConfirm", Drawn},
        {"UIMain.Popup.MergeAccount", "btnCancel", Drawn},
        {"UIMain.Popup.MergeAccount", "btnHelp", Drawn},
    };
    for (const char* place : {"posBackground", "posHead"}) {
        expected.emplace_back("VazavUvode.BattleScene", place, Place);
    }
    for (const char* text : {"charname", "level", "hp", "cp"}) {
        expected.emplace_back("VazavUvode.BattleScene", text, Text);
    }
    for (const char* drawn :
         {"bg", "hpBar", "cpBar", "btnChat", "btnAuto", "btnQuit", "btnOption", "btnHelp"}) {
        expected.emplace_back("VazavUvode.BattleScene", drawn, Drawn);
    }
    for (const char* row : {"1", "2", "3"}) {
        for (const char* place : {"posIcon", "posHead"}) {
            expected.emplace_back("UIMain.Popup.MergeAccount", std::string(place) + row, Place);
        }
        for (const char* text : {"id", "charname", "level", "jade"}) {
            expected.emplace_back("UIMain.Popup.MergeAccount", std::string(text) + row, Text);
        }
    }
    // The character pages, the tama workshop, the guardians and the treasure shop: text fields,
    // drawn children (buttons and images), placeholders.
    struct Page
    {
        std::string symbol;
        std::vector<std::string> texts, drawn, places;
    };
    // The page tabs are the ones the panel base's tab bar looks up.
    const std::vector<std::string> tabs = vk::mobile::view::PanelCore::pageButtons();
    auto with = [](std::vector<std::string> names, const std::vector<std::string>& more) {
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    const std::vector<Page> pages = {
        {"InventoryPanel",
         {"title", "txtTotal"},
         with({"btnClose", "btnHelp"}, tabs),
         {"posBackground", "posList"}},
        {"InventoryPanel.TamaPanel",
         {"title"},
         {"btnClose", "btnHelp", "btnEmbedTama", "btnMerge", "btnExtract"},
         {"posBackground", "posList"}},
        {"InventoryPanel.TamaEmbed",
         {"itemname", "description"},
         {"btnClose"},
         {"posBackground", "posIcon", "posTama"}},
        {"TamaDetail",
         {"itemname", "description", "price"},
         {"btnTrade", "btnAction", "btnClose"},
         {"posBackground", "posIcon"}},
        {"GearDetail",
         {"itemname", "description", "price", "tamadesc", "upgradePrice"},
         {"btnUpgrade", "btnEquip", "btnClose"},
         {"posBackground", "posIcon", "posTama", "posMaterial", "posAttribute", "posUpgrade"}},
        {"SimpleDetailGear",
         {"itemname", "description", "price", "tamadesc"},
         {"btnTrade", "btnClose"},
         {"posBackground", "posIcon", "posTama", "posCurrency"}},
        {"SkillDetail",
         {"skillname", "description", "power", "cp", "cooldown", "distance", "powerinc", "cpinc",
          "cooldowninc", "distanceinc", "titlePower", "titleCP", "titleCooldown", "titleDistance", "price"},
         {"btnClose"},
         {"posBackground", "posIcon", "posMaterial", "posCurrency"}},
        {"GuardianDetail",
         {"title",   "titleHP", "titleCP", "titlePower", "titleAgility", "titleArmor",
          "title1",  "title2",  "title3",  "level",      "maxlevel",     "xp",
          "gnumber", "gname",   "desc",    "tfSkill1",   "tfSkill2",     "tfSkill3",
          "hp",      "cp",      "power",   "agility",    "armor"},
         {"btnClose"},
         {"posBackground", "posChar", "posIcon", "posStar", "posAttribute", "posSkill"}},
        {"GuardianPanel",
         {"title"},
         {"btnClose", "btnHelp", "btnActionFusion", "btnActionEvolve", "btnTabGallery"},
         {"posBackground", "posList"}},
        {"GuardianFusion",
         {"title", "titleLevel", "titleHP", "titleCP", "titlePower", "titleXP", "titleXPNext", "titleXPGain",
          "xp", "xpnext", "xpgain", "price", "level", "hp", "cp", "power"},
         {"btnAdd", "btnFusion", "btnClose"},
         {"posBackground", "posIcon", "posMaterial"}},
        {"GuardianEvolve",
         {"title", "titleLevel", "titleHP", "titleCP", "titlePower", "level", "hp", "cp", "power", "level2",
          "hp2", "cp2", "power2", "price"},
         {"btnEvolve", "btnClose"},
         {"posBackground", "posIcon", "posIcon2", "posMaterial"}},
        {"ProfilePanel",
         {"title"},
         with({"btnClose", "btnHelp", "imgarrowleft", "imgarrowright"}, tabs),
         {"posBackground", "posScroll"}},
        {"ProfileScroll",
         {"gearset", "charname", "level", "hp", "cp", "power", "agility", "critical", "armor", "charid",
          "titleHP", "titleCP", "titleCritical", "titlePower", "titleAgility", "titleArmor", "title1",
          "title2", "title3"},
         {},
         {"posChar", "posGear", "posSkill", "posGuardian", "posAttribute"}},
        {"PaymentPanel", {"txt"}, {"btnTreasure", "btnClose", "btnHelp"}, {"posBackground", "posList"}},
        {"PaymentItem", {}, {"bg"}, {}},
    };
    for (const Page& page : pages) {
        for (const auto& name : page.texts) {
            expected.emplace_back(page.symbol, name, Text);
        }
        for (const auto& name : page.drawn) {
            expected.emplace_back(page.symbol, name, Drawn);
        }
        for (const auto& name : page.places) {
            expected.emplace_back(page.symbol, name, Place);
        }
    }

    for (const auto& [symbolName, childName, kind] : expected) {
        auto symbol = create(symbolName);
        auto child = symbol->asContainer()->getChildByName(childName);
        ASSERT_NE(child, nullptr) << symbolName << " lacks " << childName;
        // Converted symbols are read one level deep, so the child must be a direct child.
        EXPECT_EQ(child->parent(), symbol.get()) << symbolName << "." << childName;
        if (kind == Text) {
            EXPECT_EQ(child->kind(), MovieNode::Kind::TextField) << symbolName << "." << childName;
        } else {
            EXPECT_NE(child->kind(), MovieNode::Kind::TextField) << symbolName << "." << childName;
            EXPECT_FALSE(child->getBounds().isEmpty()) << symbolName << "." << childName << " has no size";
        }
        if (kind == Drawn) {
            // The child's picture starts at its place, so the converted image lands where it was drawn.
            const plat::MovieRect bounds = child->getBounds();
            EXPECT_NEAR(bounds.x, child->x(), 2) << symbolName << "." << childName;
            EXPECT_NEAR(bounds.y, child->y(), 2) << symbolName << "." << childName;
        }
    }
}

TEST_F(MoviesTest, EveryPartMovieHasEveryPartAndEveryWornPieceHasItsMovie)
{
    // folder, the prefix of the item's swf name, the parts the dressing asks for
    const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> folders = {
        {"head", "head_", kHeadParts},
        {"clothing", "clothing_", kClothingParts},
        {"weapon", "wpn_", kWeaponParts}};
    int movies = 0;
    for (const auto& [folder, prefix, parts] : folders) {
        for (const auto& entry : fs::directory_iterator(kMovies / folder)) {
            const std::string stem = entry.path().stem().string();
            ASSERT_EQ(stem.rfind(prefix, 0), 0u) << entry.path();
            const std::string number = std::to_string(std::stoi(stem.substr(prefix.size())));
            const auto& symbols = symbolsByFile[folder + "/" + entry.path().filename().string()];
            for (const auto& part : parts) {
                EXPECT_NE(std::find(symbols.begin(), symbols.end(), number + "_" + part), symbols.end())
                    << entry.path() << " lacks " << number << "_" << part;
            }
            EXPECT_EQ(symbols.size(), parts.size()) << entry.path();
            ++movies;
        }
    }
    EXPECT_GE(movies, 3);

    // Every head, clothing and weapon record (so any piece a player can get), and every piece the
    // starter character, a player the server makes, an enemy or an NPC wears, has its movie, found
    // as the game finds it: by the swf name of the piece's item record, in the folder of its kind.
    const auto starter = nlohmann::json::parse(read(kRoot / "server" / "data" / "starter.json"));
    std::set<int> worn = {starter.at("head").get<int>(), starter.at("clothing").get<int>(),
                          starter.at("weapon").get<int>()};
    const auto bots = nlohmann::json::parse(read(kRoot / "server" / "data" / "bots.json"));
    for (const auto& bot : bots.at("bots")) {
        for (const auto& gear : bot.at("gear")) {
            worn.insert(gear.get<int>());
        }
    }
    for (const auto& [id, row] : vk::data::EnemyData::DATA()) {
        for (int gear : {row.head, row.clothing, row.weapon}) {
            if (gear != 0) {
                worn.insert(gear);
            }
        }
    }
    for (const auto& [id, row] : vk::data::NPCData::DATA()) {
        for (int gear : {row.head, row.clothing, row.weapon}) {
            if (gear != 0) {
                worn.insert(gear);
            }
        }
    }
    std::map<int, std::string> swf;
    const auto items = nlohmann::json::parse(read(kRoot / "server" / "data" / "items.json"));
    const std::map<int, std::string> folderOfType = {{13, "weapon"}, {14, "clothing"}, {15, "head"}};
    for (const auto& item : items.at("items")) {
        const int id = item.at("id").get<int>();
        if (item.contains("swf") && item.at("swf").is_string()) {
            swf[id] = item.at("swf").get<std::string>();
        }
        if (folderOfType.count(id / 100000)) {
            worn.insert(id);
        }
    }
    for (int gear : worn) {
        ASSERT_TRUE(swf.count(gear)) << "no item record for " << gear;
        const std::string file = folderOfType.at(gear / 100000) + "/" + swf[gear] + ".svg";
        EXPECT_TRUE(symbolsByFile.count(file)) << "no part movie " << file << " for gear " << gear;
    }
}

TEST_F(MoviesTest, EveryGearPieceKeepsTheDressedFigureStandingOnTheActionOrigin)
{
    const std::vector<Gear> dressings = everyPiece();
    ASSERT_GT(dressings.size(), 3u);

    for (const auto& gear : dressings) {
        const std::string worn = std::to_string(gear.head) + "/" + std::to_string(gear.clothing) + "/" +
                                 std::to_string(gear.weapon);
        for (const auto& symbolName : symbolsByFile["actionbase/ActionBase.svg"]) {
            std::shared_ptr<MovieNode> symbol;
            auto node = actionOf(symbolName.substr(std::string("ActionBase.").size()), symbol);
            ASSERT_NE(node, nullptr);
            auto& action = *node->asContainer();
            dress(action, gear.head, gear.clothing, gear.weapon);
            double lowest = -1e9;
            for (int frame = 1; frame <= action.totalFrames(); ++frame) {
                action.gotoAndStop(frame);
                const plat::MovieRect figure = figureBounds(action);
                // No part reaches through the floor: the game stands an action on the bottom of
                // its frames' common bounds, so the feet would float.
                EXPECT_LE(figure.bottom(), 3) << symbolName << " frame " << frame << " wearing " << worn;
                lowest = std::max(lowest, figure.bottom());
            }
            EXPECT_GE(lowest, -3) << symbolName << " never has its feet on the ground";
        }
    }
}

TEST_F(MoviesTest, DressedStandbyBakesIntoFramesOfOneSize)
{
    // As the character action does: the dressed action movie baked at scale 0.5, every frame of
    // its clip measured over all frames.
    std::shared_ptr<MovieNode> symbol;
    auto node = actionOf("Standby", symbol);
    ASSERT_NE(node, nullptr);
    dress(*node->asContainer(), 10001, 10001, 10001);
    vk::utils::DynamicAtlas baker;
    auto atlas = baker.fromClipContainer(*symbol->asContainer(), 0.5, 0, true, true);
    ASSERT_NE(atlas, nullptr);

    const auto frames = atlas->getTextures("action");
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(node->asContainer()->totalFrames()));
    for (const auto& frame : frames) {
        ASSERT_TRUE(frame->frame().has_value());
        EXPECT_EQ(frame->frame()->width, frames.front()->frame()->width);
        EXPECT_EQ(frame->frame()->height, frames.front()->frame()->height);
    }
    // A figure of about 230 points at half size: it fits a 100 x 90 field cell, head and all.
    EXPECT_GT(frames.front()->height(), 100);
    EXPECT_LT(frames.front()->height(), 135);
    EXPECT_LT(frames.front()->width(), 160);
}

TEST_F(MoviesTest, PlaceholdersHaveTheSizeOfWhatTheScreensPutIntoThem)
{
    // The frame textures that go into posBackground, by their size in the common set.
    std::map<std::string, std::pair<double, double>> textures;
    const std::regex subTexture(
        R"re(<SubTexture name="([^"]+)" x="\d+" y="\d+" width="(\d+)" height="(\d+)")re");
    for (const char* atlas : {"bg.xml", "common.xml", "icongroup.xml"}) {
        const std::string xml = read(kRoot / "assets" / "textures" / "common" / atlas);
        for (std::sregex_iterator it(xml.begin(), xml.end(), subTexture), end; it != end; ++it) {
            textures[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
        }
    }
    // symbol, placeholder, the common texture or the size of what goes into it
    std::vector<std::tuple<std::string, std::string, std::pair<double, double>>> expected = {
        {"InventoryPanel", "posList", {760, 470}},
        {"GuardianPanel", "posList", {760, 470}},
        {"PaymentPanel", "posList", {760, 470}},
        {"InventoryPanel.TamaPanel", "posList", {740, 455}},
        {"ProfilePanel", "posScroll", {754, 489}},
        {"GearDetail", "posTama", {340, 60}},
        {"GearDetail", "posMaterial", {340, 60}},
        {"SimpleDetailGear", "posTama", {340, 60}},
        {"SimpleDetailGear", "posCurrency", textures.at("icon_gold")},
        {"SkillDetail", "posCurrency", textures.at("icon_gold")},
        {"GearDetail", "posUpgrade", {83, 83}},
        {"GuardianEvolve", "posIcon2", {83, 83}},
    };
    for (const char* panel : {"InventoryPanel", "InventoryPanel.TamaPanel", "GuardianPanel", "GuardianDetail",
                              "ProfilePanel", "PaymentPanel"}) {
        expected.emplace_back(panel, "posBackground", textures.at("panelbg"));
    }
    for (const char* popup : {"InventoryPanel.TamaEmbed", "GearDetail", "SimpleDetailGear", "SkillDetail",
                              "GuardianFusion", "GuardianEvolve"}) {
        expected.emplace_back(popup, "posBackground", textures.at("popupbg"));
        expected.emplace_back(popup, "posIcon", std::pair{83.0, 83.0});
    }
    expected.emplace_back("TamaDetail", "posBackground", textures.at("confirm_box"));
    expected.emplace_back("TamaDetail", "posIcon", std::pair{83.0, 83.0});
    expected.emplace_back("GuardianDetail", "posIcon", std::pair{83.0, 83.0});

    for (const auto& [symbol, place, size] : expected) {
        const plat::MovieRect box = placeBox(symbol, place);
        EXPECT_NEAR(box.width, size.first, 1) << symbol << "." << place;
        EXPECT_NEAR(box.height, size.second, 1) << symbol << "." << place;
    }
    // The item page centres its detail by the layout's size, which is its box's.
    const plat::MovieRect detail = create("TamaDetail")->getBounds();
    EXPECT_NEAR(detail.width, textures.at("confirm_box").first, 1);
    EXPECT_NEAR(detail.height, textures.at("confirm_box").second, 1);
}

TEST_F(MoviesTest, StillPicturesStandInsideTheirPlaceholders)
{
    // posChar's origin is where the feet go: a still picture stands on its bottom centre.
    auto holds = [](const plat::MovieRect& box, const plat::MovieRect& figure) {
        return box.x <= figure.x + 2 && box.right() >= figure.right() - 2 && box.y <= figure.y + 2 &&
               box.bottom() >= figure.bottom() - 2;
    };
    // Every guardian's picture in the guardian profile popup.
    const plat::MovieRect guardianBox = placeBox("GuardianDetail", "posChar");
    const auto guardians = nlohmann::json::parse(read(kRoot / "server" / "data" / "guardians.json"));
    int pictures = 0;
    for (const auto& guardian : guardians.at("guardians")) {
        if (!guardian.contains("swf") || !guardian.at("swf").is_string()) {
            continue;
        }
        const std::string file = read(kRoot / "assets" / "textures" / "guardians" /
                                      guardian.at("swf").get<std::string>() / "StaticBone.png");
        const auto size =
            plat::ImageCodec::probeSize({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
        ASSERT_TRUE(size.has_value()) << guardian.at("id");
        const plat::MovieRect picture = {-size->width / 2.0, -static_cast<double>(size->height),
                                         static_cast<double>(size->width), static_cast<double>(size->height)};
        EXPECT_TRUE(holds(guardianBox, picture))
            << "guardian " << guardian.at("id") << " is " << size->width << " x " << size->height;
        ++pictures;
    }
    EXPECT_GT(pictures, 0);

    // Every dressed figure at scale 1 on the profile page.
    const plat::MovieRect figureBox = placeBox("ProfileScroll", "posChar");
    for (const Gear& gear : everyPiece()) {
        std::shared_ptr<MovieNode> symbol;
        auto node = actionOf("StaticBone", symbol);
        ASSERT_NE(node, nullptr);
        auto& action = *node->asContainer();
        dress(action, gear.head, gear.clothing, gear.weapon);
        action.gotoAndStop(1);
        const plat::MovieRect figure = figureBounds(action);
        EXPECT_TRUE(holds(figureBox, figure))
            << gear.head << "/" << gear.clothing << "/" << gear.weapon << " reaches " << figure.x << ", "
            << figure.y << " to " << figure.right() << ", " << figure.bottom();
    }
}

TEST_F(MoviesTest, EveryInterfaceSymbolBakesAPictureForEachDrawnChild)
{
    // As the converter bakes a symbol: scale 1, no margin, each clip over all its frames.
    int symbols = 0;
    for (const auto& [file, names] : symbolsByFile) {
        if (file.find('/') != std::string::npos) {
            continue; // the action and part movies are dressed, not converted
        }
        for (const auto& name : names) {
            auto symbol = create(name);
            vk::utils::DynamicAtlas baker;
            std::shared_ptr<plat::TextureAtlas> atlas;
            ASSERT_NO_THROW(atlas = baker.fromClipContainer(*symbol->asContainer(), 1, 0, true, true)) << name;
            ASSERT_NE(atlas, nullptr) << name;
            for (const auto& child : symbol->asContainer()->children()) {
                if (child->kind() == MovieNode::Kind::TextField || child->name().rfind("pos", 0) == 0) {
                    continue;
                }
                EXPECT_NE(atlas->getTexture(child->name() + "_00000"), nullptr) << name << "." << child->name();
            }
            ++symbols;
        }
    }
    EXPECT_GE(symbols, 18);
}

TEST_F(MoviesTest, DocsListExactlyTheSymbolsOfTheMovies)
{
    // Symbols are the backticked names in the first cell of every table whose header begins
    // with "Symbol".
    std::set<std::string> listed;
    std::istringstream docs(read(kRoot / "docs" / "movies.md"));
    bool inTable = false;
    const std::regex name("`([^`]+)`");
    for (std::string line; std::getline(docs, line);) {
        if (line.rfind("| Symbol", 0) == 0) {
            inTable = true;
            continue;
        }
        if (line.empty() || line[0] != '|') {
            inTable = false;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) {
            continue;
        }
        const std::string first = line.substr(1, line.find('|', 1) - 1);
        for (std::sregex_iterator it(first.begin(), first.end(), name), end; it != end; ++it) {
            listed.insert((*it)[1]);
        }
    }
    std::set<std::string> actual;
    for (const auto& [file, symbols] : symbolsByFile) {
        actual.insert(symbols.begin(), symbols.end());
    }
    EXPECT_EQ(listed, actual);
}

} // namespace
