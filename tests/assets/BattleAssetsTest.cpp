// Checks the committed battle pictures and sounds against the shipped data, with the files and
// frame names the battle screen asks for: a skill effect for every skill (long enough for its
// hit frames), a swoosh for every action row, a cut-in for every skill type, a trap animation for
// every trap row, the figure atlases of every guardian, creature enemy and NPC folder, the
// battle scene's own files and the background of every battle the quests can show.
#include "controller/AssetCore.h"
#include "data/ActionData.h"
#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "data/TrapData.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = TESSAROC_SOURCE_DIR;
const fs::path kAssets = kRoot / "assets";

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json data(const char* file)
{
    return nlohmann::json::parse(read(kRoot / "server" / "data" / file));
}

// An atlas as the game loads it: its XML joined to the picture its imagePath names, beside it.
std::unique_ptr<plat::TextureAtlas> loadAtlas(const fs::path& xml)
{
    const std::string text = read(xml);
    const fs::path image = xml.parent_path() / plat::TextureAtlas::imagePathOf(text);
    return std::make_unique<plat::TextureAtlas>(plat::Texture::fromFile(image.string()), text);
}

// The frames an animation of the atlas plays: the textures whose names begin with prefix. They
// must all have one size (one frame box), so the animation anchored on its bottom centre stands
// still. Fails and gives nothing when the files do not load.
std::vector<std::shared_ptr<plat::Texture>> framesOf(const fs::path& xml, const std::string& prefix)
{
    if (!fs::exists(xml)) {
        ADD_FAILURE() << "missing " << xml;
        return {};
    }
    std::unique_ptr<plat::TextureAtlas> atlas;
    try {
        atlas = loadAtlas(xml);
    } catch (const std::exception& e) {
        ADD_FAILURE() << xml << ": " << e.what();
        return {};
    }
    auto frames = atlas->getTextures(prefix);
    EXPECT_FALSE(frames.empty()) << xml << " has no frame beginning with " << prefix;
    for (const auto& frame : frames) {
        EXPECT_EQ(frame->width(), frames.front()->width()) << xml;
        EXPECT_EQ(frame->height(), frames.front()->height()) << xml;
    }
    return frames;
}

std::vector<int> hitFrames(const std::string& hits)
{
    std::vector<int> out;
    std::istringstream list(hits);
    for (std::string entry; std::getline(list, entry, ',');) {
        out.push_back(std::stoi(entry));
    }
    return out;
}

} // namespace

