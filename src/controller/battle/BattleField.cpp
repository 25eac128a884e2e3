// Walkability, reach, walks and empty cells of the battle field.
#include "controller/battle/BattleField.h"

#include "controller/character/CharacterCore.h"
#include "platform/core/Event.h"
#include "utils/Logger.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace vk::controller::battle {

using character::CharacterCore;
using utils::Logger;

namespace {

constexpr const char* SOURCE = "BattleField";

std::unique_ptr<BattleField>& instanceSlot()
{
    static std::unique_ptr<BattleField> instance;
    return instance;
}

bool onField(plat::Tile tile)
{
    return tile.x >= 0 && tile.y >= 0 && tile.x < BattleField::COLS && tile.y < BattleField::ROWS;
}

std::string tileText(plat::Tile tile)
{
    return "(" + std::to_string(tile.x) + "," + std::to_string(tile.y) + ")";
}

} // namespace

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

BattleField& BattleField::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<BattleField>();
    }
    return *slot;
}

void BattleField::resetInstance()
{
    instanceSlot().reset();
}

BattleField::BattleField() = default;

BattleField::~BattleField()
{
    if (_thread) {
        _thread->dispose();
    }
}

void BattleField::init(Screen screen, PathHandler onPath, NoPathHandler onNoPath)
{
    clear();
    _screen = std::move(screen);
    _onPath = std::move(onPath);
    _onNoPath = std::move(onNoPath);
    if (_screen.createField) {
        _screen.createField();
    }
    _map = plat::TileMap(COLS, ROWS, true);
    _stepsValid = false;
    _thread = std::make_unique<mobile::utils::FrameThread>(false);
    _thread->name = SOURCE;
}

void BattleField::clear()
{
    _requests.clear();
    _nextRequest = 0;
    removeEventListeners(plat::Event::COMPLETE);
    if (_thread) {
        // A job may be running this very call; the thread object goes with the next init.
        _thread->dispose();
    }
}

void BattleField::refreshWalkable(const std::vector<CharacterCore*>& fieldObjects)
{
    _map.setAllWalkable(true);
    _stepsValid = false;
    for (CharacterCore* object : fieldObjects) {
        if (object != nullptr && object->blockage) {
            forEachCoveredCell(*object, [this](plat::Tile cell) { _map.setWalkable(cell, false); });
        }
    }
}

void BattleField::setWalkable(plat::Tile grid, bool walkable)
{
    setTileWalkable(grid, walkable);
}

void BattleField::setTileWalkable(plat::Tile grid, bool walkable)
{
    _map.setWalkable(grid, walkable);
    _stepsValid = false;
}

std::vector<plat::Tile> BattleField::coveredCells(const CharacterCore& object)
{
    std::vector<plat::Tile> cells;
    forEachCoveredCell(object, [&cells](plat::Tile cell) { cells.push_back(cell); });
    return cells;
}

void BattleField::showGridRange(plat::Tile start, int range)
{
    if (Logger::writes(Logger::LOG_INFO)) {
        Logger::info(SOURCE, "showGridRange :: start >> %s :: range >> %s", tileText(start), range);
    }
    results.clear();
    if (_screen.resetGridDisplay) {
        _screen.resetGridDisplay();
    }
    int added = 0;
    for (int y = 0; y < ROWS; ++y) {
        for (int x = 0; x < COLS; ++x) {
            if (getDistance(start, {x, y}) <= range && _map.isWalkable({x, y})) {
                _requests.push_back({start, {x, y}, range, RequestType::DISPLAY});
                ++added;
            }
        }
    }
    if (added == 0 && pendingRequests() == 0) {
        dispatchEventWith(plat::Event::COMPLETE);
        return;
    }
    // One job answers every request waiting, so the display takes one.
    _thread->addProcess([this] { process(); });
    _thread->start();
}

void BattleField::getPath(plat::Tile start, plat::Tile end)
{
    _requests.push_back({start, end, 0, RequestType::MOVE});
    _thread->addProcess([this] { process(); });
    _thread->start();
}

