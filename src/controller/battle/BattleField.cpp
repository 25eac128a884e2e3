// Walkability, reach, walks and empty cells of the battle field.
#include "controller/battle/BattleField.h"

#include "controller/character/CharacterCore.h"
#include "platform/core/Event.h"
#include "utils/Logger.h"

#include <algorithm>
#include <bit>
#include <chrono>

namespace vk::controller::battle {

using character::CharacterCore;
using utils::Logger;

namespace {

constexpr const char* SOURCE = "BattleField";

// The field's shape, for the searches that need no field of their own.
constexpr plat::BitTileMap SHAPE{BattleField::COLS, BattleField::ROWS};

// The cell of each tile index, so the answers' loops divide nothing.
constexpr BattleField::CellList CELLS = [] {
    BattleField::CellList cells{};
    for (int index = 0; index < BattleField::COLS * BattleField::ROWS; ++index) {
        // Tiles are numbered row by row: index 13 gives 13 % 9 = 4 and 13 / 9 = 1, the cell (4,
        // 1).
        cells[static_cast<std::size_t>(index)] = {index % BattleField::COLS, index / BattleField::COLS};
    }
    return cells;
}();

plat::Tile cellAt(int index)
{
    return CELLS[static_cast<std::size_t>(index)];
}

// Owns the shared field; BattleField::_instance only points at what is held here, so the two must
// change together.
std::unique_ptr<BattleField>& instanceSlot()
{
    static std::unique_ptr<BattleField> instance;
    return instance;
}

bool onField(plat::Tile tile)
{
    return tile.x >= 0 && tile.y >= 0 && tile.x < BattleField::COLS && tile.y < BattleField::ROWS;
}

// The cells an object covers on the field, cut at its edges.
plat::BitTileMap::Mask coveredRectangle(const CharacterCore& object)
{
    // An object spreads by size - 1 to each side of its own cell: sizeX 2 at gridX 4 covers
    // columns 3 to 5. A size of 0 counts as 1.
    const int spanX = std::max(1, object.sizeX) - 1;
    const int spanY = std::max(1, object.sizeY) - 1;
    return SHAPE.rectangle(object.gridX - spanX, object.gridY - spanY, object.gridX + spanX,
                           object.gridY + spanY);
}

// The same, without a rectangle for a unit's one cell.
plat::BitTileMap::Mask coveredMask(const CharacterCore& object)
{
    if (object.sizeX <= 1 && object.sizeY <= 1) {
        return SHAPE.bit({object.gridX, object.gridY});
    }
    return coveredRectangle(object);
}

std::string tileText(plat::Tile tile)
{
    return "(" + std::to_string(tile.x) + "," + std::to_string(tile.y) + ")";
}

} // namespace

// Follows the same span rule as coveredRectangle; if the two differed, marked cells and the
// walkable map would show different footprints for one object.
template <class Visit> void BattleField::forEachCoveredCell(const CharacterCore& object, Visit visit)
{
    const int spanX = std::max(1, object.sizeX) - 1;
    const int spanY = std::max(1, object.sizeY) - 1;
    for (int y = object.gridY - spanY; y <= object.gridY + spanY; ++y) {
        for (int x = object.gridX - spanX; x <= object.gridX + spanX; ++x) {
            if (onField({x, y})) {
                visit(plat::Tile{x, y});
            }
        }
    }
}

BattleField* BattleField::_instance = nullptr;

BattleField& BattleField::makeInstance()
{
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<BattleField>();
    }
    _instance = slot.get();
    return *slot;
}

void BattleField::resetInstance()
{
    // Cleared first, so getInstance cannot hand out the field while it is being destroyed.
    _instance = nullptr;
    instanceSlot().reset();
}

BattleField::BattleField() = default;

BattleField::~BattleField()
{
    // Queued jobs capture this, so the thread is disposed of before the members they use go away.
    if (_thread) {
        _thread->dispose();
    }
}

void BattleField::init(Screen screen, PathHandler onPath, NoPathHandler onNoPath)
{
    // This also removes the "complete" listeners, so listeners for the new battle have to be added
    // after init.
    clear();
    _screen = std::move(screen);
    _onPath = std::move(onPath);
    _onNoPath = std::move(onNoPath);
    if (_screen.createField) {
        _screen.createField();
    }
    _map.setAllWalkable(true);
    _thread = std::make_unique<mobile::utils::FrameThread>(false);
    _thread->name = SOURCE;
}

