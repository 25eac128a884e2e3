#include "mobile/view/ViewCatalog.h"

#include "controller/Popup.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/CharacterView.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/elements/TargetIcon.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/CutScene.h"
#include "mobile/view/DialogPanel.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/InventoryPanel.h"
#include "mobile/view/KitDemo.h"
#include "mobile/view/PanelCore.h"
#include "mobile/view/PopupView.h"
#include "mobile/view/PopupsDemo.h"
#include "mobile/view/QuestResult.h"
#include "mobile/view/SkillPanel.h"
#include "mobile/view/StatusBar.h"
#include "platform/core/ClassRegistry.h"
#include "view/ICharacterView.h"

#include <algorithm>

namespace vk::mobile::view {

namespace {

template <class T> std::shared_ptr<plat::DisplayObject> make()
{
    return std::static_pointer_cast<plat::DisplayObject>(std::make_shared<T>());
}

template <class Contract, class T> void registerAs(const std::string& qualifiedName)
{
    plat::ClassRegistry::instance().add<Contract, T>(qualifiedName);
}

} // namespace

const std::vector<ViewCatalog::View>& ViewCatalog::views()
{
    static const std::vector<View> built = {
        {"DialogPanel", make<DialogPanel>, &DialogPanel::assets},
        {"CharacterView", make<elements::CharacterView>, &elements::CharacterView::assets,
         &registerAs<vk::view::ICharacterView, elements::CharacterView>},
        {QuestResult::VIEW_NAME, make<QuestResult>, &QuestResult::assets},
        {CutScene::VIEW_NAME, make<CutScene>, &CutScene::assets},
        {SkillPanel::VIEW_NAME, make<SkillPanel>, &SkillPanel::assets},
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
        &controller::Popup::assets(),
        &PopupView::assets(),
        &PopupsDemo::assets(),
        &utils::UIConverter::assets(),
        &utils::UICreator::assets(),
        &elements::AssetIcon::assets(),
        &elements::IconRenderer::assets(),
        &elements::IconFactory::assets(),
        &elements::TargetIcon::assets(),
        &utils::TweenBite::assets(),
        &PanelCore::assets(),
        // The base of the bag pages, never made by name itself.
        &InventoryPanel::assets(),
        &StatusBar::assets(),
        &KitDemo::assets(),
        // Made by its callers (the treasure shop, the free chests), never by name.
        &DrawPanel::assets(),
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
