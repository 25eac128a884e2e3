// Pins what the battle engine does: a few hundred seeded battles of every kind the game plays
// (quest fights with allies, guardians and traps, the flows' own battles with their skill rules,
// arena fights of geared players, bosses, and player turns given at random) are each traced in
// full (every log line, every call on the views and the screen, every report to the host, the
// units' state at the end) and the trace's digest is compared with the table recorded before.
// A change that alters any battle by one line shows as a changed digest.
//
// BATTLE_DIGEST_RECORD=<file> writes the table anew (only when a change of behaviour is meant);
// BATTLE_DIGEST_DUMP=<folder> writes each battle's trace there, to diff two builds;
// BATTLE_DIGEST_SEED=<n> plays that seed alone.
#include "BattleTestSupport.h"

#include "controller/LanguageManager.h"
#include "controller/character/Guardian.h"
#include "data/AssetData.h"
#include "data/EffectData.h"
#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "data/TrapData.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace battle_test {
namespace {

using vk::controller::character::Guardian;
using vk::utils::Logger;
using vk::utils::NumberUtil;

constexpr int SEEDS = 400;
constexpr int SHARDS = 8;
constexpr int FRAME_BUDGET = 100000;

std::string digestTable()
{
    return std::string(TESSAROC_TEST_FIXTURES) + "/battle/digests.txt";
}

// FNV-1a over the trace, line by line.
std::uint64_t digestOf(const std::vector<std::string>& lines)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& line : lines) {
        for (const char c : line) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        hash = (hash ^ '\n') * 1099511628211ull;
    }
    return hash;
}

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

json readJson(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("BattleDigestTest :: cannot open >> " + path);
    }
    return json::parse(in);
}

// What the seeded battles draw from: the game's skills, gear, tama and guardians, and the
// enemy and trap spawns of the quest flows.
struct Pools
{
    std::vector<int> skills;
    std::vector<int> weapons;
    std::vector<int> clothing;
    std::vector<int> heads;
    std::vector<int> tama;
    std::vector<int> guardians;
    std::vector<json> enemySpawns;
    std::vector<json> trapSpawns;
    std::vector<json> npcSpawns;

    static const Pools& get()
    {
        static const Pools pools = build();
        return pools;
    }

private:
    static Pools build()
    {
        Pools p;
        const json skills = readJson(serverData() + "/skills.json");
        const json items = readJson(serverData() + "/items.json");
        const json guardians = readJson(serverData() + "/guardians.json");
        const json flows = readJson(serverData() + "/flows.json");
        for (const json& skill : skills.at("skills")) {
            const int id = skill.at("id").get<int>();
            if (id != BattleManager::CHARGE_SKILL) {
                p.skills.push_back(id);
            }
        }
        for (const json& item : items.at("items")) {
            const int id = item.at("id").get<int>();
            switch (id / 100000) {
            case 13:
                p.weapons.push_back(id);
                break;
            case 14:
                p.clothing.push_back(id);
                break;
            case 15:
                p.heads.push_back(id);
                break;
            case 17:
                p.tama.push_back(id);
                break;
            default:
                break;
            }
        }
        for (const json& guardian : guardians.at("guardians")) {
            p.guardians.push_back(guardian.at("id").get<int>());
        }
        for (const auto& [name, flow] : flows.at("flows").items()) {
            for (const json& step : flow.at("steps")) {
                for (const json& spawn : step.value("enemies", json::array())) {
                    if (spawn.contains("id")) {
                        p.enemySpawns.push_back(spawn);
                    }
                }
                for (const json& spawn : step.value("map", json::array())) {
                    if (spawn.contains("id")) {
                        p.trapSpawns.push_back(spawn);
                    }
                }
                for (const json& spawn : step.value("npc", json::array())) {
                    if (spawn.contains("id")) {
                        p.npcSpawns.push_back(spawn);
                    }
                }
            }
        }
        return p;
    }
};