void BattleField::clear()
{
    // An answer's handler may call clear() in the middle of process(): with the list empty and the
    // index at 0, the loop there ends after that answer.
    _requests.clear();
    _nextRequest = 0;
    _pending = 0;
    _displayLeft = 0;
    removeEventListeners(plat::Event::COMPLETE);
    if (_thread) {
        // A job may be running this very call; the thread object goes with the next init.
        _thread->dispose();
    }
}

void BattleField::refreshWalkable(const std::vector<CharacterCore*>& fieldObjects)
{
    Mask covered = 0;
    for (CharacterCore* object : fieldObjects) {
        if (object != nullptr && object->blockage) {
            covered |= coveredMask(*object);
        }
    }
    // Replaces the whole map, so single tiles changed through setWalkable since the last refresh
    // lose that change.
    _map.setWalkableTiles(~covered);
}

void BattleField::setWalkable(plat::Tile grid, bool walkable)
{
    _map.setWalkable(grid, walkable);
}

std::vector<plat::Tile> BattleField::coveredCells(const CharacterCore& object)
{
    std::vector<plat::Tile> cells;
    forEachCoveredCell(object, [&cells](plat::Tile cell) { cells.push_back(cell); });
    return cells;
}

void BattleField::showGridRange(plat::Tile start, int range)
{
    // The check spares building the tile's text when info lines are not written.
    if (Logger::writes(Logger::LOG_INFO)) {
        Logger::info(SOURCE, "showGridRange :: start >> %s :: range >> %s", tileText(start), range);
    }
    // Emptied when the display is asked for, not when it is answered, so two displays queued
    // before a job runs both add their cells to results.
    results.clear();
    if (_screen.resetGridDisplay) {
        _screen.resetGridDisplay();
    }
    // A request for every walkable cell within range as the crow walks, row by row; one entry
    // holds them all, and their answers come in that order.
    const Mask cells = _map.diamond(start, range) & _map.walkableTiles();
    // With no cell to ask about and nothing waiting, no answer would ever raise "complete", so it
    // is raised here. If something is waiting, its answer raises it.
    if (cells == 0 && pendingRequests() == 0) {
        dispatchEventWith(plat::Event::COMPLETE);
        return;
    }
    if (cells != 0) {
        _requests.push_back({start, start, range, RequestType::DISPLAY, cells});
        // One entry counts as many requests as it has cells: a display of 5 cells adds 5.
        _pending += std::popcount(cells);
    }
    // One job answers every request waiting, so the display takes one.
    _thread->addProcess([this] { process(); });
    _thread->start();
}

void BattleField::getPath(plat::Tile start, plat::Tile end)
{
    _requests.push_back({start, end, 0, RequestType::MOVE, 0});
    ++_pending;
    // An earlier job may already answer this walk; the job added here then finds nothing waiting
    // and does no work.
    _thread->addProcess([this] { process(); });
    _thread->start();
}

void BattleField::process()
{
    // A call made while an answer is being handed out returns at once; the running loop picks up
    // whatever that answer queued.
    if (_processing) {
        return;
    }
    _processing = true;
    // Every request waiting is answered in this job, those that answers add included: a
    // search on 45 tiles is short, and a loop keeps chains of answers off the stack.
    while (_nextRequest < _requests.size()) {
        // Taken as a copy, because an answer's handler may add to or clear _requests and leave a
        // reference dangling.
        const Request request = _requests[_nextRequest++];
        // Emptied before the last request is answered, not after, or requests queued by that
        // answer would be lost.
        if (_nextRequest == _requests.size()) {
            _requests.clear();
            _nextRequest = 0;
        }
        if (request.type == RequestType::DISPLAY) {
            answerDisplay(request);
        } else {
            // Counted off before the answer, so that the last walk sees 0 pending and raises
            // "complete".
            --_pending;
            const auto began = std::chrono::steady_clock::now();
            const bool found = _finder.findPath(_map, request.start, request.end, _walk);
            if (found && _thread) {
                const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - began);
                _thread->setProcessTime(static_cast<int>(took.count()));
            }
            answerMove(request, found);
        }
    }
    _processing = false;
}

BattleField::Mask BattleField::reach(plat::Tile start, int most)
{
    const Mask walkable = _map.walkableTiles();
    // The walkable tiles are part of the comparison, so a changed map leads to a new search
    // without anyone having to discard the old one.
    if (_reachWalkable != walkable || !(_reachStart == start) || _reachMost != most) {
        _reach = plat::BitPathFinder::reach(_map, start, most);
        _reachWalkable = walkable;
        _reachStart = start;
        _reachMost = most;
    }
    return _reach;
}

