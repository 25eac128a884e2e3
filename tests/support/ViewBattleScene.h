// A battle screen for real character views: it keeps the cells, menus and counts of the fake
// screen, stands the views on a layer at their cells' anchors, ends a walk and a cut-in on the
// next frame, and starts every skill effect at once (its hits, then its end) when an attack
// reaches its effect frame. The real battle scene takes its place once it is built.
// Header-only and free of the test framework, so benchmarks use it too.
#pragma once

#include "UnitFakes.h"

#include "controller/BattleManager.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/RecordReader.h"
#include "mobile/elements/ISkillEffectHost.h"
#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "view/ICharacterView.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace unit_fakes {

class ViewBattleScene : public FakeBattleScene, public vk::mobile::elements::ISkillEffectHost
{
public:
    // The point a view stands on in its cell, in field coordinates.
    static plat::Point anchor(int gridX, int gridY)
    {
        return {gridX * double(BattleManager::GRID_WIDTH) + 50,
                gridY * double(BattleManager::GRID_HEIGHT) + 80};
    }

    void placeChar(CharacterDisplay& unit) override
    {
        FakeBattleScene::placeChar(unit);
        if (auto* view = unit.view()) {
            view->addParent(charLayer);
            view->setPos(anchor(unit.gridX, unit.gridY));
        }
    }
    void moveChar(CharacterDisplay& unit, int gridX, int gridY) override
    {
        walks.push_back({unit.id(), gridX, gridY});
        if (auto* view = unit.view()) {
            view->setPos(anchor(gridX, gridY));
        }
        CharacterDisplay* moved = &unit;
        nextFrame([moved] {
            // A unit the battle let go of meanwhile is not reported.
            for (const auto& living : BattleManager::i().charArr()) {
                if (living.get() == moved) {
                    moved->actionComplete();
                    return;
                }
            }
        });
    }
    void playCutIn(int, std::function<void()> callback) override
    {
        ++cutIns;
        nextFrame(std::move(callback));
    }
    void playActionEffect(int) override { ++swooshes; }

    // One effect at the defender, or one on each unit of an area skill's area: the first reports
    // each hit frame, every one leaves the screen and then reports its end.
    void addEffect(int skillId) override
    {
        const json* skill = CharacterCore::context().getAssetData(skillId);
        if (skill == nullptr) {
            return;
        }
        const auto hitFrames = vk::controller::character::RecordReader::numberList(
            vk::controller::character::RecordReader::field(*skill, "hit"));
        const int effects = effectTargets(*skill);
        effectsShown += effects;
        effectsOnScreen += effects;
        for (int e = 0; e < effects; ++e) {
            if (e == 0) {
                for (int h = std::max<int>(1, static_cast<int>(hitFrames.size())); h > 0; --h) {
                    BattleManager::i().effectHit();
                }
            }
            --effectsOnScreen;
            BattleManager::i().actionComplete();
        }
    }

    std::shared_ptr<plat::Sprite> charLayer = std::make_shared<plat::Sprite>();
    int swooshes = 0;

private:
    plat::Owner _owner;

    void nextFrame(std::function<void()> call)
    {
        plat::FrameClock::main().delayCall(_owner.bind(std::move(call)), 0);
    }
};

} // namespace unit_fakes
