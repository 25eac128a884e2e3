// The 88 enemy rows: the curve numbers and looks of every row, the gear and skills of the rows
// told in full, and (in the one marked section below) the gear and skills we chose for the rest.
#include "data/EnemyData.h"

#include "utils/Logger.h"

#include <stdexcept>

namespace vk::data {

namespace {

// How a row fights and is drawn, without its gear and skills.
struct BaseRow
{
    int id;
    const char* name;
    const char* texture;
    int hp, cp, agility, power, armor, move, type, critical;
};

// Gear (0 on creature rows) and skills of one row.
struct Kit
{
    int id;
    int weapon, clothing, head;
    std::vector<int> skill;
};

const std::vector<BaseRow>& baseRows()
{
    // id, name, texture, hp, cp, agility, power, armor, move, type, critical
    static const std::vector<BaseRow> rows = {
        {10001, "Assasin", "", 3, 3, 3, 3, 3, 1, 0, 0},
        {10002, "Hattori", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10003, "Sarutobi", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10004, "Fuma", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10005, "Saizo", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10006, "Kondo", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10007, "Hijikata", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10008, "Mataza", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10009, "Okita", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10010, "Itou", "", 2, 1, 1, 1, 1, 1, 0, 0},
        {10011, "Hojo", "", 2, 1, 1, 1, 1, 1, 0, 0},
        {10012, "Konoe", "", 2, 1, 1, 1, 1, 1, 0, 0},
        {10013, "Taira", "", 2, 1, 4, 1, 1, 1, 0, 0},
        {10014, "Moti", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10015, "Duki", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10016, "Kakei", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10017, "Netsu", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10018, "Fiery Hattori", "", 2, 1, 2, 2, 1, 3, 0, 0},
        {10019, "Speed Sarutobi", "", 2, 1, 2, 2, 1, 3, 0, 0},
        {10020, "Storm Fuma", "", 2, 1, 2, 2, 1, 3, 0, 0},
        {10021, "Mist Saizo", "", 2, 1, 2, 2, 1, 3, 0, 0},
        {10022, "Bleedy Kondo", "", 1, 1, 2, 2, 1, 3, 0, 0},
        {10023, "Blade Hijikata", "", 1, 1, 2, 2, 1, 3, 0, 0},
        {10024, "Yari Mataza", "", 1, 1, 2, 2, 1, 3, 0, 0},
        {10025, "War Okita", "", 1, 1, 2, 2, 1, 3, 0, 0},
        {10026, "Power Itou", "", 3, 1, 1, 2, 1, 1, 0, 0},
        {10027, "Combat Hojo", "", 3, 1, 1, 2, 1, 1, 0, 0},
        {10028, "Flash Konoe", "", 3, 1, 1, 2, 1, 1, 0, 0},
        {10029, "Destoryer Taira", "", 3, 1, 4, 3, 1, 1, 0, 0},
        {10030, "Ghost Moti", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10031, "Soul Duki", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10032, "Dark Kakei", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10033, "Inferno Netsu", "", 2, 1, 2, 1, 1, 3, 0, 0},
        {10034, "Bear", "", 3, 1, 2, 1, 1, 1, 0, 0},
        {10035, "Rage Bear", "", 3, 1, 2, 1, 1, 1, 0, 0},
        {10036, "Evil Bear", "", 3, 1, 4, 2, 1, 1, 0, 0},
        {10037, "Wolf Takatsu", "", 2, 2, 1, 2, 2, 0, 0, 0},
        {10038, "Bear Satsu", "", 3, 2, 1, 2, 2, 2, 0, 10},
        {10039, "Koko", "", 3, 2, 3, 2, 2, 3, 0, 0},
        {10040, "Koen", "", 3, 2, 3, 2, 2, 3, 0, 5},
        {10041, "Blaster Koen", "", 3, 3, 2, 3, 1, 1, 0, 10},
        {10042, "Samurai Mukashi", "", 3, 3, 3, 1, 2, 3, 0, 10},
        {10043, "Onmyoji Seimei", "", 3, 3, 3, 2, 1, 3, 0, 0},
        {10044, "Orochi Hime", "", 3, 3, 2, 2, 1, 3, 2, 0},
        {10045, "Jiraiya", "", 3, 3, 3, 2, 2, 3, 2, 0},
        {10046, "Tsunade", "", 3, 3, 2, 2, 1, 1, 2, 0},
        {10047, "Miyamoto Musashi", "", 3, 3, 3, 3, 2, 1, 2, 0},
        {10048, "Sasaki Kojiro", "", 3, 3, 3, 3, 2, 2, 2, 0},
        {10049, "Kazama Kibara", "", 3, 3, 3, 1, 2, 2, 0, 0},
        {10050, "Raishi Ryuji", "", 3, 3, 2, 1, 3, 1, 0, 0},
        {10051, "Mito Nene", "", 3, 3, 4, 3, 1, 2, 0, 0},
        {10052, "Toki Ringo", "", 3, 3, 4, 2, 2, 2, 0, 0},
        {10053, "Little Ninjutsu Spirit", "", 1, 1, 4, 1, 1, 1, 0, 0},
        {10054, "Little Wuju Spirit", "", 1, 1, 4, 1, 1, 1, 0, 0},
        {10055, "Little Bakuda Spirit", "", 1, 1, 4, 1, 1, 1, 0, 0},
        {10056, "Little Kido Spirit", "", 1, 1, 4, 1, 1, 1, 0, 0},
        {10057, "Great Ninjutsu Spirit", "", 1, 2, 4, 2, 2, 1, 0, 0},
        {10058, "Great Wuju Spirit", "", 1, 2, 4, 2, 2, 1, 0, 0},
        {10059, "Great Bakuda Spirit", "", 1, 2, 4, 2, 2, 1, 0, 0},
        {10060, "Great Kido Spirit", "", 1, 2, 4, 2, 2, 1, 0, 0},
        {10061, "Secret Ninjutsu Spirit", "", 1, 3, 4, 3, 3, 1, 0, 0},
        {10062, "Secret Wuju Spirit", "", 1, 3, 4, 3, 3, 1, 0, 0},
        {10063, "Secret Bakuda Spirit", "", 1, 3, 4, 3, 3, 1, 0, 0},
        {10064, "Secret Kido Spirit", "", 1, 3, 4, 3, 3, 1, 0, 0},
        {10065, "Forbidden Sacred Spirit", "", 1, 3, 2, 3, 3, 1, 0, 0},
        {10066, "Grand Evil Dragon", "g20", 3, 3, 3, 2, 3, 0, 2, 0},
        {10067, "Ninpobi", "g2", 1, 1, 3, 1, 1, 2, 0, 0},
        {10068, "Big Ninpobi", "g6", 1, 1, 3, 1, 1, 2, 0, 0},
        {10069, "Wujubi", "g3", 1, 1, 2, 1, 2, 2, 0, 0},
        {10070, "Big Wujubi", "g7", 1, 1, 2, 1, 2, 2, 0, 0},
        {10071, "Bakubi", "g4", 1, 1, 2, 2, 1, 1, 0, 0},
        {10072, "Big Bakubi", "g8", 1, 1, 2, 2, 1, 1, 0, 0},
        {10073, "Kipobi", "g5", 1, 2, 2, 1, 1, 2, 0, 0},
        {10074, "Big Kipobi", "g9", 1, 2, 2, 1, 1, 2, 0, 0},
        {10075, "Shuukaku", "g14", 2, 3, 3, 1, 1, 3, 0, 0},
        {10076, "Nekomata", "g18", 2, 3, 3, 1, 1, 2, 0, 0},
        {10077, "Kaku", "g16", 2, 3, 3, 1, 1, 1, 0, 0},
        {10078, "Hachimata", "g12", 2, 3, 3, 1, 1, 2, 0, 0},
        {10079, "Pumpkin Warlock", "", 3, 3, 3, 1, 1, 2, 1, 0},
        {10080, "Skeleton Gentleman", "", 3, 3, 3, 1, 1, 2, 1, 0},
        {10081, "Little Pumpkin", "g24", 2, 3, 3, 1, 1, 1, 0, 0},
        {10082, "Pumpkin The Beast", "g25", 2, 3, 3, 1, 1, 1, 0, 0},
        {10083, "Man type enemy", "", 1, 1, 3, 1, 1, 2, 0, 0},
        {10084, "Pet type enemy", "g25", 1, 1, 3, 1, 1, 2, 0, 0},
        {10085, "Kage Dragon", "g45", 3, 3, 3, 2, 3, 0, 0, 0},
        {10086, "Kage Dragon Clone", "g45", 50, 1, 3, 1, 1, 0, 0, 0},
        {10087, "Kage Dragon Clone", "g45", 600, 1, 3, 1, 1, 0, 0, 0},
        {10088, "Kage Dragon Clone", "g45", 1500, 1, 3, 1, 1, 0, 0, 0},
    };
    return rows;
}

// The rows whose gear and skills are fixed by the game's design.
const std::vector<Kit>& toldKits()
{
    static const std::vector<Kit> kits = {
        {10037, 1310016, 1410027, 1510025, {2100179, 2100163, 2100164, 2100165}},
        {10044, 1310001, 1410041, 1530050, {2100148, 2100144, 2100152, 2100169, 2100170, 2100171, 2100184}},
        {10045, 1310001, 1410073, 1510053, {2100143, 2100141, 2100151, 2100160, 2100161, 2100162, 2100178}},
        {10046, 1310001, 1410074, 1510054, {2100149, 2100150, 2100153, 2100182, 2100166, 2100167, 2100168}},
        {10047, 1310044, 1410088, 1510056, {2100172, 2100179, 2100163, 2100164, 2100165, 2100177}},
        {10048, 1310045, 1410089, 1510057, {2100179, 2100163, 2100164, 2100165, 2100173, 2100186}},
        {10066, 0, 0, 0, {2100212, 2100213, 2100214, 2100215, 2100216}},
        {10076, 0, 0, 0, {2100188, 2100188, 2100171, 2100219, 2100221}},
        {10079, 1310052, 1410095, 1510066, {2100169, 2100170, 2100171, 2100188, 2100221, 2100183}},
        {10080, 1310053, 1410096, 1510067, {2100177, 2100186, 2100180, 2100179, 2100164}},
        {10085, 0, 0, 0, {2100231, 2100232, 2100233, 2100234}},
        {10086, 0, 0, 0, {2100235}},
        {10087, 0, 0, 0, {2100235}},
        {10088, 0, 0, 0, {2100235}},
    };
    return kits;
}

// =====================================================================================
// OUR VALUES: the gear and skills of the 74 rows whose design gives only their curves and
// looks. Chosen to fit each enemy's level and kind, from gear and skills the game already uses:
// - the four clans of four, 10002-10005, 10006-10009, 10010-10013 and 10014-10017, carry the
//   skill families 2100160-2100162, 2100163-2100165, 2100166-2100168 and 2100169-2100171; the
//   first two members of a clan know two skills of the family, the last two all three; their
//   named variants 10018-10033 keep the skills and heads of their plain counterpart and wear
//   stronger weapons and clothing;
// - the spirits 10053-10065 wear the head 1510055 and one skill each: Little, Great and Secret
//   take the first, second and third skill of the family of their element (Ninjutsu, Wuju,
//   Bakuda, Kido in family order), the Forbidden Sacred Spirit 2100186;
// - the creature pairs 10067-10074 know one skill of their element's family in the small form
//   and two in the big form; the other creatures mix their kind's skills with the beast skills
//   2100188, 2100219, 2100221 and 2100183;
// - the named fighters take the skills of the bosses they resemble; the two test rows 10083 and
//   10084 know the starter skill 2100101.
// Every other part of these rows is the game's own.
// =====================================================================================
const std::vector<Kit>& ourKits()
{
    constexpr int A = 2100160; // family of clan 10002 and of Ninjutsu
    constexpr int B = 2100163; // family of clan 10006 and of Wuju
    constexpr int C = 2100166; // family of clan 10010 and of Bakuda
    constexpr int D = 2100169; // family of clan 10014 and of Kido
    static const std::vector<Kit> kits = {
        {10001, 1310016, 1410027, 1510052, {2100179, A, A + 1, A + 2}},
        // Plain clans.
        {10002, 1310013, 1410017, 1510037, {A, A + 1}},
        {10003, 1310013, 1410017, 1510038, {A, A + 1}},
        {10004, 1310013, 1410017, 1510039, {A, A + 1, A + 2}},
        {10005, 1310013, 1410017, 1510044, {A, A + 1, A + 2}},
        {10006, 1310016, 1410027, 1510045, {B, B + 1}},
        {10007, 1310016, 1410027, 1510046, {B, B + 1}},
        {10008, 1310016, 1410027, 1510047, {B, B + 1, B + 2}},
        {10009, 1310016, 1410027, 1510048, {B, B + 1, B + 2}},
        {10010, 1310001, 1410041, 1510049, {C, C + 1}},
        {10011, 1310001, 1410041, 1510051, {C, C + 1}},
        {10012, 1310001, 1410041, 1510025, {C, C + 1, C + 2}},
        {10013, 1310001, 1410041, 1510072, {C, C + 1, C + 2}},
        {10014, 1310001, 1410049, 1510066, {D, D + 1}},
        {10015, 1310001, 1410049, 1510067, {D, D + 1}},
        {10016, 1310001, 1410049, 1510070, {D, D + 1, D + 2}},
        {10017, 1310001, 1410049, 1510071, {D, D + 1, D + 2}},
        // Named variants.
        {10018, 1310052, 1410073, 1510037, {A, A + 1}},
        {10019, 1310052, 1410073, 1510038, {A, A + 1}},
        {10020, 1310052, 1410073, 1510039, {A, A + 1, A + 2}},
        {10021, 1310052, 1410073, 1510044, {A, A + 1, A + 2}},
        {10022, 1310053, 1410074, 1510045, {B, B + 1}},
        {10023, 1310053, 1410074, 1510046, {B, B + 1}},
        {10024, 1310053, 1410074, 1510047, {B, B + 1, B + 2}},
        {10025, 1310053, 1410074, 1510048, {B, B + 1, B + 2}},
        {10026, 1310044, 1410088, 1510049, {C, C + 1}},
        {10027, 1310044, 1410088, 1510051, {C, C + 1}},
        {10028, 1310044, 1410088, 1510025, {C, C + 1, C + 2}},
        {10029, 1310044, 1410088, 1510072, {C, C + 1, C + 2}},
        {10030, 1310045, 1410089, 1510066, {D, D + 1}},
        {10031, 1310045, 1410089, 1510067, {D, D + 1}},
        {10032, 1310045, 1410089, 1510070, {D, D + 1, D + 2}},
        {10033, 1310045, 1410089, 1510071, {D, D + 1, D + 2}},
        // Bears and named fighters.
        {10034, 1310001, 1410002, 1510072, {C, C + 1}},
        {10035, 1310001, 1410002, 1510072, {C, C + 1, C + 2}},
        {10036, 1310044, 1410041, 1510072, {2100182, C, C + 1, C + 2}},
        {10038, 1310044, 1410041, 1510049, {2100182, C, C + 1, C + 2}},
        {10039, 1310013, 1410017, 1510017, {2100143, A, A + 1}},
        {10040, 1310013, 1410017, 1510015, {2100141, A, A + 2}},
        {10041, 1310045, 1410073, 1510015, {2100151, 2100141, A, A + 1, A + 2}},
        {10042, 1310044, 1410088, 1510056, {2100172, B, B + 1, B + 2}},
        {10043, 1310001, 1410041, 1510053, {2100144, D, D + 1, D + 2}},
        {10049, 1310045, 1410089, 1510057, {2100173, B, B + 1, B + 2}},
        {10050, 1310052, 1410095, 1510070, {2100152, C, C + 1, C + 2}},
        {10051, 1310053, 1410096, 1510071, {2100153, 2100149, 2100150}},
        {10052, 1310001, 1410074, 1510054, {2100184, 2100148, D + 1}},
        // Spirits.
        {10053, 1310001, 1410002, 1510055, {A}},
        {10054, 1310001, 1410002, 1510055, {B}},
        {10055, 1310001, 1410002, 1510055, {C}},
        {10056, 1310001, 1410002, 1510055, {D}},
        {10057, 1310001, 1410002, 1510055, {A + 1}},
        {10058, 1310001, 1410002, 1510055, {B + 1}},
        {10059, 1310001, 1410002, 1510055, {C + 1}},
        {10060, 1310001, 1410002, 1510055, {D + 1}},
        {10061, 1310001, 1410002, 1510055, {A + 2}},
        {10062, 1310001, 1410002, 1510055, {B + 2}},
        {10063, 1310001, 1410002, 1510055, {C + 2}},
        {10064, 1310001, 1410002, 1510055, {D + 2}},
        {10065, 1310001, 1410002, 1510055, {2100186}},
        // Creatures.
        {10067, 0, 0, 0, {A}},
        {10068, 0, 0, 0, {A, A + 1}},
        {10069, 0, 0, 0, {B}},
        {10070, 0, 0, 0, {B, B + 1}},
        {10071, 0, 0, 0, {C}},
        {10072, 0, 0, 0, {C, C + 1}},
        {10073, 0, 0, 0, {D}},
        {10074, 0, 0, 0, {D, D + 1}},
        {10075, 0, 0, 0, {2100188, C, C + 1, 2100219}},
        {10077, 0, 0, 0, {2100188, B, B + 1, 2100221}},
        {10078, 0, 0, 0, {2100188, D, D + 1, 2100219}},
        {10081, 0, 0, 0, {2100188, 2100221}},
        {10082, 0, 0, 0, {2100188, 2100221, 2100183}},
        // Test rows.
        {10083, 1310001, 1410002, 1510014, {2100101}},
        {10084, 0, 0, 0, {2100101}},
    };
    return kits;
}
// ============================== end of our values ====================================

std::map<int, EnemyRow> packagedRows()
{
    std::map<int, const Kit*> kits;
    for (const auto* list : {&toldKits(), &ourKits()}) {
        for (const Kit& kit : *list) {
            if (!kits.emplace(kit.id, &kit).second) {
                throw std::logic_error("EnemyData::packagedRows :: gear and skills given twice >> " +
                                       std::to_string(kit.id));
            }
        }
    }
    std::map<int, EnemyRow> rows;
    for (const BaseRow& base : baseRows()) {
        const auto kit = kits.find(base.id);
        if (kit == kits.end()) {
            throw std::logic_error("EnemyData::packagedRows :: no gear and skills >> " +
                                   std::to_string(base.id));
        }
        EnemyRow row;
        row.id = base.id;
        row.name = base.name;
        row.texture = base.texture;
        row.weapon = kit->second->weapon;
        row.clothing = kit->second->clothing;
        row.head = kit->second->head;
        row.skill = kit->second->skill;
        row.hp = base.hp;
        row.cp = base.cp;
        row.agility = base.agility;
        row.power = base.power;
        row.armor = base.armor;
        row.move = base.move;
        row.type = base.type;
        row.critical = base.critical;
        rows.emplace(row.id, std::move(row));
    }
    return rows;
}

std::map<int, EnemyRow>& table()
{
    static std::map<int, EnemyRow> rows = packagedRows();
    return rows;
}

} // namespace

const std::map<int, EnemyRow>& EnemyData::DATA()
{
    return table();
}

const EnemyRow* EnemyData::get(int id)
{
    const auto& rows = table();
    const auto it = rows.find(id);
    if (it == rows.end()) {
        utils::Logger::error("EnemyData", "get :: enemy not found >> %s", id);
        return nullptr;
    }
    return &it->second;
}

bool EnemyData::setName(int id, std::string name)
{
    auto& rows = table();
    const auto it = rows.find(id);
    if (it == rows.end()) {
        return false;
    }
    it->second.name = std::move(name);
    return true;
}

void EnemyData::reset()
{
    const auto packaged = packagedRows();
    auto& rows = table();
    for (const auto& [id, row] : packaged) {
        rows[id] = row;
    }
}

} // namespace vk::data