void BattleField::process()
{
    if (_processing) {
        return;
    }
    _processing = true;
    // Every request waiting is answered in this job, those that answers add included: a
    // search on 45 tiles is short, and a loop keeps chains of answers off the stack.
    while (_nextRequest < _requests.size()) {
        const Request request = _requests[_nextRequest++];
        if (_nextRequest == _requests.size()) {
            _requests.clear();
            _nextRequest = 0;
        }
        if (request.type == RequestType::DISPLAY) {
            answerDisplay(request);
        } else {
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

int BattleField::stepsTo(plat::Tile start, plat::Tile cell, int most)
{
    if (!_stepsValid || !(_stepsStart == start) || _stepsMost != most) {
        _finder.stepsFrom(_map, start, _steps, most);
        _stepsStart = start;
        _stepsMost = most;
        _stepsValid = true;
    }
    return _map.isWalkable(cell) ? _steps[_map.index(cell)] : plat::PathFinder::NO_WALK;
}

void BattleField::answerDisplay(const Request& request)
{
    // The walk's length is all a display needs; a lookup in one search's step counts gives it,
    // and takes no time worth reporting.
    const int steps = stepsTo(request.start, request.end, request.range);
    if (steps != plat::PathFinder::NO_WALK && _thread) {
        _thread->setProcessTime(0);
    }
    if (steps != plat::PathFinder::NO_WALK && steps <= request.range) {
        if (_screen.activateGrid) {
            _screen.activateGrid(request.end.x, request.end.y);
        }
        results.push_back(request.end);
    }
    completeWhenDone();
}

void BattleField::answerMove(const Request& request, bool found)
{
    if (found) {
        setTileWalkable(request.start, true);
        if (_screen.activateGrid) {
            for (plat::Tile cell : _walk) {
                _screen.activateGrid(cell.x, cell.y);
            }
        }
        if (_onPath) {
            _onPath(_walk);
        }
    } else {
        Logger::error(SOURCE, "getPath :: no path >> %s :: %s", tileText(request.start),
                      tileText(request.end));
        if (_onNoPath) {
            _onNoPath();
        }
    }
    completeWhenDone();
}

void BattleField::completeWhenDone()
{
    if (pendingRequests() == 0) {
        dispatchEventWith(plat::Event::COMPLETE);
    }
}

int BattleField::getDistance(plat::Tile p1, plat::Tile p2)
{
    return std::abs(p1.x - p2.x) + std::abs(p1.y - p2.y);
}

plat::Tile BattleField::getNearestEmptyGrid(plat::Tile targetGrid,
                                            const std::vector<plat::Tile>& occupied) const
{
    CellMask taken{};
    for (plat::Tile cell : occupied) {
        if (onField(cell)) {
            taken[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = true;
        }
    }
    return nearestFreeCell(targetGrid, taken);
}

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
            if (bestDistance < 0 || distance < bestDistance) {
                best = cell;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void BattleField::markCovered(const CharacterCore& object, CellMask& cells)
{
    forEachCoveredCell(object, [&cells](plat::Tile cell) {
        cells[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = true;
    });
}

int BattleField::emptyCells(const std::vector<CharacterCore*>& fieldObjects, CellList& cells)
{
    CellMask covered{};
    for (CharacterCore* object : fieldObjects) {
        if (object == nullptr || !object->blockage || object->gridX < 0 || object->gridY < 0) {
            continue;
        }
        markCovered(*object, covered);
    }
    int count = 0;
    for (int y = 0; y < ROWS; ++y) {
        for (int x = 0; x < COLS; ++x) {
            if (!covered[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                cells[static_cast<std::size_t>(count++)] = {x, y};
            }
        }
    }
    return count;
}

std::vector<std::string> BattleField::getEmptyGrids(const std::vector<CharacterCore*>& fieldObjects) const
{
    CellList cells;
    const int count = emptyCells(fieldObjects, cells);
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        const plat::Tile cell = cells[static_cast<std::size_t>(i)];
        keys.push_back(std::to_string(cell.x) + std::to_string(cell.y));
    }
    return keys;
}

} // namespace vk::controller::battle
