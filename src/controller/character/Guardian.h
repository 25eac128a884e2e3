// The battle unit of a guardian, a companion creature the player owns and equips. Built from
// the guardian's static record and the owned copy, whose level, experience and extra skill
// ranks raise it.
#pragma once

#include "controller/character/CharacterDisplay.h"

#include <memory>
#include <vector>

namespace vk::controller::character {

class Guardian : public CharacterDisplay
{
public:
    static constexpr const char* TYPE = "guardian";

    // The unit of the guardian with that asset id over the owned record (or any record with at
    // least an id, for a preview); every call takes a new unit id. nullptr, with an error line,
    // when the guardian has no record.
    static std::shared_ptr<Guardian> create(int id, const nlohmann::json& data);
    Guardian(int unitId, std::shared_ptr<nlohmann::json> record, const nlohmann::json& owned);
    ~Guardian() override;

    // The guardian record of the owned record's id, looked up at each read; nullptr when none.
    const nlohmann::json* gdata() const;
    int levelmax() const;
    // The owned record the unit was built from.
    const nlohmann::json& owned() const { return *_owned; }

    // The guardian record's attribute list; teammates match it for their team bonus.
    std::vector<int> attribute() const override;
    // The guardian's own asset id.
    int getIconId() const override;

private:
    std::unique_ptr<nlohmann::json> _owned;
};

} // namespace vk::controller::character
