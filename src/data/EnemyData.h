// The fixed table of the 88 enemies that quest flows name by id (10001-10088) and that the
// Shadow Clone effect summons. Only the names change at run time, from the language file.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vk::data {

struct EnemyRow
{
    // Equal to the row's key.
    int id = 0;
    std::string name;
    // Asset ids of the gear whose part movies draw a human-shaped enemy; 0 on creature rows.
    int weapon = 0;
    int clothing = 0;
    int head = 0;
    // "g" + a number: prebuilt atlases that draw a creature-shaped enemy; "" on human rows.
    std::string texture;
    // One to seven skill ids, in the order the enemy's turn considers them (an id may repeat).
    std::vector<int> skill;
    // Curve numbers of the enemy curves; an `hp` above 10 is the unit's hit points instead.
    int hp = 1;
    int cp = 1;
    int agility = 1;
    int power = 1;
    int armor = 1;
    // Cells per move.
    int move = 2;
    // 2: a scripted boss; 1: ordinary, drawn at boss scale; 0: ordinary.
    int type = 0;
    // Carried by four rows; no rule reads it. 0 elsewhere.
    int critical = 0;
};

class EnemyData
{
public:
    EnemyData() = delete;

    static constexpr int FIRST_ID = 10001;
    static constexpr int LAST_ID = 10088;

    // The id-to-row map, built at the first read and the same object for the life of the
    // application, so that names written into it stay.
    static const std::map<int, EnemyRow>& DATA();

    // The row of an enemy id, or nullptr with an error line for an id without a row.
    static const EnemyRow* get(int id);

    // Writes a row's name from the language file. False, and nothing changes, for an id without
    // a row; the caller logs the skipped line. The name is the only writable field.
    static bool setName(int id, std::string name);

    // Test hook: puts every row back to its packaged state, in place.
    static void reset();
};

} // namespace vk::data
