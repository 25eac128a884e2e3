// Calls on the player's own character: creation and names, balances, sales, equipment sets,
// sockets, upgrades, training and stamina refills.
#include "BagCopies.h"
#include "CallError.h"
#include "PlayerName.h"
#include "ServerData.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using nlohmann::json;
using server_tests::copies;
using server_tests::copyRef;
using server_tests::withStarter;
using testing_support::LocalServer;

namespace {

// Plays the player's own character through a local server: each case makes a player, sends calls,
// and reads the record back to see what was really stored. Starting gold, jade and bag come from
// withStarter, so the expected balances can be worked out from the numbers in the case. A refusal
// takes one of two forms: an error, read through refusal(), or a normal answer with status -1,
// read through call(). Bag copies are named by id and u together, so references taken from an
// early record keep working until that copy is spent.
TEST(CharacterCreateTest, TheStarterCharacterCarriesEveryRecordField)
{
    LocalServer local;
    auto player = local.newPlayer("Aiko");
    auto record = local.record(player);
    for (const char* field : {"id",
                              "name",
                              "level",
                              "xp",
                              "hp",
                              "cp",
                              "power",
                              "agility",
                              "gold",
                              "weapon",
                              "clothing",
                              "head",
                              "skill",
                              "inv",
                              "inv_size",
                              "inv_skill",
                              "guardian",
                              "curEquipSet",
                              "equipSets",
                              "cur_stamina",
                              "next_stamina",
                              "max_stamina",
                              "completed",
                              "attempt",
                              "quest",
                              "request",
                              "invite",
                              "tasks",
                              "lv_up_request",
                              "gift",
                              "referral",
                              "pal",
                              "frd",
                              "free_chest"}) {
        EXPECT_TRUE(record.contains(field)) << field;
    }
    EXPECT_EQ(record["id"], player.id);
    EXPECT_EQ(record["weapon"]["id"], 1310001);
    EXPECT_EQ(record["clothing"]["id"], 1410001);
    EXPECT_EQ(record["head"]["id"], 1510001);
    // Worn pieces are owned copies, and the five sets wear them.
    EXPECT_EQ(copies(record, 1310001).front(), record["weapon"]);
    // Fatal on purpose, since the last of the five sets is read by index just below.
    ASSERT_EQ(record["equipSets"].size(), 5u);
    // A set names its gear by one text key, the id and the u joined by a dash, while the record's
    // own weapon field is an object with the two apart.
    std::string weaponKey = "1310001-" + record["weapon"]["u"].get<std::string>();
    EXPECT_EQ(record["equipSets"][4]["weapon"], weaponKey);
    EXPECT_EQ(record["skill"], json({2100101, 2100112}));
    // A new character starts with full stamina, and next_stamina is 0 while there is nothing to
    // wait for.
    EXPECT_EQ(record["cur_stamina"], record["max_stamina"]);
    EXPECT_EQ(record["next_stamina"], 0);
    EXPECT_EQ(record["free_chest"]["hr3"]["draw"], 1);
    EXPECT_EQ(record["hp"], 10);
    EXPECT_EQ(record["cp"], 20);

    // newPlayer has already created a character for this account, so a second creation must be
    // refused.
    EXPECT_EQ(local.refusal(player, "character/create", {{"character", {{"name", "Again"}}}}),
              "this account has a character already");
}

TEST(CharacterCreateTest, NamesArePlainTextOfBoundedLength)
{
    LocalServer local;
    auto player = local.newPlayer("Aiko");
    struct Case
    {
        std::string name;
        const char* error; // null: accepted
        // Null for an accepted name means that only the status of the answer is checked.
        const char* stored;
    };
    // Outer spaces are cut before the name is judged, so "  Ren  " is stored as "Ren" and three
    // spaces count as empty. Sixteen letters are the longest accepted run and seventeen are
    // refused. Markup is kept letter for letter, so whatever shows a name has to treat it as plain
    // text.
    const Case cases[] = {
        {"  Ren  ", nullptr, "Ren"},
        {"\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E", nullptr,
         "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E"},
        {std::string(16, 'a'), nullptr, nullptr},
        {std::string(17, 'a'), "name is too long", nullptr},
        {"   ", "name is empty", nullptr},
        {"Ren\nKai", "name holds a control character", nullptr},
        {"Ren\x7F", "name holds a control character", nullptr},
        {"<b>Ren</b>", nullptr, "<b>Ren</b>"},
    };
    for (const auto& c : cases) {
        // A refused name is an answer in the body, and the character keeps the name it had.
        const std::string before = local.record(player)["name"];
        // Uses call() and not refusal(), because a refused rename still comes back as a normal
        // answer carrying the old name and the reason.
        const json reply = local.call(player, "character/rename", {{"name", c.name}});
        if (c.error) {
            EXPECT_EQ(reply, (json{{"status", -1}, {"name", before}, {"reason", c.error}})) << c.name;
            EXPECT_EQ(local.record(player)["name"], before) << c.name;
        } else {
            EXPECT_EQ(reply.value("status", 0), 1) << c.name << " " << reply;
            if (c.stored) {
                EXPECT_EQ(reply.value("name", ""), c.stored);
                EXPECT_EQ(local.record(player)["name"], c.stored);
            }
        }
    }
    // Bytes that are not UTF-8 never make a JSON body.
    for (const char* bytes : {"\xC3\x28", "\xC0\xAF", "\xED\xA0\x80"}) {
        // The three byte strings are a lead byte without its continuation, an overlong form and an
        // encoded surrogate. The body is first built with the valid name X, because dump() throws
        // on text that is not UTF-8.
        json body = {{"requestId", local.nextRequestId()}, {"authToken", player.token}, {"name", "X"}};
        std::string text = body.dump();
        // The search includes the quotes, so it finds the whole value and not a letter X inside
        // the token; the three characters replaced are quote, X, quote.
        text.replace(text.find("\"X\""), 3, std::string("\"") + bytes + "\"");
        EXPECT_EQ(local.postText("character/rename", text).envelope["error"],
                  "request body is not a JSON object");
        // The name check refuses the same bytes by itself when it is called without the JSON
        // parser in front of it.
        EXPECT_THROW(server::PlayerName::validate(std::string("A") + bytes), server::CallError);
    }
}

TEST(CharacterBalanceTest, SpendsBeyondTheBalanceAreRefusedAndChangeNothing)
{
    // The balances lie below the prices met here: a stamina refill takes 10 jade against the 5
    // held, and training 2100108 takes 100 gold against 50. The empty bag list leaves no materials
    // to pay with.
    LocalServer local(withStarter({{"jade", 5}, {"gold", 50}, {"inv", json::array()}}));
    auto player = local.newPlayer();
    struct Case
    {
        const char* path;
        json body;
        const char* error;
    };
    // Not every entry is about a balance: the newbie box takes an item as payment, action 2 is
    // unknown, and the last one names a pill copy that the player does not own.
    const Case cases[] = {
        {"character/stamina", json::object(), "not enough jade"},
        {"character/continue", json::object(), "not enough jade"},
        {"character/jade", {{"action", 1}, {"params", {{"quest", 2}}}}, "not enough jade"},
        {"character/draw/guardianBox", json::object(), "not enough jade"},
        {"character/draw/pBox", json::object(), "not enough pal points"},
        {"character/draw/newbieBox", json::object(), "this box is paid with an item"},
        {"character/train/2100108", {{"remove", json::array()}}, "not enough gold"},
        {"character/jade", {{"action", 2}, {"params", json::object()}}, "unknown jade action"},
        {"character/stamina", {{"item", {{"id", 1800006}, {"u", "99"}}}}, "item not owned >> 1800006-99"},
    };
    // Taken once for the whole table, so a part payment made by any of the calls would show in the
    // comparison at the end.
    auto before = local.record(player);
    for (const auto& c : cases) {
        EXPECT_EQ(local.refusal(player, c.path, c.body), c.error) << c.path;
    }
    EXPECT_EQ(local.call(player, "character/inventory")["status"], -1) << "the bag refuses in its answer";
    auto after = local.record(player);
    EXPECT_EQ(after["inv_size"], before["inv_size"]);
    EXPECT_EQ(after["gold"], 50);
    EXPECT_EQ(after["inv"], before["inv"]);
    EXPECT_EQ(local.jade(player), 5);
}

class CharacterItemsTest : public ::testing::Test
{
protected:
    // An id listed several times gives that many separate copies, each with its own u. The cases
    // count on this: three 1700001 for a merge, two 1900002 for a sale or a craft.
    LocalServer local{withStarter({{"gold", 1000},
                                   {"jade", 100},
                                   {"inv",
                                    {1700001, 1700001, 1700001, 1700002, 1900001, 1900002, 1900002, 1800006,
                                     2000001, 2000002, 1310005}}})};
    // The three members depend on each other in this order: the server must run before a player
    // can be made, and the player must exist before the record is read.
    LocalServer::Player player = local.newPlayer();
    // A snapshot from before any call. It serves to name copies; balances and bag contents have to
    // be read again after each change.
    json record = local.record(player);
};

TEST_F(CharacterItemsTest, SellingCreditsATenthOfTheGoldPriceAndKeepsWornPieces)
{
    auto stones = copies(record, 1900002);
    auto sold = local.call(player, "character/items", {{"items", {copyRef(stones[0]), copyRef(stones[1])}}});
    // Two stones bring 20 gold, so 10 each, and the balance goes from 1000 to 1020.
    EXPECT_EQ(sold["gold"], 20);
    auto after = local.record(player);
    EXPECT_EQ(after["gold"], 1020);
    EXPECT_TRUE(copies(after, 1900002).empty());

    EXPECT_EQ(local.refusal(player, "character/item", {{"item", copyRef(record["weapon"])}}),
              "a worn piece cannot be sold");
    // The copy was sold above, so naming it again must fail instead of paying twice. The message
    // ends with the copy's id and u joined by a dash.
    EXPECT_EQ(local.refusal(player, "character/item", {{"item", copyRef(stones[0])}}),
              "item not owned >> 1900002-" + stones[0]["u"].get<std::string>());
    // One bad entry refuses the whole sale.
    auto pill = copies(after, 1800006).front();
    EXPECT_EQ(local.refusal(player, "character/items", {{"items", {copyRef(pill), copyRef(after["head"])}}}),
              "a worn piece cannot be sold");
    // The pill came first in the refused list and is still in the bag, so the whole list is
    // checked before anything is taken.
    EXPECT_EQ(copies(local.record(player), 1800006).size(), 1u);
}

TEST_F(CharacterItemsTest, TamaSocketsFollowTheGearRarityAndComeBackOnExtraction)
{
    auto stone = copies(record, 1700002).front();
    auto might = copies(record, 1700001);
    json weapon = copyRef(record["weapon"]);
    // Slots count from 0. The starter weapon refuses slot 2 here and accepts slot 1 below.
    EXPECT_EQ(
        local.refusal(player, "character/embed", {{"item", weapon}, {"tama", copyRef(stone)}, {"slot", 2}}),
        "this gear has no such socket");
    EXPECT_EQ(
        local.refusal(player, "character/embed",
                      {{"item", weapon}, {"tama", copyRef(copies(record, 1900001).front())}, {"slot", 0}}),
        "only tama can be socketed");
    local.call(player, "character/embed", {{"item", weapon}, {"tama", copyRef(stone)}, {"slot", 1}});
    auto after = local.record(player);
    // The position in the list is the slot and 0 marks an empty socket, so filling slot 1 alone
    // gives 0 followed by the tama's id.
    EXPECT_EQ(after["weapon"]["tama"], json({0, 1700002}));
    // The weapon is held twice in the record, as the worn piece and as a bag copy, and a change of
    // sockets has to reach both.
    EXPECT_EQ(copies(after, 1310001).front()["tama"], json({0, 1700002}));
    EXPECT_TRUE(copies(after, 1700002).empty());

    // A filled socket gives its tama back under the key of the one that replaces it.
    auto swapped =
        local.call(player, "character/embed", {{"item", weapon}, {"tama", copyRef(might[0])}, {"slot", 1}});
    // The socket keeps only the id of a tama, not its u, so the one coming out needs a key. It
    // takes that of might[0], which has just left the bag, and the key stays unique.
    EXPECT_EQ(swapped["tama"], json::array({{{"id", 1700002}, {"u", might[0]["u"]}}}));
    after = local.record(player);
    EXPECT_EQ(after["weapon"]["tama"], json({0, 1700001}));
    EXPECT_EQ(copies(after, 1700002), json::array({{{"id", 1700002}, {"u", might[0]["u"]}}}));

    EXPECT_EQ(local.refusal(player, "character/extract", {{"item", weapon}}),
              "a worn piece cannot be broken");
    // A loose piece: two tama of level 1 cost 200 gold, the piece goes, the tama come back.
    json sword = copyRef(copies(after, 1310005).front());
    EXPECT_EQ(local.refusal(player, "character/extract", {{"item", sword}}),
              "this gear holds no tama to extract");
    // might[0] sits in the worn weapon by now, so the loose sword gets the two copies still in the
    // bag.
    local.call(player, "character/embed", {{"item", sword}, {"tama", copyRef(might[1])}, {"slot", 0}});
    local.call(player, "character/embed", {{"item", sword}, {"tama", copyRef(might[2])}, {"slot", 1}});
    auto extracted = local.call(player, "character/extract", {{"item", sword}});
    // Two tama come out of one piece of gear, so the gear's u alone would give both the same key.
    // The slot number is added: a sword with u "7" would return "7.0" and "7.1".
    const std::string key = sword["u"];
    EXPECT_EQ(extracted["tama"],
              json::array({{{"id", 1700001}, {"u", key + ".0"}}, {{"id", 1700001}, {"u", key + ".1"}}}));
    auto last = local.record(player);
    // 1000 gold less 200 for the two extracted tama; the embeds and the swap cost nothing.
    EXPECT_EQ(last["gold"], 800);
    EXPECT_TRUE(copies(last, 1310005).empty()) << "the gear is gone";
    // Only the two extracted copies are counted, as the third 1700001 is still in the weapon's
    // socket.
    EXPECT_EQ(copies(last, 1700001).size(), 2u);
    EXPECT_EQ(last["tasks"][3], json({{"t", 4}, {"s", 1}, {"v", 2}}));
}

TEST(CharacterTamaTest, ExtractionAndMergeAreRefusedWhenTheBalanceFallsShort)
{
    // One 1700002 and one 1700001 go into the sword, which leaves three 1700001 in the bag. That
    // is the full material for the merge, so gold is the only thing it lacks.
    LocalServer local(withStarter(
        {{"gold", 150}, {"jade", 0}, {"inv", {1310005, 1700001, 1700001, 1700001, 1700001, 1700002}}}));
    auto player = local.newPlayer();
    auto record = local.record(player);
    json sword = copyRef(copies(record, 1310005).front());
    auto might = copies(record, 1700001);
    local.call(player, "character/embed",
               {{"item", sword}, {"tama", copyRef(copies(record, 1700002).front())}, {"slot", 0}});
    local.call(player, "character/embed", {{"item", sword}, {"tama", copyRef(might[0])}, {"slot", 1}});
    // Taken after the embeds, which change the sockets and the bag themselves; from here on
    // nothing may change.
    auto before = local.record(player);
    EXPECT_EQ(local.refusal(player, "character/extract", {{"item", sword}}), "not enough gold");
    // 1700005 costs 800 gold: the merge says no in its answer and spends nothing.
    auto refused = local.call(player, "character/combine/1700005",
                              {{"remove", {copyRef(might[1]), copyRef(might[2]), copyRef(might[3])}}});
    EXPECT_EQ(refused["status"], -1);
    EXPECT_EQ(refused["message"], "not enough gold");
    // Materials that are not the bag's are refused the same way.
    EXPECT_EQ(local.call(player, "character/combine/1700005",
                         {{"remove", {copyRef(might[1]), copyRef(might[2]), copyRef(might[2])}}})["status"],
              -1);
    // Compares the whole record, so a spent material, an emptied socket or a lost coin would each
    // fail here.
    EXPECT_EQ(local.record(player), before);
    EXPECT_EQ(local.jade(player), 0);
}

TEST_F(CharacterItemsTest, CombineAndCraftSpendExactlyTheListedMaterials)
{
    // The merge (800 gold) and the craft (400 gold) both paid: a player with gold for the two.
    LocalServer local{withStarter({{"gold", 2000},
                                   {"jade", 100},
                                   {"inv",
                                    {1700001, 1700001, 1700001, 1700002, 1900001, 1900002, 1900002, 1800006,
                                     2000001, 2000002, 1310005}}})};
    // These locals hide the fixture's members of the same names, so all calls below reach the
    // richer player and not the one the fixture made.
    LocalServer::Player player = local.newPlayer();
    json record = local.record(player);
    auto might = copies(record, 1700001);
    // Two copies where three are needed. The refusal must leave both in the bag, because the merge
    // right after it uses them again.
    EXPECT_EQ(local.call(player, "character/combine/1700005",
                         {{"remove", {copyRef(might[0]), copyRef(might[1])}}})["message"],
              "the materials given are not the ones this needs");
    auto combined = local.call(player, "character/combine/1700005",
                               {{"remove", {copyRef(might[0]), copyRef(might[1]), copyRef(might[2])}}});
    // The merged tama takes over the u of the first material given, so no new key is needed.
    EXPECT_EQ(combined["item"], json({{"id", 1700005}, {"u", might[0]["u"]}}));

    auto stones = copies(record, 1900002);
    json weapon = copyRef(record["weapon"]);
    // The piece to craft from is checked as well as the materials; a head piece cannot become this
    // weapon.
    EXPECT_EQ(local.refusal(player, "character/craft/1310002",
                            {{"item", copyRef(record["head"])}, {"remove", json::array()}}),
              "this gear is not crafted from that piece");
    auto crafted = local.call(player, "character/craft/1310002",
                              {{"item", weapon}, {"remove", {copyRef(stones[0]), copyRef(stones[1])}}});
    EXPECT_EQ(crafted["item"]["id"], 1310002);
    // Crafting changes the id of the copy and keeps its u, so the worn weapon stays the same copy
    // under a new id.
    EXPECT_EQ(crafted["item"]["u"], weapon["u"]);
    auto after = local.record(player);
    EXPECT_EQ(after["weapon"]["id"], 1310002);
    // The sets name gear by id and u in one text, so a craft has to rewrite that text in them too,
    // or they would point to a piece that no longer exists.
    EXPECT_EQ(after["equipSets"][2]["weapon"], "1310002-" + weapon["u"].get<std::string>());
    EXPECT_TRUE(copies(after, 1900002).empty());
    EXPECT_TRUE(copies(after, 1700001).empty());
}

TEST_F(CharacterItemsTest, TrainingChecksTheSkillRulesAndPaysGoldAndScrolls)
{
    auto scroll = copies(record, 1900001).front();
    // The four refusals come before the paid training, and the gold of 900 checked after it shows
    // that none of them took any.
    EXPECT_EQ(local.refusal(player, "character/train/2110108", {{"remove", json::array()}}),
              "the previous rank of this skill is not learned");
    EXPECT_EQ(local.refusal(player, "character/train/2100112", {{"remove", json::array()}}),
              "this skill is learned already");
    EXPECT_EQ(local.refusal(player, "character/train/2100001", {{"remove", json::array()}}),
              "this skill cannot be trained");
    EXPECT_EQ(local.refusal(player, "character/train/2100108", {{"remove", json::array()}}),
              "the materials given are not the ones this needs");
    local.call(player, "character/train/2100108", {{"remove", {copyRef(scroll)}}});
    auto after = local.record(player);
    // 1000 gold less 100 for the first rank.
    EXPECT_EQ(after["gold"], 900);
    EXPECT_TRUE(copies(after, 1900001).empty());
    EXPECT_EQ(after["inv_skill"].back(), 2100108);
    EXPECT_EQ(after["tasks"][2]["v"], 1);

    // Equip the new rank in set 0, then learn rank 2: rank 1 leaves every list.
    local.call(player, "character/equip/update/0",
               {{"setData",
                 {{"weapon", after["equipSets"][0]["weapon"]},
                  {"clothing", after["equipSets"][0]["clothing"]},
                  {"head", after["equipSets"][0]["head"]},
                  {"skill", {2100101, 2100108, 2100112}},
                  {"guardian", json::array()}}}});
    local.call(player, "character/equip/0");
    auto stones = copies(after, 1900002);
    // The second rank takes both stones and 300 gold, which leaves 600 of the 900.
    local.call(player, "character/train/2110108", {{"remove", {copyRef(stones[0]), copyRef(stones[1])}}});
    auto last = local.record(player);
    // The new rank is added to the learned skills only. The worn skills and the set lose the old
    // rank and do not get the new one in its place, so the player has to equip it.
    EXPECT_EQ(last["inv_skill"], json({2100101, 2100112, 2110108}));
    EXPECT_EQ(last["skill"], json({2100101, 2100112}));
    EXPECT_EQ(last["equipSets"][0]["skill"], json({2100101, 2100112}));
    EXPECT_EQ(last["gold"], 600);
    EXPECT_EQ(local.refusal(player, "character/train/2100108", {{"remove", json::array()}}),
              "a higher rank of this skill is learned already");
}

TEST_F(CharacterItemsTest, EquipmentSetsKeepOnlyOwnedGearLearnedSkillsAndOwnedGuardians)
{
    auto guardian = copies(record, 2000001).front();
    std::string guardianKey = "2000001-" + guardian["u"].get<std::string>();
    // Nearly every field holds something to be dropped: a weapon copy that is not owned, an owned
    // guardian in the place of clothing, a skill not learned, repeated entries, and a field that
    // sets do not have.
    auto stored = local.call(player, "character/equip/update/3",
                             {{"setData",
                               {{"weapon", "1310001-999"},
                                {"clothing", "2000001-" + guardian["u"].get<std::string>()},
                                {"head", record["equipSets"][0]["head"]},
                                {"skill", {2100112, 2100105, 2100112, 2100101}},
                                {"guardian", {guardianKey, "2000002-999", guardianKey}},
                                {"back", "1610001-1"}}}});
    // Gear that cannot be used is replaced by an owned piece and not left empty, and the call as a
    // whole still succeeds.
    EXPECT_EQ(stored["setData"]["weapon"], record["equipSets"][0]["weapon"]);
    EXPECT_EQ(stored["setData"]["clothing"], record["equipSets"][0]["clothing"]);
    // The order given is kept and a repeat counts once: 2100112, 2100105, 2100112, 2100101 becomes
    // 2100112, 2100101.
    EXPECT_EQ(stored["setData"]["skill"], json({2100112, 2100101}));
    EXPECT_EQ(stored["setData"]["guardian"], json({guardianKey}));
    EXPECT_FALSE(stored["setData"].contains("back"));
    EXPECT_EQ(local.refusal(player, "character/equip/update/5", {{"setData", json::object()}}),
              "there are five equipment sets, 0 to 4");

    // Storing a set and wearing it are separate calls; this one copies the skills and guardians of
    // set 3 into the record.
    local.call(player, "character/equip/3");
    auto after = local.record(player);
    EXPECT_EQ(after["curEquipSet"], 3);
    EXPECT_EQ(after["skill"], json({2100112, 2100101}));
    // The set's text key is split again here, since the record lists worn guardians as objects
    // with id and u.
    EXPECT_EQ(after["guardian"], json({{{"id", 2000001}, {"u", guardian["u"]}}}));
    EXPECT_EQ(local.refusal(player, "character/item", {{"item", copyRef(guardian)}}),
              "an equipped guardian cannot be sold");
}

TEST_F(CharacterItemsTest, StaminaRefillsWithAPillOrTenJade)
{
    local.call(player, "character/quest/2");
    auto pill = copies(record, 1800006).front();
    EXPECT_EQ(
        local.refusal(player, "character/stamina", {{"item", copyRef(copies(record, 1900001).front())}}),
        "only a stamina pill refills stamina");
    auto filled = local.call(player, "character/stamina", {{"item", copyRef(pill)}});
    EXPECT_EQ(filled["cur_stamina"], filled["max_stamina"]);
    EXPECT_EQ(filled["next_stamina"], 0);
    // A refill paid with a pill leaves the jade alone.
    EXPECT_EQ(filled["jade"], 100);
    EXPECT_TRUE(copies(local.record(player), 1800006).empty());
    // Without an item the refill costs 10 jade, and it goes through although the pill has just
    // filled the gauge.
    EXPECT_EQ(local.call(player, "character/stamina")["jade"], 90);
}

} // namespace
