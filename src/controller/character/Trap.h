// A field object of a battle: a trap, an obstacle or an orb, built from a trap table row at a
// level, with its picture behind the trap view contract. It has no character view. Its record is
// whole from its making, so its stats and kind are read once; a trap the battle makes itself (an
// orb, a laid trap) is read straight from its row, with no record built.
#pragma once

#include "controller/character/CharacterCore.h"

#include <memory>

namespace vk::view {
class ITrapView;
}

namespace vk::data {
struct TrapRow;
}

namespace vk::controller::character {

class Trap : public CharacterCore, public std::enable_shared_from_this<Trap>
{
public:
    // The class name, after the view package, under which the trap view is registered.
    static constexpr const char* VIEW_CLASS = "TrapView";

    // The trap of a table id at the level of tObj (1 when missing, 0 or less), with every other
    // field of tObj but id laid over the record (hp in hit points). nullptr, with an error
    // line, for an id without a row: the spawn is skipped.
    static std::shared_ptr<Trap> create(int id, const nlohmann::json& tObj);
    // The same trap for a tObj of only its level, read from the row alone.
    static std::shared_ptr<Trap> create(int id, int level);
    // The unit id is the table id: traps of one kind share it.
    Trap(int id, std::shared_ptr<nlohmann::json> data);
    // A trap of the row at the level, with an empty record (create(id, level) makes it).
    Trap(int id, const data::TrapRow& row, int level);
    ~Trap() override;

    // Power by level: a row power below 100 stands as it is; from 100 up it grows with the
    // level, 1 at level 1 and power + 1 at level 99.
    static int powerAtLevel(int rowPower, int level);

    view::ITrapView* view() const { return _view.get(); }
    // Never used up and never stops a walk.
    bool persistance() const;
    // OBSTACLE, INSTANT, EFFECT or PERSIST.
    int type() const;
    int effect() const;
    int duration() const;
    int amount() const;

    // Plays the view once; a used-up (dead) trap disposes itself when the animation ends and
    // stays alive until then.
    void playAnimation();
    // Disposes the view, then the unit state.
    void dispose() override;

    // Set by the battle for orbs: only these count towards the orb limit and orb changes.
    bool isOrb = false;

private:
    // Makes the view and fills the unit (after the stats are held).
    void attachView(bool visible);

    std::shared_ptr<view::ITrapView> _view;
    bool _persistance = false;
    int _type = 0;
    int _effect = 0;
    int _duration = 0;
    int _amount = 0;
};

} // namespace vk::controller::character
