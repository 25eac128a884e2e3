// The unit side of a character on screen: view creation, animation ends, walks and bars.
#include "controller/character/CharacterDisplay.h"

#include "controller/character/RecordReader.h"
#include "data/Config.h"
#include "data/EffectData.h"
#include "utils/GF.h"
#include "utils/Logger.h"
#include "view/IBattleScene.h"
#include "view/ICharacterView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vk::controller::character {

using nlohmann::json;
using utils::Logger;

namespace {

// Packed as 0xRRGGBB, so this is pure red; move() passes it with the damage text.
constexpr std::uint32_t COMBAT_RED = 0xFF0000;
constexpr double ACTION_VOLUME = 0.4;

} // namespace

CharacterDisplay::CharacterDisplay(int id, std::shared_ptr<json> record)
    : CharacterCore(id, std::move(record))
{
}

// dispose() moves the view out of _view, so a unit disposed earlier finds nothing here and its
// view is disposed once.
CharacterDisplay::~CharacterDisplay()
{
    if (_view) {
        _view->dispose();
    }
}

void CharacterDisplay::dispose()
{
    Logger::info(logSource(), "dispose");
    if (_view) {
        // Taken out first: a view that reports back while it is disposed finds no view.
        auto view = std::move(_view);
        view->dispose();
    }
    CharacterCore::dispose();
}

void CharacterDisplay::initForBattle()
{
    CharacterCore::initForBattle();
    if (_view) {
        // The listener captures this, so it is valid only while the unit lives; the destructor
        // disposes a view that is still held. The call is virtual, so an override of
        // actionComplete() in a derived unit runs.
        _view->setEventListener(EVT_ACTION_COMPLETE, this, [this] { actionComplete(); });
    }
    refreshHealthBar();
}

// A death takes two passes. At 0 HP the first sets isDead, starts the death animation and returns
// before the battle is told; when that animation ends, the second skips the branch and hands the
// turn flow back. Without a view no second end would come, so the first pass falls through and
// tells the battle at once.
void CharacterDisplay::actionComplete()
{
    Logger::info(logSource(), "actionComplete :: isPlayingAnimation >> %s", isPlayingAnimation);
    if (_view) {
        if (_faceDir == 1) {
            _view->faceRight();
        } else {
            _view->faceLeft();
        }
        _view->playAction(AB_STANDBY);
    }
    if (!context().isBattleScene()) {
        return;
    }
    if (hp() <= 0 && !isDead) {
        // The death's own "action_complete" comes back here and takes the branch below.
        isDead = true;
        Logger::debug(logSource(), "playDead");
        if (_view) {
            _view->playDead();
            return;
        }
    }
    isPlayingAnimation = false;
    Logger::debug(logSource(), "actionComplete");
    context().battleActionComplete();
}

void CharacterDisplay::init(double scale, bool preload)
{
    // Runs on every call, so a repeated init() refills the unit but keeps its existing view.
    restoreStatus();
    if (_view) {
        return;
    }
    auto view =
        utils::GF::getClassInstance<view::ICharacterView>(data::Config::SOURCE_PACKAGE_VIEW() + VIEW_CLASS);
    view->attach(id(), *this);
    const std::string folder = texture();
    if (type == "enemy") {
        view->setFps(8);
        if (!folder.empty()) {
            view->setFolder(folder);
        }
    } else if (type == "npc" && !folder.empty()) {
        view->setFolder(folder);
    }
    // Overrides the scale the caller passed: a type 1 unit asked for at 0.5 is drawn at 0.8.
    if (charType() == 1 || charType() == 2) {
        scale = BOSS_SCALE;
    }
    // Set before the view's own init, so a call back into the unit during it already finds the
    // view.
    _view = std::move(view);
    _view->init(scale, preload);
    refreshHealthBar();
}

int CharacterDisplay::getIconId() const
{
    return RecordReader::intOf(RecordReader::field(head(), "id"));
}

void CharacterDisplay::move(int gridX, int gridY, int range)
{
    // Summed in 64 bits and capped, so a huge range cannot wrap _moved to a negative count of
    // cells walked.
    _moved = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{_moved} + range, std::numeric_limits<int>::max()));
    this->gridX = gridX;
    this->gridY = gridY;
    if (view::IBattleScene* scene = context().battleScene()) {
        scene->moveChar(*this, gridX, gridY);
    } else {
        Logger::error(logSource(), "move :: no battle scene >> %s,%s", gridX, gridY);
    }
    const std::int64_t blade = calcBattleEffect(data::EffectData::MOVE_BLADE);
    if (blade > 0) {
        // The effect's amount less the armor, for each cell walked, and at least 1. Amount 50
        // against armor 20 over 3 cells costs 150 - 60 = 90 HP; against armor 60 the result is
        // -30, so 1 is taken. A death from this starts in the next actionComplete().
        const std::int64_t cost = std::max<std::int64_t>(1, blade * range - std::int64_t{armor()} * range);
        const int damage = static_cast<int>(std::min<std::int64_t>(cost, std::numeric_limits<int>::max()));
        changeHP(-damage);
        if (_view) {
            _view->showCombatText("-" + std::to_string(damage), COMBAT_RED);
        }
        refreshHealthBar();
    }
}

void CharacterDisplay::aiCharge()
{
    if (_view) {
        _view->showTargetIcon();
    }
    CharacterCore::aiCharge();
}

void CharacterDisplay::effectHit()
{
    context().battleEffectHit();
}

bool CharacterDisplay::isTarget() const
{
    return _view && _view->hasTargetIcon();
}

void CharacterDisplay::faceRight()
{
    _faceDir = 1;
    if (_view) {
        _view->faceRight();
    }
}

void CharacterDisplay::faceLeft()
{
    _faceDir = -1;
    if (_view) {
        _view->faceLeft();
    }
}

void CharacterDisplay::playAction(const std::string& actionName, int effect)
{
    if (actionName != AB_STANDBY && actionName != AB_RUN) {
        // Set before the view plays, so an end reported during that call clears the flag instead
        // of being overwritten by it.
        isPlayingAnimation = true;
        context().changeSoundVolume(ACTION_VOLUME);
    }
    if (_view) {
        _view->playAction(actionName, effect);
    }
}

void CharacterDisplay::playHit()
{
    isPlayingAnimation = true;
    if (_view) {
        _view->playHit();
    }
}

void CharacterDisplay::refreshHealthBar()
{
    if (_view) {
        // hpMax is at least 1, so the ratio is always defined.
        _view->setHeathBarScale(std::clamp(static_cast<double>(hp()) / hpMax(), 0.0, 1.0));
    }
}

void CharacterDisplay::refreshActionBar(bool animation)
{
    if (!_view) {
        return;
    }
    // The wait of a whole turn; at least one tick, as the turn start makes it.
    const double wait = std::max<double>(1.0, static_cast<double>(TURN_TICKS) - agility());
    const double passed = wait - battleTick();
    _view->setActionBarScale(std::clamp(passed / wait, 0.0, 1.0), animation);
}

std::string CharacterDisplay::texture() const
{
    return RecordReader::textOf(RecordReader::field(record(), "texture"));
}

} // namespace vk::controller::character
