#include "mobile/view/ViewCatalog.h"

#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/view/AccountLink.h"
#include "mobile/view/LandingScene.h"
#include "mobile/view/PopupView.h"

#include <algorithm>

namespace vk::mobile::view {

namespace {

template <class T> std::shared_ptr<plat::DisplayObject> make()
{
    return std::static_pointer_cast<plat::DisplayObject>(std::make_shared<T>());
}

} // namespace

const std::vector<ViewCatalog::View>& ViewCatalog::views()
{
    static const std::vector<View> built = {
        {LandingScene::SCENE_NAME, make<LandingScene>, &LandingScene::assets},
        {AccountLink::SCENE_NAME, make<AccountLink>, &AccountLink::assets},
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
        &PopupView::assets(),           &utils::UIConverter::assets(),     &utils::UICreator::assets(),
        &elements::AssetIcon::assets(), &elements::IconRenderer::assets(), &elements::IconFactory::assets(),
        &utils::TweenBite::assets(),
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