// One seeded battle: its set-up drawn from the seed, played to its end on a fresh harness.
class SeededBattle
{
public:
    enum Kind
    {
        QUEST,
        FLOW,
        ARENA,
        BOSS,
        PLAYER_INPUT,
        KINDS
    };

    explicit SeededBattle(int seed) : _seed(seed), _rng(static_cast<unsigned>(seed) * 2654435761u + 97u) {}

    // The battle's whole trace.
    std::vector<std::string> play()
    {
        BattleHarness harness(serverData());
        harness.context->load(serverData() + "/guardians.json", "guardians");
        // No battle here changes a record: typed records are kept as the game keeps them.
        harness.context->recordsVersion = 1;
        Stage& stage = harness.stage;
        stage.logging = true;
        const auto previousSink = Logger::setSink([&stage](const std::string& line) { stage.note(line); });
        const int previousLevel = Logger::logLevel();
        Logger::setLogLevel(Logger::LOG_VERBOSE);
        NumberUtil::LockGuard random(
            [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(_rng); });

        const Kind kind = static_cast<Kind>(_seed % KINDS);
        stage.note("seed " + std::to_string(_seed) + " kind " + std::to_string(kind));
        pickTiming(stage);
        FakeHost& host = *harness.host;
        host.jadeValue = uniform(0, 2) * 10;
        if (uniform(0, 3) == 0) {
            host.items[BattleManager::RESURRECTION_STONE] = uniform(1, 2);
        }
        host.autoAnswer = uniform(0, 3) != 0;

        std::vector<std::shared_ptr<CharacterDisplay>> units;
        switch (kind) {
        case QUEST:
            setUpQuest(host, units);
            break;
        case FLOW:
            setUpFlow(host, units);
            break;
        case ARENA:
            setUpArena(host, units);
            break;
        case BOSS:
            setUpBoss(host, units);
            break;
        default:
            setUpQuest(host, units);
            break;
        }

        BattleHarness::Outcome outcome;
        if (kind == PLAYER_INPUT) {
            outcome = playByHand(harness);
        } else {
            outcome = harness.runAuto(FRAME_BUDGET);
        }
        stage.note("ended " + std::to_string(outcome.ended) + " winner " + std::to_string(outcome.winner) +
                   " frames " + std::to_string(outcome.frames) + " " + outcome.stall);
        for (const auto& unit : units) {
            stage.note("unit " + std::to_string(unit->id()) + " side " + std::to_string(unit->side) + " hp " +
                       std::to_string(unit->hp()) + "/" + std::to_string(unit->hpMax()) + " cp " +
                       std::to_string(unit->cp()) + "/" + std::to_string(unit->cpMax()) + " power " +
                       std::to_string(unit->power()) + " agility " + std::to_string(unit->agility()) +
                       " armor " + std::to_string(unit->armor()) + " dead " + std::to_string(unit->isDead) +
                       " cell " + std::to_string(unit->gridX) + "," + std::to_string(unit->gridY) + " tick " +
                       std::to_string(unit->battleTick()) + " effects " +
                       std::to_string(unit->getBattleEffect().size()));
        }
        harness.frame();
        stage.logging = false;
        Logger::setLogLevel(previousLevel);
        Logger::setSink(previousSink);
        host.main.reset();
        return stage.log;
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    template <class T> const T& pick(const std::vector<T>& from)
    {
        return from[static_cast<std::size_t>(uniform(0, static_cast<int>(from.size()) - 1))];
    }

    void pickTiming(Stage& stage)
    {
        switch (uniform(0, 3)) {
        case 0:
            stage.timing = Timing::instant();
            break;
        case 1:
            stage.timing = Timing{};
            break;
        case 2: {
            // As a screen plays them: the hit frames before the effects end, the effects before
            // the action ends.
            Timing timing;
            timing.move = uniform(0, 3);
            timing.hit = uniform(0, 2);
            timing.effectEnd = timing.hit + uniform(0, 2);
            timing.actionEnd = timing.effectEnd + uniform(0, 2);
            timing.flicker = uniform(0, 3);
            timing.death = uniform(0, 3);
            timing.cutIn = uniform(0, 3);
            timing.trap = uniform(0, 3);
            stage.timing = timing;
            break;
        }
        default:
            stage.timing = Timing::instant();
            stage.synchronous = true;
            break;
        }
    }

    // A worn piece of a pool with up to three sockets; the gear that gives a bonus for the
    // team's attributes comes often, so that bonus is played.
    json gear(const std::vector<int>& pool, int bonusPiece, const std::string& u)
    {
        json piece{{"id", uniform(0, 2) == 0 ? bonusPiece : pick(pool)}, {"u", u}};
        json sockets = json::array();
        for (int k = uniform(0, 3); k > 0; --k) {
            sockets.push_back(uniform(0, 3) == 0 ? 0 : pick(Pools::get().tama));
        }
        piece["tama"] = sockets;
        return piece;
    }

    // A player character's record: level, skills (the basic throw first, as every player has,
    // so an auto turn attacks whenever a foe is in reach), worn gear and owned guardians.
    json playerRecord(int id, const std::string& name, int guardians)
    {
        const Pools& pools = Pools::get();
        json skills = json::array({2100101});
        for (int k = uniform(1, 5); k > 0; --k) {
            skills.push_back(pick(pools.skills));
        }
        json record{{"id", id}, {"name", name}, {"level", uniform(1, 40)}, {"skill", skills}};
        if (uniform(0, 4) != 0) {
            record["weapon"] = gear(pools.weapons, 1310002, "w" + std::to_string(id));
            record["clothing"] = gear(pools.clothing, 1410002, "c" + std::to_string(id));
            record["head"] = gear(pools.heads, pools.heads.front(), "h" + std::to_string(id));
        }
        json inv = json::array();
        json equipped = json::array();
        for (int k = 0; k < guardians; ++k) {
            const std::string u = "g" + std::to_string(id) + "_" + std::to_string(k);
            inv.push_back({{"id", pick(pools.guardians)}, {"u", u}, {"level", uniform(1, 30)}, {"xp", 0}});
            equipped.push_back({{"id", inv.back()["id"]}, {"u", u}});
        }
        record["inv"] = inv;
        record["guardian"] = equipped;
        return record;
    }

    std::shared_ptr<Player> makeMain(FakeHost& host, std::vector<std::shared_ptr<CharacterDisplay>>& units)
    {
        auto main = Player::create(std::make_shared<json>(playerRecord(100000001, "Hero", uniform(0, 3))));
        main->init();
        host.main = main;
        units.push_back(main);
        return main;
    }

    // The main character's guardians join its side, as a quest takes them along.
    void joinGuardians(const Player& owner, int side, std::vector<std::shared_ptr<CharacterDisplay>>& units)
    {
        int place = 0;
        for (const json& item : owner.guardian()) {
            if (auto guardian = Guardian::create(item.at("id").get<int>(), item)) {
                if (side == BattleManager::TEAM_1) {
                    BattleManager::i().joinBattle(guardian, side, 0, 2 * place++);
                } else {
                    BattleManager::i().joinBattle(guardian, side);
                }
                units.push_back(guardian);
            }
        }
    }

    void joinEnemy(int id, json spawn, std::vector<std::shared_ptr<CharacterDisplay>>& units)
    {
        const int x = spawn.value("x", BattleManager::RANDOM_CELL);
        const int y = spawn.value("y", BattleManager::RANDOM_CELL);
        if (auto foe = Enemy::create(id, spawn)) {
            BattleManager::i().joinBattle(foe, BattleManager::TEAM_2, x, y);
            units.push_back(foe);
        }
    }

    void joinAllies(int most, std::vector<std::shared_ptr<CharacterDisplay>>& units)
    {
        for (int k = uniform(0, most); k > 0; --k) {
            if (auto ally = NPC::create(uniform(vk::data::NPCData::FIRST_ID, vk::data::NPCData::LAST_ID),
                                        json{{"level", uniform(1, 40)}})) {
                BattleManager::i().joinBattle(ally, BattleManager::TEAM_1);
                units.push_back(ally);
            }
        }
    }

    void joinTraps(int most)
    {
        for (int k = uniform(0, most); k > 0; --k) {
            // Not the healing spring: a unit parked on it outheals a foe's 1-HP hits for ever.
            const int trap = uniform(vk::data::TrapData::FIRST_ID, vk::data::TrapData::LAST_ID);
            if (trap != 30004) {
                BattleManager::i().joinTrap(Trap::create(trap, json{{"level", uniform(1, 40)}}));
            }
        }
    }

    void setUpQuest(FakeHost& host, std::vector<std::shared_ptr<CharacterDisplay>>& units)
    {
        auto main = makeMain(host, units);
        joinGuardians(*main, BattleManager::TEAM_1, units);
        joinAllies(2, units);
        for (int k = uniform(1, 6); k > 0; --k) {
            joinEnemy(uniform(vk::data::EnemyData::FIRST_ID, vk::data::EnemyData::LAST_ID),
                      json{{"level", uniform(1, 40)}}, units);
        }
        joinTraps(3);
    }

    void setUpFlow(FakeHost& host, std::vector<std::shared_ptr<CharacterDisplay>>& units)
    {
        const Pools& pools = Pools::get();
        auto main = makeMain(host, units);
        joinGuardians(*main, BattleManager::TEAM_1, units);
        for (int k = uniform(0, 1); k > 0; --k) {
            const json& spawn = pick(pools.npcSpawns);
            if (auto ally = NPC::create(spawn.at("id").get<int>(), spawn)) {
                BattleManager::i().joinBattle(ally, BattleManager::TEAM_1, spawn.value("x", 0),
                                              spawn.value("y", 0));
                units.push_back(ally);
            }
        }
        for (int k = uniform(1, 4); k > 0; --k) {
            json spawn = pick(pools.enemySpawns);
            spawn.erase("x");
            spawn.erase("y");
            joinEnemy(spawn.at("id").get<int>(), spawn, units);
        }
        for (int k = uniform(0, 2); k > 0; --k) {
            const json& spawn = pick(pools.trapSpawns);
            if (spawn.at("id").get<int>() != 30004) {
                BattleManager::i().joinTrap(Trap::create(spawn.at("id").get<int>(), spawn));
            }
        }
    }

    void setUpArena(FakeHost& host, std::vector<std::shared_ptr<CharacterDisplay>>& units)
    {
        auto main = makeMain(host, units);
        joinGuardians(*main, BattleManager::TEAM_1, units);
        for (int k = uniform(0, 1); k > 0; --k) {
            auto helper = Player::create(std::make_shared<json>(playerRecord(100000500, "Helper", 0)));
            helper->init();
            BattleManager::i().joinBattle(helper, BattleManager::TEAM_1, 1, 1);
            units.push_back(helper);
        }
        auto rival = Player::create(std::make_shared<json>(playerRecord(100000700, "Rival", uniform(0, 3))));
        rival->init();
        BattleManager::i().joinBattle(rival, BattleManager::TEAM_2);
        units.push_back(rival);
        joinGuardians(*rival, BattleManager::TEAM_2, units);
    }

    void setUpBoss(FakeHost& host, std::vector<std::shared_ptr<CharacterDisplay>>& units)
    {
        static const std::vector<int> bosses = {10044, 10045, 10046, 10047, 10048, 10066, 10085};
        auto main = makeMain(host, units);
        joinGuardians(*main, BattleManager::TEAM_1, units);
        joinAllies(2, units);
        joinEnemy(pick(bosses), json{{"level", uniform(5, 30)}, {"type", 2}}, units);
        for (int k = uniform(0, 2); k > 0; --k) {
            joinEnemy(uniform(vk::data::EnemyData::FIRST_ID, vk::data::EnemyData::LAST_ID),
                      json{{"level", uniform(1, 20)}}, units);
        }
        joinTraps(2);
    }

    // The player's turns taken from random taps (a skill, a cell, a pass or, rarely, the quit
    // button) for a while, then auto mode to the end.
    BattleHarness::Outcome playByHand(BattleHarness& harness)
    {
        BattleManager& battle = BattleManager::i();
        battle.autoMode = false;
        battle.start();
        for (int input = 0; input < 40 && battle.running(); ++input) {
            if (!harness.pumpUntil([&] { return harness.waitingForPlayer() || !battle.running(); }, 2000)) {
                break;
            }
            if (!battle.running()) {
                break;
            }
            CharacterDisplay* attacker = battle.attacker();
            const int choice = uniform(0, 19);
            if (choice == 0 && uniform(0, 9) == 0) {
                battle.quit();
            } else if (choice < 3) {
                attacker->aiPass();
            } else if (choice < 12) {
                const std::vector<int> skills = attacker->skill();
                if (!skills.empty()) {
                    battle.selectSkill(pick(skills));
                }
                battle.clickGrid(uniform(0, 8), uniform(0, 4));
            } else {
                battle.clickGrid(uniform(0, 8), uniform(0, 4));
            }
            harness.frame();
        }
        // A turn left waiting for the player is given up; auto mode plays the ones after it.
        const bool waiting = harness.waitingForPlayer();
        battle.autoMode = true;
        if (waiting) {
            battle.attacker()->aiPass();
        }
        return harness.finish(FRAME_BUDGET);
    }

    int _seed;
    std::mt19937 _rng;
};

std::map<int, std::string> readTable()
{
    std::map<int, std::string> table;
    std::ifstream in(digestTable());
    int seed = 0;
    std::string digest;
    while (in >> seed >> digest) {
        table[seed] = digest;
    }
    return table;
}

class BattleDigestTest : public ::testing::TestWithParam<int>
{
public:
    // No language and the tables as packaged, as the digests were recorded: a test that loaded a
    // language file before renames the enemies and the effects, and the traces carry the names.
    BattleDigestTest()
    {
        vk::controller::TutorialManager::getInstance().reset();
        vk::controller::LanguageManager::getInstance().reset();
        vk::data::EffectData::reset();
        vk::data::EnemyData::reset();
        vk::data::AssetData::resetAttributeData();
    }
    ~BattleDigestTest() override { vk::controller::TutorialManager::getInstance().reset(); }

