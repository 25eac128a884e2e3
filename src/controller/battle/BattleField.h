// The 9 x 5 battle field: which tiles can be walked, the cells a unit can reach in a turn, the
// walks themselves and the empty-cell searches used for placement. Path requests run as jobs of
// a frame job queue, so a range display answers on the next frame, never inside the call. The
// field's tiles are the bits of one word and its searches run in fixed arrays: a turn's requests
// allocate nothing.
#pragma once

#include "mobile/utils/FrameThread.h"
#include "platform/core/EventDispatcher.h"
#include "platform/path/BitPathFinder.h"
#include "platform/path/BitTileMap.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vk::controller::character {
class CharacterCore;
}

namespace vk::controller::battle {

class BattleField : public plat::EventDispatcher
{
public:
    static constexpr int COLS = 9;
    static constexpr int ROWS = 5;
    // One flag per cell, by column then row.
    using CellMask = std::array<std::array<bool, ROWS>, COLS>;
    // Up to every cell of the field, in a list's order; the count says how many are used.
    using CellList = std::array<plat::Tile, COLS * ROWS>;

    static BattleField& getInstance() { return _instance ? *_instance : makeInstance(); }
    static BattleField& i() { return getInstance(); }
    // Test hook: a fresh field for the next test.
    static void resetInstance();

    BattleField();
    ~BattleField() override;

    // Where the field lights cells and hands its walks; the battle engine sets both.
    struct Screen
    {
        std::function<void()> createField;
        std::function<void()> resetGridDisplay;
        std::function<void(int gridX, int gridY)> activateGrid;
    };
    using PathHandler = std::function<void(const std::vector<plat::Tile>& path)>;
    using NoPathHandler = std::function<void()>;

    // A new battle: the screen builds or resets its cells, every tile walkable, the requests of
    // an earlier battle dropped unanswered.
    void init(Screen screen, PathHandler onPath, NoPathHandler onNoPath);
    // The battle ended: pending requests are dropped and no listener hears of them.
    void clear();

    // Every tile walkable, then every cell covered by a blocking object unwalkable.
    void refreshWalkable(const std::vector<character::CharacterCore*>& fieldObjects);
    // A cell off the field is ignored.
    void setWalkable(plat::Tile grid, bool walkable);
    bool isWalkable(plat::Tile grid) const { return _map.isWalkable(grid); }

    // Lights the cells a unit on start reaches in at most range steps and collects them in
    // results; "complete" follows when every request is answered (on a later frame, or at once
    // when no request was needed).
    void showGridRange(plat::Tile start, int range);
    // Finds a walk; its answer goes to the path handler, or to the no-path handler.
    void getPath(plat::Tile start, plat::Tile end);

    static int getDistance(plat::Tile p1, plat::Tile p2)
    {
        return std::abs(p1.x - p2.x) + std::abs(p1.y - p2.y);
    }
    // The nearest cell, columns then rows, without a living unit on its own cell; (0, 0) when
    // none is free.
    plat::Tile getNearestEmptyGrid(plat::Tile targetGrid, const std::vector<plat::Tile>& occupied) const;
    // The same search with the occupied cells marked.
    static plat::Tile nearestFreeCell(plat::Tile targetGrid, const CellMask& occupied);
    // The keys "xy" of the cells not covered by a placed blocking object, row by row.
    std::vector<std::string> getEmptyGrids(const std::vector<character::CharacterCore*>& fieldObjects) const;
    // The same cells into cells; returns how many there are.
    static int emptyCells(const std::vector<character::CharacterCore*>& fieldObjects, CellList& cells);
    // Marks every cell a blocking object covers.
    static void markCovered(const character::CharacterCore& object, CellMask& cells);
    // Every cell the object covers, cut at the field's edges.
    static std::vector<plat::Tile> coveredCells(const character::CharacterCore& object);

    // The cells found reachable by the last range display.
    std::vector<plat::Tile> results;

    // The cells of range displays and the walks not answered yet.
    int pendingRequests() const { return _pending + std::popcount(_displayLeft); }

private:
    using Mask = plat::BitTileMap::Mask;

    // The cells of one range display, answered together, or a walk.
    enum class RequestType
    {
        DISPLAY,
        MOVE
    };
    struct Request
    {
        plat::Tile start;
        plat::Tile end;
        int range = 0;
        RequestType type = RequestType::DISPLAY;
        // A display's cells, each a request of its own to pendingRequests().
        Mask cells = 0;
    };

    static BattleField& makeInstance();

    // Calls visit with each cell the object covers, row by row.
    template <class Visit>
    static void forEachCoveredCell(const character::CharacterCore& object, Visit visit);

    void process();
    void answerDisplay(const Request& request);
    void answerMove(const Request& request, bool found);
    void completeWhenDone();
    // The tiles a walk from start reaches in at most most steps on the map as it is now; one
    // search serves again while the start, the reach and every tile stay the same.
    Mask reach(plat::Tile start, int most);

    // The field while one exists; its owner lives in the .cpp.
    static BattleField* _instance;

    plat::BitTileMap _map{COLS, ROWS, true};
    plat::BitPathFinder _finder;
    // Requests in order; those before _nextRequest are answered. Emptied once all are.
    std::vector<Request> _requests;
    std::size_t _nextRequest = 0;
    // The requests queued, but for the cells of the display being answered: those after the
    // cell being answered are in _displayLeft.
    int _pending = 0;
    Mask _displayLeft = 0;
    // The walk of the last move request.
    plat::Path _walk;
    // The last reach found and what it was found from.
    Mask _reach = 0;
    Mask _reachWalkable = 0;
    plat::Tile _reachStart{-1, -1};
    int _reachMost = -1;
    bool _processing = false;
    Screen _screen;
    PathHandler _onPath;
    NoPathHandler _onNoPath;
    std::unique_ptr<mobile::utils::FrameThread> _thread;
};

} // namespace vk::controller::battle
