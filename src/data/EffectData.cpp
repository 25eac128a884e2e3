// The effect rows and the family and persistence lookups.
#include "data/EffectData.h"

#include "data/Formula.h"

#include <algorithm>

namespace vk::data {

namespace {

std::map<int, EffectRow> packagedRows()
{
    std::map<int, EffectRow> rows;
    for (int code : {1,  2,  3,  4,  6,  9,  10, 11, 12, 13, 15, 18, 19, 20, 21, 22, 23, 24, 25, 27,
                     29, 30, 33, 37, 41, 42, 44, 45, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 57}) {
        // A row with empty texts still counts: it lets setName() store a name. Having a row is
        // separate from persistence: 16 is persistent without a row, 10 has a row but is not
        // persistent.
        rows[code] = EffectRow{};
    }
    rows[EffectData::CPOT_RESTORE_POWER].formula = EffectData::FORMULA_POWER;
    rows[EffectData::HPOT_RESTORE_POWER].formula = EffectData::FORMULA_POWER;
    rows[EffectData::POISON_POWER].formula = EffectData::FORMULA_POWER_AMOUNT;
    rows[EffectData::DAMAGE_IMMUNE].name = "DAMAGE_IMMUNE";
    return rows;
}

// Built on the first call and shared by all the lookups and writers below; nothing here locks it.
std::map<int, EffectRow>& table()
{
    static std::map<int, EffectRow> rows = packagedRows();
    return rows;
}

} // namespace

bool EffectData::isPersistent(int code)
{
    return std::find(PERSISTANCE_EFFECT.begin(), PERSISTANCE_EFFECT.end(), code) != PERSISTANCE_EFFECT.end();
}

const std::map<int, EffectRow>& EffectData::DATA()
{
    return table();
}

const EffectRow* EffectData::getRow(int code)
{
    const auto& rows = table();
    const auto it = rows.find(code);
    return it == rows.end() ? nullptr : &it->second;
}

bool EffectData::setName(int code, std::string name)
{
    auto& rows = table();
    const auto it = rows.find(code);
    // Uses find() because operator[] would add a row for an unknown code.
    if (it == rows.end()) {
        return false;
    }
    it->second.name = std::move(name);
    return true;
}

// For code 15, power 40, base 10 and bonus 0.5 give 30, and amount is ignored. For code 42, power
// 5 and amount 0.5 give 2.5, rounded to 3. Otherwise 2.9 becomes 2.
int EffectData::effectAmount(int code, int power, double powerBase, double powerBonus, double amount)
{
    const EffectRow* row = getRow(code);
    if (row != nullptr && row->formula == FORMULA_POWER) {
        return Formula::halfUp(powerBase + power * powerBonus);
    }
    if (row != nullptr && row->formula == FORMULA_POWER_AMOUNT) {
        return Formula::halfUp(power * amount);
    }
    return Formula::dropFraction(amount);
}

void EffectData::reset()
{
    const auto packaged = packagedRows();
    auto& rows = table();
    // Assigns row by row so that pointers from getRow() stay valid; names set from the language
    // file are lost.
    for (const auto& [code, row] : packaged) {
        rows[code] = row;
    }
}

} // namespace vk::data