    testing_support::TestClock clock;
};

TEST_P(BattleDigestTest, SeededBattlesPlayAsRecorded)
{
    const char* record = std::getenv("BATTLE_DIGEST_RECORD");
    const char* dump = std::getenv("BATTLE_DIGEST_DUMP");
    const char* only = std::getenv("BATTLE_DIGEST_SEED");
    const std::map<int, std::string> table = readTable();
    std::ostringstream recorded;
    std::vector<std::string> changed;
    for (int seed = GetParam(); seed < SEEDS; seed += SHARDS) {
        if (only != nullptr && std::atoi(only) != seed) {
            continue;
        }
        const std::vector<std::string> trace = SeededBattle(seed).play();
        const std::string digest = hex(digestOf(trace));
        recorded << seed << ' ' << digest << '\n';
        if (dump != nullptr) {
            std::ofstream out(std::string(dump) + "/" + std::to_string(seed) + ".txt");
            for (const std::string& line : trace) {
                out << line << '\n';
            }
        }
        const auto it = table.find(seed);
        if (record == nullptr && (it == table.end() || it->second != digest)) {
            changed.push_back(std::to_string(seed));
        }
    }
    if (record != nullptr) {
        // Each shard appends its own seeds; the table is read back sorted by seed.
        std::ofstream(record, std::ios::app) << recorded.str();
        return;
    }
    std::string list;
    for (const std::string& seed : changed) {
        list += (list.empty() ? "" : ", ") + seed;
    }
    EXPECT_TRUE(changed.empty()) << changed.size() << " battles no longer play as recorded; seeds " << list;
}

INSTANTIATE_TEST_SUITE_P(Shards, BattleDigestTest, ::testing::Range(0, SHARDS));

} // namespace
} // namespace battle_test
