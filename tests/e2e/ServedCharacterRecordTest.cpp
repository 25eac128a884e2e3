// A character record the local server serves, read through the signed-in character the real login
// builds: every number the game shows from it (level, experience, stamina, base stats, balances,
// bag, worn gear, skills, guardians, sets, tasks) matches the server's own stored record, at the
// sign-in and again after changes both sides apply.
#include "ServedNetFixture.h"

#include "controller/EventManager.h"
#include "controller/character/CharacterMain.h"
#include "data/Formula.h"
#include "server/ServerState.h"

#include "Character.h"
#include "LevelCurves.h"

#include <fstream>
#include <set>
#include <sstream>

using namespace net_test;
using testing_support::LocalServer;
using vk::controller::Account;
using vk::controller::NetManager;
using vk::controller::character::CharacterMain;

namespace {

json fixture(const std::string& name)
{
    std::ifstream in(std::string(TESSAROC_TEST_FIXTURES) + "/character/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

std::string key(const json& item)
{
    return std::to_string(item.value("id", 0)) + "-" + item.value("u", "");
}

class ServedCharacterRecordTest : public ServedNetFixture
{
protected:
    LocalServer::Player player = server.newPlayer("Renka");
    int completes = 0;

    void SetUp() override
    {
        ServedNetFixture::SetUp();
        // The server keeps the fixture as this player's character.
        json record = fixture("character_record.json");
        record["id"] = player.id;
        server::Database db(stateFile());
        db.prepare("UPDATE characters SET record = :record WHERE account_id = :id")
            .bind(":record", record.dump())
            .bind(":id", player.id)
            .run();

        // The game's own seams, as the entry installs them, over the stored account.
        hub->connectNet();
        net().setStorage(storage);
        storage->stored = FakeStorage::Account{static_cast<int>(player.id), player.secret, 0, {}};
        connectToServer();
        net().addEventListener(NetManager::COMPLETE, [this](plat::Event&) { ++completes; });
        signIn();
    }

    void signIn()
    {
        const int before = completes;
        // A sign-in again is a fresh start of the game, whose timers the stop took off: a stamina
        // sync of the session before must not go out under the token this login replaces.
        if (vk::controller::EventManager::exists()) {
            vk::controller::EventManager::getInstance().stopAllTimers();
        }
        net().login();
        ASSERT_TRUE(pump([&] { return completes > before || !view->messages.empty(); })) << log.text();
        ASSERT_TRUE(view->messages.empty()) << view->texts().front();
        ASSERT_NE(hub->mainChar, nullptr);
        ASSERT_TRUE(settle());
    }

    std::string stateFile() const { return (server.dir().path() / "state" / "server.db").string(); }
    // The character record and jade as the server has stored them.
    json stored() const
    {
        server::Database db(stateFile());
        auto stmt = db.prepare("SELECT c.record, a.jade FROM characters c JOIN accounts a ON a.id = "
                               "c.account_id WHERE c.account_id = :id");
        stmt.bind(":id", player.id);
        EXPECT_TRUE(stmt.step());
        json record = json::parse(stmt.columnText(0));
        record["jade"] = stmt.columnInt(1);
        return record;
    }

    // Every number of the signed-in character against the server's record.
    void expectSameNumbers(const std::string& when)
    {
        SCOPED_TRACE(when);
        CharacterMain& c = *hub->mainChar;
        const json s = stored();
        // The base stats are rewritten from the level at each read: read them before comparing.
        const int hp = (c.hpMax(), c.record()["hp"].get<int>());
        const int cp = (c.cpMax(), c.record()["cp"].get<int>());
        const int power = (c.power(), c.record()["power"].get<int>());
        const int agility = (c.agility(), c.record()["agility"].get<int>());
        const struct
        {
            const char* name;
            long long game;
            long long server;
        } numbers[] = {
            {"level", c.level(), s["level"]},
            {"xp", c.xp(), s["xp"]},
            {"cur_stamina", c.cur_stamina(), s["cur_stamina"]},
            {"next_stamina", c.next_stamina(), s["next_stamina"]},
            {"max_stamina", c.max_stamina(), s["max_stamina"]},
            {"hp", hp, s["hp"]},
            {"cp", cp, s["cp"]},
            {"power", power, s["power"]},
            {"agility", agility, s["agility"]},
            {"gold", Account::getInstance().gold(), s["gold"]},
            {"jade", Account::getInstance().jade(), s["jade"]},
            {"pal", c.pal(), s["pal"]},
            {"inv_size", c.inv_size(), s["inv_size"]},
            {"curEquipSet", c.curEquipSet(), s["curEquipSet"]},
            {"gift", c.gift(), s["gift"]},
            {"referral", c.referral(), s["referral"]},
        };
        for (const auto& n : numbers) {
            EXPECT_EQ(n.game, n.server) << n.name;
        }

        std::set<int> ids;
        for (const json& item : s["inv"]) {
            ids.insert(item["id"].get<int>());
            EXPECT_NE(c.getInv(item["id"], item["u"]), nullptr) << "owned " << key(item);
        }
        for (int id : ids) {
            int count = 0;
            for (const json& item : s["inv"]) {
                count += item["id"] == id ? 1 : 0;
            }
            EXPECT_EQ(c.countItem(id), count) << "count of " << id;
        }
        EXPECT_EQ(c.record()["inv"].size(), s["inv"].size());

        for (const char* slot : {"weapon", "clothing", "head"}) {
            EXPECT_TRUE(c.isEquipped(s[slot]["id"], s[slot]["u"])) << slot << " " << key(s[slot]);
        }
        EXPECT_EQ(c.skill(), s["skill"].get<std::vector<int>>());
        EXPECT_EQ(c.inv_skill(), s["inv_skill"].get<std::vector<int>>());
        std::vector<std::string> guardians;
        for (const json& g : c.guardian()) {
            guardians.push_back(key(g));
        }
        std::vector<std::string> serverGuardians;
        for (const json& g : s["guardian"]) {
            serverGuardians.push_back(key(g));
        }
        EXPECT_EQ(guardians, serverGuardians);
        const int set = c.curEquipSet();
        for (const char* field : {"weapon", "clothing", "head", "skill", "guardian"}) {
            EXPECT_EQ(c.equipSets()[set][field], s["equipSets"][set][field]) << "worn set " << field;
        }
        EXPECT_EQ(c.quests(), s["completed"]);
        EXPECT_EQ(c.tasks(), s["tasks"]);
    }
};

} // namespace

TEST_F(ServedCharacterRecordTest, TheSignedInCharacterShowsTheServersNumbers)
{
    EXPECT_EQ(hub->mainChar->level(), 12) << "the fixture's character";
    expectSameNumbers("at the sign-in");
}

TEST_F(ServedCharacterRecordTest, ChangesBothSidesApplyKeepTheNumbersTogether)
{
    CharacterMain& c = *hub->mainChar;
    // Another set worn: its gear, skills and guardians on both sides.
    c.useEquipSet(0);
    // Five more bag slots for jade.
    net().upgradeInvSize();
    ASSERT_TRUE(settle());
    expectSameNumbers("after wearing set 0 and a bag upgrade");
    EXPECT_TRUE(c.isEquipped(1310021, "w2"));
    EXPECT_TRUE(c.guardian().empty());
    EXPECT_EQ(c.inv_size(), 45);

    // The next sign-in reads back what both sides hold.
    signIn();
    expectSameNumbers("after the next sign-in");
}

// The game and the server derive the same numbers from a level and an XP total, at every level
// the server keeps (it stops at its cap of 100, far beyond any total a player earns).
TEST(ServedCharacterRulesTest, LevelsBaseStatsAndExperienceAgreeAtEveryLevel)
{
    for (int level = 1; level <= server::LevelCurves::MAX_LEVEL; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(vk::data::Formula::levelToXp(level), server::LevelCurves::levelToXp(level));

        server::Character kept(1, json{{"level", level}}, json::object(), 0, 1, nullptr, 0);
        const json s = kept.ownRecord(LocalServer::START_TIME);
        CharacterMain c(1, std::make_shared<json>(json{{"level", level}}));
        c.hpMax();
        c.cpMax();
        c.power();
        c.agility();
        for (const char* base : {"hp", "cp", "power", "agility"}) {
            EXPECT_EQ(c.record()[base], s[base]) << base;
        }

        // A gain landing on the next threshold, and one point past it.
        for (const std::int64_t gain :
             {server::LevelCurves::levelToXp(level + 1), server::LevelCurves::levelToXp(level + 1) + 1}) {
            if (level == server::LevelCurves::MAX_LEVEL) {
                break;
            }
            CharacterMain gaining(1, std::make_shared<json>(json{{"level", 1}, {"xp", 0}}));
            gaining.addXP(static_cast<int>(gain));
            EXPECT_EQ(gaining.level(), server::LevelCurves::levelForXp(1, gain)) << "xp " << gain;
        }
    }
}
