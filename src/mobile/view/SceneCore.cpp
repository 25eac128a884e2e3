/*
 * Gives scenes their default closing, their touch input and a quiet way to load. enableInput turns
 * touch events into calls of the virtual inputEvent, where a scene can ask endedOnButton which
 * button was pressed. preloadSilently covers the stage until the set is in and then hands it to
 * the scene's callback.
 */
#include "mobile/view/SceneCore.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Button.h"
#include "platform/display/TouchEvent.h"
#include "view/IGameStage.h"

#include <utility>

namespace vk::mobile::view {

void SceneCore::close()
{
    removeFromParent(true);
}

void SceneCore::enableInput()
{
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) {
        if (const plat::TouchEvent* touch = plat::TouchEvent::from(event)) {
            inputEvent(*touch);
        }
    });
}

void SceneCore::disableInput()
{
    removeAllEventListeners();
}

plat::Button* SceneCore::endedOnButton(const plat::TouchEvent& event) const
{
    return utils::UICreator::pressedButton(event, this);
}

void SceneCore::preloadSilently(const char* sceneName, const plat::Owner& owner,
                                std::function<void(const std::shared_ptr<plat::AssetSet>&)> ready)
{
    using controller::GameManager;
    GameManager* hub = GameManager::i();
    if (hub && hub->gameStage) {
        hub->gameStage->showLoading("");
    }
    controller::AssetCore::i().preloadScene(
        sceneName,
        owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
            [ready = std::move(ready)](const std::shared_ptr<plat::AssetSet>& set) {
                // The hub and its stage are looked up again, as the set may arrive long after the
                // call. The sound stops before ready runs, so music that ready starts is not cut
                // off.
                if (GameManager* hub = GameManager::i()) {
                    if (hub->gameStage) {
                        hub->gameStage->closeLoading(true);
                    }
                    hub->stopSound();
                }
                ready(set);
            })),
        false);
}

} // namespace vk::mobile::view