// The request's cells were chosen when the display was asked for, so walkability is read again
// here: a tile blocked since then stays dark.
void BattleField::answerDisplay(const Request& request)
{
    // A cell is lit when a walk of at most range steps leads there: the reach holds them all,
    // and a lookup in it takes no time worth reporting.
    const Mask lit = request.cells & reach(request.start, request.range) & _map.walkableTiles();
    if (lit != 0 && _thread) {
        _thread->setProcessTime(0);
    }
    // Each cell's answer leaves the cells after it pending, as one request a cell would.
    _pending -= std::popcount(request.cells);
    plat::forEachTile(lit, [&](int index) {
        // Keeps only the cells after this one: with cells 1, 2 and 5, lighting 2 clears bits 0 to
        // 2 and leaves one pending. Later cells that turn out unreachable still count.
        _displayLeft = request.cells & (~Mask{0} << index << 1);
        const plat::Tile cell = cellAt(index);
        if (_screen.activateGrid) {
            _screen.activateGrid(cell.x, cell.y);
        }
        results.push_back(cell);
    });
    // Unreachable cells after the last lit one would otherwise stay counted and hold back
    // "complete".
    _displayLeft = 0;
    completeWhenDone();
}

void BattleField::answerMove(const Request& request, bool found)
{
    if (found) {
        // The walker leaves its tile, so that tile opens and stays open until the map is next
        // changed. The end tile is not closed here.
        _map.setWalkable(request.start, true);
        if (_screen.activateGrid) {
            for (plat::Tile cell : _walk) {
                _screen.activateGrid(cell.x, cell.y);
            }
        }
        if (_onPath) {
            // findPath fills the same _walk for each move, so a handler that keeps the path needs
            // its own copy.
            _onPath(_walk);
        }
    } else {
        Logger::error(SOURCE, "getPath :: no path >> %s :: %s", tileText(request.start),
                      tileText(request.end));
        if (_onNoPath) {
            _onNoPath();
        }
    }
    // Comes after the handlers, so a handler that asks for another walk puts "complete" off until
    // that one is answered too.
    completeWhenDone();
}

void BattleField::completeWhenDone()
{
    if (pendingRequests() == 0) {
        dispatchEventWith(plat::Event::COMPLETE);
    }
}

plat::Tile BattleField::getNearestEmptyGrid(plat::Tile targetGrid,
                                            const std::vector<plat::Tile>& occupied) const
{
    CellMask taken{};
    for (plat::Tile cell : occupied) {
        // Cells off the field are skipped, as they would index outside the array.
        if (onField(cell)) {
            taken[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = true;
        }
    }
    return nearestFreeCell(targetGrid, taken);
}

// Measures distance in steps along the grid and ignores walkability. A result of (0, 0) can be a
// free cell or mean that none is free.
plat::Tile BattleField::nearestFreeCell(plat::Tile targetGrid, const CellMask& occupied)
{
    plat::Tile best{0, 0};
    int bestDistance = -1;
    for (int x = 0; x < COLS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            if (occupied[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                continue;
            }
            const plat::Tile cell{x, y};
            const int distance = getDistance(cell, targetGrid);
            // Strictly less, so the first cell scanned wins a tie: with (4, 2) taken and its
            // neighbours free, a search around it gives (3, 2), the lowest column.
            if (bestDistance < 0 || distance < bestDistance) {
                best = cell;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Adds to the marks already in cells and does not look at blockage, so the caller chooses which
// objects count.
void BattleField::markCovered(const CharacterCore& object, CellMask& cells)
{
    forEachCoveredCell(object, [&cells](plat::Tile cell) {
        cells[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = true;
    });
}

int BattleField::emptyCells(const std::vector<CharacterCore*>& fieldObjects, CellList& cells)
{
    Mask covered = 0;
    for (CharacterCore* object : fieldObjects) {
        // A negative grid position means the object is not placed, so it covers nothing here.
        if (object != nullptr && object->blockage && object->gridX >= 0 && object->gridY >= 0) {
            covered |= coveredMask(*object);
        }
    }
    int count = 0;
    // Fills cells from the front in index order; entries from count on are left untouched.
    plat::forEachTile(SHAPE.all() & ~covered,
                      [&](int index) { cells[static_cast<std::size_t>(count++)] = cellAt(index); });
    return count;
}

std::vector<std::string> BattleField::getEmptyGrids(const std::vector<CharacterCore*>& fieldObjects) const
{
    CellList cells;
    const int count = emptyCells(fieldObjects, cells);
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        const plat::Tile cell = cells[static_cast<std::size_t>(i)];
        // Columns end at 8 and rows at 4, so each key is two digits and unambiguous: (4, 1) gives
        // "41".
        keys.push_back(std::to_string(cell.x) + std::to_string(cell.y));
    }
    return keys;
}

} // namespace vk::controller::battle
