// Stand-in scenes and panels for views that are not built yet.
#include "mobile/view/PlaceholderView.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/PanelManager.h"
#include "data/Config.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/core/Event.h"
#include "platform/display/Quad.h"
#include "view/IGameStage.h"

namespace vk::mobile::view {

using data::Config;

// Children are drawn in the order they are added, so the backdrop must come first and the button
// last. onClose is called without a test for empty, so the caller must pass a function.
void PlaceholderContent::build(plat::Sprite& into, const std::string& viewName, std::function<void()> onClose)
{
    auto back = std::make_shared<plat::Quad>(Config::STAGE_WIDTH, Config::STAGE_HEIGHT, 0x202830);
    back->setAlpha(0.85);
    into.addChild(back);

    auto label = std::make_shared<elements::TextFieldExtended>(Config::STAGE_WIDTH, 80, viewName,
                                                               Config::FONT_NAME, 32, 0xFFFFFF);
    label->setName(LABEL);
    label->setY(Config::STAGE_HEIGHT / 2.0 - 80);
    into.addChild(label);

    auto close = std::make_shared<elements::ButtonExtended>(
        utils::CommonAssets::textureOr("btn", 150, 56, 0x7F8C8D), CLOSE);
    close->setName(CLOSE);
    // Centred by the button's real width, because a loaded "btn" texture need not have the 150 by
    // 56 of the substitute.
    close->setX((Config::STAGE_WIDTH - close->width()) / 2.0);
    close->setY(Config::STAGE_HEIGHT / 2.0 + 20);
    close->addEventListener(plat::Event::TRIGGERED,
                            [onClose = std::move(onClose)](plat::Event&) { onClose(); });
    into.addChild(close);
}

PlaceholderScene::PlaceholderScene(std::string viewName) : _viewName(std::move(viewName)) {}

void PlaceholderScene::show()
{
    // The content is built before the preload starts, so it is already in place when the loading
    // overlay goes. Closing only hides the children; the scene itself stays.
    PlaceholderContent::build(*this, _viewName, [this] {
        for (int i = 0; i < numChildren(); ++i) {
            getChildAt(i)->setVisible(false);
        }
    });
    // The loaded set is not used here. Its arrival only serves as the signal to close the overlay,
    // and the callback is bound to the scene's owner.
    controller::AssetCore::i().preloadScene(
        _viewName, _owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
                       [](const std::shared_ptr<plat::AssetSet>&) {
                           controller::GameManager* hub = controller::GameManager::i();
                           if (hub && hub->gameStage) {
                               hub->gameStage->closeLoading(true);
                           }
                       })));
}

PlaceholderPanel::PlaceholderPanel(std::string viewName) : _viewName(std::move(viewName)) {}

void PlaceholderPanel::show()
{
    PlaceholderContent::build(*this, _viewName, [this] {
        // The current panel closes through the panel manager, so that the scene under it comes
        // back with its input (a battle goes on after its options).
        controller::PanelManager& panels = controller::PanelManager::getInstance();
        // Compares addresses, so the manager is asked to close only this very panel. A panel shown
        // outside the manager removes itself through close.
        if (panels.curPanel().get() == this) {
            panels.closePanel(panels.curPanel());
        } else {
            close();
        }
    });
}

// The parent may hold the last reference, so nothing may use the panel after this call.
void PlaceholderPanel::close()
{
    removeFromParent(true);
}

} // namespace vk::mobile::view