TEST(BattleAssetsTest, EverySkillHasAnEffectLongEnoughForItsHitsAndItsSound)
{
    int count = 0;
    const auto skills = data("skills.json");
    for (const auto& skill : skills.at("skills")) {
        const std::string name = skill.at("swf").get<std::string>();
        SCOPED_TRACE("skill " + std::to_string(skill.at("id").get<int>()) + " effect " + name);
        const auto frames = framesOf(kAssets / "textures" / "effects" / (name + ".xml"), name);
        // A hit frame f is the frame of index f (held 0.15 s), so the effect needs more than f
        // frames, and it must still be on screen at the attack's effect frame.
        const auto hits = hitFrames(skill.at("hit").get<std::string>());
        ASSERT_FALSE(hits.empty());
        EXPECT_GT(static_cast<int>(frames.size()), *std::max_element(hits.begin(), hits.end()));
        EXPECT_GE(static_cast<int>(frames.size()), skill.at("frame").get<int>());
        EXPECT_TRUE(fs::exists(kAssets / "sounds" / "effects" / (name + ".mp3")));
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(BattleAssetsTest, EverySwooshCutInAndTrapHasItsAnimationAndSound)
{
    struct Row
    {
        std::string what, folder, name, picture; // picture: the page's extension the XML must name
        bool sound;
    };
    std::vector<Row> rows;
    for (const auto& [action, row] : vk::data::ActionData::DATA()) {
        rows.push_back({"swoosh of " + action, "actions", row.effect, ".atf", true});
    }
    // A skill's cut-in is "c" + its type, and c1 for any type outside 1 to 4.
    std::set<std::string> cutIns = {"c1"};
    const auto skills = data("skills.json");
    for (const auto& skill : skills.at("skills")) {
        const int type = skill.value("type", 0);
        cutIns.insert(type >= 1 && type <= 4 ? "c" + std::to_string(type) : "c1");
    }
    for (const auto& name : cutIns) {
        rows.push_back({"cut-in", "cutin", name, ".png", false});
    }
    for (const auto& [id, trap] : vk::data::TrapData::DATA()) {
        rows.push_back({"trap " + std::to_string(id), "traps", trap.swf, ".png", true});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what + " " + row.name);
        const fs::path xml = kAssets / "textures" / row.folder / (row.name + ".xml");
        const auto frames = framesOf(xml, row.name);
        EXPECT_GE(frames.size(), 2u);
        if (fs::exists(xml)) {
            EXPECT_EQ(plat::TextureAtlas::imagePathOf(read(xml)), row.name + row.picture);
        }
        if (row.folder == "cutin" && !frames.empty()) {
            // Placed at the field's top-left corner, a cut-in covers at most the 900 x 450 field.
            EXPECT_LE(frames.front()->width(), 900);
            EXPECT_LE(frames.front()->height(), 450);
        }
        EXPECT_EQ(fs::exists(kAssets / "sounds" / row.folder / (row.name + ".mp3")), row.sound);
    }
}

TEST(BattleAssetsTest, EveryFigureFolderHasItsStandbyAttackAndStill)
{
    std::set<std::string> folders = {"g0"};
    const auto guardians = data("guardians.json");
    for (const auto& guardian : guardians.at("guardians")) {
        if (guardian.contains("swf") && guardian.at("swf").is_string()) {
            folders.insert(guardian.at("swf").get<std::string>());
        }
    }
    for (const auto& [id, row] : vk::data::EnemyData::DATA()) {
        if (!row.texture.empty()) {
            folders.insert(row.texture);
        }
    }
    for (const auto& [id, row] : vk::data::NPCData::DATA()) {
        if (!row.texture.empty()) {
            folders.insert(row.texture);
        }
    }
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder);
        const fs::path dir = kAssets / "textures" / "guardians" / folder;
        const auto standby = framesOf(dir / "Standby.xml", "Standby");
        const auto attack = framesOf(dir / "Attack_1.xml", "Attack_1");
        EXPECT_GE(standby.size(), 2u);
        // Every skill's effect starts at its frame 5, so the attack lasts at least that long.
        EXPECT_GE(attack.size(), 5u);
        if (!standby.empty() && !attack.empty()) {
            // Both actions on one canvas, so the figure does not jump when its action changes.
            EXPECT_EQ(standby.front()->width(), attack.front()->width());
            EXPECT_EQ(standby.front()->height(), attack.front()->height());
        }
        EXPECT_NO_THROW(plat::Texture::fromFile((dir / "StaticBone.png").string()));
    }
}

TEST(BattleAssetsTest, TheBattleSceneAndEveryQuestBackgroundHaveTheirFiles)
{
    // The asset service is a singleton: drop it however the test ends.
    struct Release
    {
        ~Release() { vk::controller::AssetCore::destroyInstance(); }
    } release;
    auto& core = vk::controller::AssetCore::i();
    const auto battle = core.sceneFiles("BattleScene");
    ASSERT_TRUE(battle.has_value());
    for (const auto& file : *battle) {
        EXPECT_TRUE(fs::exists(kAssets.parent_path() / file)) << file;
    }
    EXPECT_FALSE(framesOf(kAssets / "textures" / "battle" / "activechar.xml", "activechar").empty());
    EXPECT_FALSE(framesOf(kAssets / "textures" / "battle" / "flash.xml", "flash").empty());

    // Every background a quest battle names, the one shown without a quest, and the arena's.
    std::set<int> backgrounds = {1, 9};
    const auto flows = data("flows.json");
    for (const auto& [id, flow] : flows.at("flows").items()) {
        for (const auto& step : flow.at("steps")) {
            if (step.contains("bg")) {
                backgrounds.insert(step.at("bg").get<int>());
            }
        }
    }
    for (int n : backgrounds) {
        SCOPED_TRACE("background " + std::to_string(n));
        core.battleBg = [n] { return n; };
        // The result scenes show the battle's background and play their sounds; their atlas is
        // the result screen's own.
        for (const char* scene : {"QuestResult", "ArenaResult"}) {
            const auto files = core.sceneFiles(scene);
            ASSERT_TRUE(files.has_value()) << scene;
            for (const auto& file : *files) {
                if (file.ends_with(".jpg") || file.ends_with(".mp3")) {
                    EXPECT_TRUE(fs::exists(kAssets.parent_path() / file)) << file;
                }
            }
        }
        const auto picture = plat::Texture::fromFile((kAssets / "textures" / "battle").string() + "/bg" +
                                                     std::to_string(n) + ".jpg");
        EXPECT_EQ(picture->width(), 960);
        EXPECT_EQ(picture->height(), 640);
    }
}
