#include "mobile/view/ViewCatalog.h"

#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/BattleEffectAssets.h"
#include "mobile/elements/BattleFieldGrid.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/BattleScene.h"
#include "mobile/view/PopupView.h"
#include "mobile/view/TrapView.h"
#include "platform/core/ClassRegistry.h"
#include "view/ITrapView.h"

#include <algorithm>

namespace vk::mobile::view {

namespace {

template <class T> std::shared_ptr<plat::DisplayObject> make()
{
    return std::static_pointer_cast<plat::DisplayObject>(std::make_shared<T>());
}

// A view the battle units create by name through their view contract.
template <class Contract, class T> void registerAs(const std::string& qualified)
{
    plat::ClassRegistry::instance().add<Contract, T>(qualified);
}

} // namespace

const std::vector<ViewCatalog::View>& ViewCatalog::views()
{
    static const std::vector<View> built = {
        {"BattleScene", make<BattleScene>, &BattleScene::assets},
        {"TrapView", make<TrapView>, &TrapView::assets, &registerAs<vk::view::ITrapView, TrapView>},
    };
    return built;
}

const ViewCatalog::View* ViewCatalog::find(const std::string& name)
{
    const auto& all = views();
    auto it = std::find_if(all.begin(), all.end(), [&](const View& v) { return v.name == name; });
    return it == all.end() ? nullptr : &*it;
}

std::vector<const utils::AssetManifest*> ViewCatalog::kitManifests()
{
    return {
        &PopupView::assets(),
        &utils::UIConverter::assets(),
        &utils::UICreator::assets(),
        &elements::AssetIcon::assets(),
        &elements::IconRenderer::assets(),
        &elements::IconFactory::assets(),
        &utils::TweenBite::assets(),
        &elements::BattleEffectAssets::assets(),
        &elements::BattleFieldGrid::assets(),
    };
}

std::vector<const utils::AssetManifest*> ViewCatalog::allManifests()
{
    std::vector<const utils::AssetManifest*> all = kitManifests();
    for (const View& view : views()) {
        all.push_back(&view.assets());
    }
    return all;
}

} // namespace vk::mobile::view
