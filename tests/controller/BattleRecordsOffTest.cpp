// The bench's battles run on fakes that keep no records: those battles must play exactly as on
// fakes that do, or the bench measures another battle than the tests pin.
#include "BattleTestSupport.h"

#include "utils/Logger.h"
#include "utils/NumberUtil.h"

#include <algorithm>
#include <random>

namespace battle_test {
namespace {

using vk::utils::Logger;
using vk::utils::NumberUtil;

// The bench's 3 v 6 auto battle of one seed, traced in full (log lines, view and screen calls,
// host reports, the units' end state).
std::vector<std::string> traceBattle(unsigned seed, const Timing& timing, bool records)
{
    // Each call starts from its own clock and a reset tutorial singleton, so nothing left over
    // from the previous trace can show up as a difference in the next.
    testing_support::TestClock clock;
    vk::controller::TutorialManager::getInstance().reset();
    BattleHarness harness(serverData());
    harness.context->recordsVersion = 1;
    Stage& stage = harness.stage;
    stage.timing = timing;
    stage.records = records;
    stage.logging = true;
    // The sink writes through a reference to the harness's stage, so the previous sink has to be
    // back in place before this function returns and the harness goes.
    const auto previousSink = Logger::setSink([&stage](const std::string& line) { stage.note(line); });
    const int previousLevel = Logger::logLevel();
    Logger::setLogLevel(Logger::LOG_VERBOSE);
    // The generator is seeded anew in each call, so both runs draw the same numbers as long as
    // they ask equally often and in the same order. One extra draw in either run shifts all the
    // later ones and shows up in the trace.
    std::mt19937 rng(seed);
    NumberUtil::LockGuard random([&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); });

    auto main = Player::create(std::make_shared<json>(
        json{{"id", 100000001}, {"name", "Hero"}, {"level", 20}, {"skill", {2100101, 2110101, 2100103}}}));
    main->init();
    harness.host->main = main;
    std::vector<std::shared_ptr<CharacterDisplay>> units{main};
    for (int ally : {20001, 20002}) {
        units.push_back(NPC::create(ally, json{{"level", 20}}));
        harness.battle().joinBattle(units.back(), BattleManager::TEAM_1);
    }
    for (int foe = 10002; foe < 10008; ++foe) {
        units.push_back(Enemy::create(foe, json{{"level", 15}}));
        harness.battle().joinBattle(units.back(), BattleManager::TEAM_2);
    }
    const auto outcome = harness.runAuto(100000);
    stage.note("ended " + std::to_string(outcome.ended) + " winner " + std::to_string(outcome.winner) +
               " frames " + std::to_string(outcome.frames) + " " + outcome.stall);
    for (const auto& unit : units) {
        stage.note("unit " + std::to_string(unit->id()) + " hp " + std::to_string(unit->hp()) + " cp " +
                   std::to_string(unit->cp()) + " cell " + std::to_string(unit->gridX) + "," +
                   std::to_string(unit->gridY) + " tick " + std::to_string(unit->battleTick()));
    }
    // One more frame runs while logging is still on, so what it brings also lands in the compared
    // trace.
    harness.frame();
    stage.logging = false;
    Logger::setLogLevel(previousLevel);
    Logger::setSink(previousSink);
    harness.host->main.reset();
    return stage.log;
}

TEST(BattleRecordsOffTest, BattlesPlayAsWithRecordsKept)
{
    // The delayed timing is tried beside the instant one: three seeds by two timings, each played
    // with and without records, make twelve battles.
    Timing slow;
    slow.move = 2;
    slow.effectEnd = 3;
    slow.cutIn = 2;
    for (const unsigned seed : {12345u, 7u, 2024u}) {
        for (const Timing& timing : {Timing::instant(), slow}) {
            const auto kept = traceBattle(seed, timing, true);
            const auto off = traceBattle(seed, timing, false);
            // Two empty or broken-off traces would also compare equal, so the trace must be long
            // and contain a battle that ended.
            ASSERT_GT(kept.size(), 100u);
            EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                                    [](const std::string& line) { return line.starts_with("ended 1"); }))
                << "seed " << seed << " plays to its end";
            // The sizes must match first, since the loop indexes both traces by the length of one.
            ASSERT_EQ(kept.size(), off.size()) << "seed " << seed;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                ASSERT_EQ(kept[i], off[i]) << "seed " << seed << " line " << i;
            }
        }
    }
}

} // namespace
} // namespace battle_test
