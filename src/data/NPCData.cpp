// The 31 NPC rows.
#include "data/NPCData.h"

#include "utils/Logger.h"

namespace vk::data {

namespace {

// Builds the fixed NPC table and answers lookups by id. packagedRows fills a map from three shapes
// of row: speakers with just a name and a head, one hand-built hero with gear and skills, and
// fighter grades with a texture and a full set of stats. DATA runs it once, and get searches the
// map that DATA returns. Nothing writes to the map afterwards, so a row pointer handed out by get
// stays good until the program's statics are destroyed.
NPCRow speaker(const char* name, int head)
{
    NPCRow row;
    row.name = name;
    row.head = head;
    return row;
}

// One grade of the summoned fighter: its own skill and fixed stats.
NPCRow fighterGrade(int skill, int cp, int power, int armor)
{
    NPCRow row;
    row.name = "Wukong";
    row.texture = "g158";
    row.skill = {skill};
    // Every stat is assigned, even agility at 0, so all five optionals hold a value and none
    // counts as absent. With hp in units of 20, the 1 here means 20 HP.
    row.hp = 1;
    row.cp = cp;
    row.agility = 0;
    row.power = power;
    row.armor = armor;
    return row;
}

std::map<int, NPCRow> packagedRows()
{
    std::map<int, NPCRow> rows;

    // The hero has gear and skills but no stats, so its five optionals stay empty, which is
    // different from holding 0.
    NPCRow hero;
    hero.name = "Uchika Tessaroc";
    hero.weapon = 1310013;
    hero.clothing = 1410017;
    hero.head = 1510014;
    hero.skill = {2100134, 2100135};
    rows[20001] = hero;

    rows[20002] = speaker("Assassin", 1510052);
    rows[20003] = speaker("Uchika Oka", 1510051);
    rows[20004] = speaker("Shizu", 1510044);
    rows[20005] = speaker("Keigo", 1510037);
    rows[20006] = speaker("Isamu", 1510038);
    rows[20007] = speaker("Iwasaki", 1510039);
    rows[20008] = speaker("Zane", 1530041);
    rows[20009] = speaker("Koen", 1510015);
    rows[20010] = speaker("Koko", 1510017);
    rows[20011] = speaker("Tadae", 1510045);
    rows[20012] = speaker("Chieftain Tokuhon", 1510046);
    rows[20013] = speaker("Ranmaru", 1510047);
    rows[20014] = speaker("Bomaru", 1510048);
    rows[20015] = speaker("Rikimaru", 1510049);
    rows[20016] = speaker("Orochi Hime", 1530050);
    rows[20017] = speaker("Warlock The Trick", 1510066);
    rows[20018] = speaker("Gentleman The Treat", 1510067);
    rows[20019] = speaker("Haru", 1510072);
    rows[20020] = speaker("Berci", 1510070);
    rows[20021] = speaker("Musashibo Zaemon", 1510071);

    // The skill id rises by 10000 per grade, from 2100378 for 20022 to 2190378 for 20031.
    rows[20022] = fighterGrade(2100378, 95, 424, 286);
    rows[20023] = fighterGrade(2110378, 108, 445, 429);
    rows[20024] = fighterGrade(2120378, 114, 464, 535);
    rows[20025] = fighterGrade(2130378, 118, 480, 623);
    rows[20026] = fighterGrade(2140378, 121, 495, 700);
    rows[20027] = fighterGrade(2150378, 123, 510, 769);
    rows[20028] = fighterGrade(2160378, 126, 523, 833);
    rows[20029] = fighterGrade(2170378, 127, 536, 892);
    rows[20030] = fighterGrade(2180378, 129, 549, 948);
    rows[20031] = fighterGrade(2190378, 130, 560, 1000);
    return rows;
}

} // namespace

const std::map<int, NPCRow>& NPCData::DATA()
{
    static const std::map<int, NPCRow> rows = packagedRows();
    return rows;
}

const NPCRow* NPCData::get(int id)
{
    const auto& rows = DATA();
    const auto it = rows.find(id);
    // An id outside the table, such as 20032, ends here, so callers must check for nullptr before
    // using the row.
    if (it == rows.end()) {
        utils::Logger::error("NPCData", "get :: NPC not found >> %s", id);
        return nullptr;
    }
    return &it->second;
}

} // namespace vk::data
