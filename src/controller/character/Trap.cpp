// Field traps: the record from the trap table, the view and self-disposal after the last play.
#include "controller/character/Trap.h"

#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/Formula.h"
#include "data/TrapData.h"
#include "utils/GF.h"
#include "view/ITrapView.h"

#include <nlohmann/json.hpp>

namespace vk::controller::character {

using data::Formula;
using nlohmann::json;

namespace {

constexpr auto intOf = &RecordReader::intOf;
constexpr auto field = &RecordReader::field;

// The record of every trap made from its row: nothing reads or writes it, so one empty record
// serves them all.
const std::shared_ptr<json>& rowTrapRecord()
{
    static const std::shared_ptr<json> empty = std::make_shared<json>(json::object());
    return empty;
}

} // namespace

int Trap::powerAtLevel(int rowPower, int level)
{
    if (rowPower < 100) {
        return rowPower;
    }
    return Formula::halfUp(static_cast<double>(rowPower) * (level - 1) / 98) + 1;
}

std::shared_ptr<Trap> Trap::create(int id, int level)
{
    const data::TrapRow* row = data::TrapData::get(id);
    if (row == nullptr) {
        return nullptr;
    }
    // Advances the shared counter, as a record's id would.
    context().createIdCounter(data::AssetData::TRAP_PREFIX);
    return std::make_shared<Trap>(id, *row, level);
}

std::shared_ptr<Trap> Trap::create(int id, const json& tObj)
{
    const data::TrapRow* row = data::TrapData::get(id);
    if (row == nullptr) {
        return nullptr;
    }
    int level = intOf(field(tObj, "level"));
    if (level <= 0) {
        level = 1;
    }
    auto record = std::make_shared<json>(json{
        // Advances the shared counter; the trap itself is known by its table id.
        {"id", context().createIdCounter(data::AssetData::TRAP_PREFIX)},
        {"level", level},
        {"name", row->name},
        {"cp", 0},
        {"type", row->type},
        {"persistance", row->persistance},
        {"visible", row->visible},
        {"blockage", row->blockage},
        {"hp", Formula::trapHp(row->hp, level)},
        {"agility", 0},
        {"range", row->range},
        {"effect", row->effect},
        {"amount", 0},
        {"duration", row->duration},
        {"power", powerAtLevel(row->power, level)},
    });
    if (tObj.is_object()) {
        for (auto it = tObj.begin(); it != tObj.end(); ++it) {
            if (it.key() == "id") {
                continue;
            }
            (*record)[it.key()] =
                it.key() == "hp" ? json(Formula::halfUp(RecordReader::realOf(it.value()) / 20)) : it.value();
        }
    }
    return std::make_shared<Trap>(id, std::move(record));
}

Trap::Trap(int id, std::shared_ptr<json> data) : CharacterCore(id, std::move(data))
{
    const json& own = record();
    blockage = intOf(field(own, "blockage")) != 0;
    _persistance = intOf(field(own, "persistance")) == 1;
    _type = intOf(field(own, "type"));
    _effect = intOf(field(own, "effect"));
    _duration = intOf(field(own, "duration"));
    _amount = intOf(field(own, "amount"));
    // A trap uses no skill: no rows are held.
    holdReadStats(readRecordStats());
    attachView(intOf(field(own, "visible")) != 0);
}

Trap::Trap(int id, const data::TrapRow& row, int level) : CharacterCore(id, rowTrapRecord())
{
    blockage = row.blockage != 0;
    _persistance = row.persistance == 1;
    _type = row.type;
    _effect = row.effect;
    _duration = row.duration;
    // The orbs and laid traps of a row and level are alike: their stats are read once and shared.
    TypedRecordCache& typed = typedRecords();
    const json spawn(level);
    const TypedRecordCache::Typed* kept = typed.find(TypedRecordCache::Kind::TRAP, id, row.name, spawn);
    std::shared_ptr<const RecordStats> stats = kept ? kept->stats : nullptr;
    if (!stats) {
        // What create(id, tObj) writes into the record and a read takes back out: the curves at
        // a level of at least 1, the level as given.
        const int curveLevel = level <= 0 ? 1 : level;
        auto read = std::make_shared<RecordStats>();
        read->name = row.name;
        read->level = level;
        read->type = row.type;
        read->hp = Formula::trapHp(row.hp, curveLevel);
        read->power = powerAtLevel(row.power, curveLevel);
        stats = std::move(read);
        typed.store(TypedRecordCache::Kind::TRAP, id, row.name, spawn, {nullptr, stats});
    }
    holdReadStats(std::move(stats));
    attachView(row.visible != 0);
}

void Trap::attachView(bool visible)
{
    _view = utils::GF::getClassInstance<view::ITrapView>(data::Config::SOURCE_PACKAGE_VIEW() + VIEW_CLASS);
    _view->attach(id());
    if (!visible) {
        _view->hide();
    }
    restoreStatus();
}

Trap::~Trap()
{
    if (_view) {
        _view->dispose();
    }
}

bool Trap::persistance() const
{
    return _persistance;
}

int Trap::type() const
{
    return _type;
}

int Trap::effect() const
{
    return _effect;
}

int Trap::duration() const
{
    return _duration;
}

int Trap::amount() const
{
    return _amount;
}

void Trap::playAnimation()
{
    if (!_view) {
        return;
    }
    if (isDead) {
        // The battle has already let go of a used-up trap: it holds itself until its last
        // animation has played.
        if (auto self = weak_from_this().lock()) {
            _view->addEventListener(view::ITrapView::EVT_COMPLETE, [self] {
                const auto keep = self;
                keep->dispose();
            });
        } else {
            _view->addEventListener(view::ITrapView::EVT_COMPLETE, [this] { dispose(); });
        }
    }
    _view->play();
}

void Trap::dispose()
{
    if (_view) {
        auto view = std::move(_view);
        view->dispose();
    }
    CharacterCore::dispose();
}

} // namespace vk::controller::character
