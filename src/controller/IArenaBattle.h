// The battle engine's operations that an arena fight uses: queue the units of both teams, open
// the battle, and read who won once "BattleEnd" has been raised. The engine serves them as they
// stand; tests install a recorder.
#pragma once

#include <memory>

namespace vk::controller::character {
class CharacterDisplay;
}

namespace vk::controller {

class IArenaBattle
{
public:
    using UnitPtr = std::shared_ptr<character::CharacterDisplay>;

    // A queued cell of -9 is chosen at random when the battle starts.
    static constexpr int RANDOM_CELL = -9;
    // winner: the player's side won, or lost; 0 is undecided or quit by the player.
    static constexpr int WINNER_PLAYER = 1;
    static constexpr int WINNER_OPPONENT = 2;

    virtual ~IArenaBattle() = default;

    // Queues a unit for the next battle on a side (1 the player's, 2 the opponent's) and cell.
    virtual void joinBattle(const UnitPtr& unit, int team, int gridX = RANDOM_CELL,
                            int gridY = RANDOM_CELL) = 0;
    // Opens the battle screen with the queued units.
    virtual void show() = 0;
    // The outcome of the battle that ended last.
    virtual int winner() const = 0;
};

} // namespace vk::controller
