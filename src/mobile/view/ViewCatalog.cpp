/*
 * Holds the table that ties each view name to a factory, an asset list getter and, for two rows, a
 * registration under a contract. views() builds the table on first use, find() searches it by
 * name, and allManifests() adds the lists of its rows to those of kitManifests(). Factories and
 * getters are stored without being called, so building the table creates no view. The includes of
 * the screens are needed because make<T> and the address of T::assets require the complete class.
 */
#include "mobile/view/ViewCatalog.h"

#include "controller/Popup.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/BattleEffectAssets.h"
#include "mobile/elements/BattleFieldGrid.h"
#include "mobile/elements/CharacterView.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/elements/TargetIcon.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/AccountLink.h"
#include "mobile/view/AddFriend.h"
#include "mobile/view/ArenaChallenge.h"
#include "mobile/view/ArenaPanel.h"
#include "mobile/view/ArenaPreparation.h"
#include "mobile/view/ArenaResult.h"
#include "mobile/view/ArenaReward.h"
#include "mobile/view/BattlePreparation.h"
#include "mobile/view/BattleScene.h"
#include "mobile/view/CutScene.h"
#include "mobile/view/DialogPanel.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/EventWorldcup2014.h"
#include "mobile/view/FriendListItem.h"
#include "mobile/view/FriendListPanel.h"
#include "mobile/view/FriendReferral.h"
#include "mobile/view/GearPanel.h"
#include "mobile/view/GuardianPanel.h"
#include "mobile/view/GuardianProfile.h"
#include "mobile/view/InventoryPanel.h"
#include "mobile/view/InventorySelection.h"
#include "mobile/view/ItemPanel.h"
#include "mobile/view/KitDemo.h"
#include "mobile/view/LandingScene.h"
#include "mobile/view/LeaderboardPanel.h"
#include "mobile/view/MailItem.h"
#include "mobile/view/MailPanel.h"
#include "mobile/view/MainScene.h"
#include "mobile/view/MarketPanel.h"
#include "mobile/view/NewsEventPanel.h"
#include "mobile/view/NewsPanel.h"
#include "mobile/view/OptionPanel.h"
#include "mobile/view/PanelCore.h"
#include "mobile/view/PaymentPanel.h"
#include "mobile/view/PopupView.h"
#include "mobile/view/PopupsDemo.h"
#include "mobile/view/ProfilePanel.h"
#include "mobile/view/QuestItem.h"
#include "mobile/view/QuestPanel.h"
#include "mobile/view/QuestResult.h"
#include "mobile/view/SendRequestPanel.h"
#include "mobile/view/SkillPanel.h"
#include "mobile/view/StatusBar.h"
#include "mobile/view/TamaPanel.h"
#include "mobile/view/TaskPanel.h"
#include "mobile/view/TrapView.h"
#include "platform/core/ClassRegistry.h"
#include "view/ICharacterView.h"
#include "view/ITrapView.h"

#include <algorithm>

namespace vk::mobile::view {

namespace {

// Gives every class a factory of the same signature, so that one row type can hold them all. T
// needs a default constructor and must be related to DisplayObject, or the row does not compile.
// Each call makes a new object owned by the returned pointer; nothing is cached.
template <class T> std::shared_ptr<plat::DisplayObject> make()
{
    return std::static_pointer_cast<plat::DisplayObject>(std::make_shared<T>());
}

// Fixes both types at compile time, leaving a plain function of the name whose address fits
// View::registerAs. For the TrapView row the pointer stands for ITrapView and TrapView; nothing is
// registered until someone calls it with a qualified name.
template <class Contract, class T> void registerAs(const std::string& qualifiedName)
{
    plat::ClassRegistry::instance().add<Contract, T>(qualifiedName);
}

} // namespace

// The table is a function-local static, built at the first call and constant afterwards.
// References and pointers to its rows therefore stay valid between calls.
const std::vector<ViewCatalog::View>& ViewCatalog::views()
{
    // The values follow the member order of View: name, factory, asset list, registration. A row
    // with three values gets a null registerAs from the member's default, so a view made through a
    // contract has to name the fourth. Where the name is a literal, as for "DialogPanel", it does
    // not follow a change of a class constant and has to be edited here.
    static const std::vector<View> built = {
        {LandingScene::SCENE_NAME, make<LandingScene>, &LandingScene::assets},
        {AccountLink::SCENE_NAME, make<AccountLink>, &AccountLink::assets},
        {"BattleScene", make<BattleScene>, &BattleScene::assets},
        {"TrapView", make<TrapView>, &TrapView::assets, &registerAs<vk::view::ITrapView, TrapView>},
        {"DialogPanel", make<DialogPanel>, &DialogPanel::assets},
        {"CharacterView", make<elements::CharacterView>, &elements::CharacterView::assets,
         &registerAs<vk::view::ICharacterView, elements::CharacterView>},
        {QuestResult::VIEW_NAME, make<QuestResult>, &QuestResult::assets},
        {CutScene::VIEW_NAME, make<CutScene>, &CutScene::assets},
        {ProfilePanel::VIEW_NAME, make<ProfilePanel>, &ProfilePanel::assets},
        {PaymentPanel::VIEW_NAME, make<PaymentPanel>, &PaymentPanel::assets},
        {QuestPanel::VIEW_NAME, make<QuestPanel>, &QuestPanel::assets},
        {FriendListPanel::VIEW_NAME, make<FriendListPanel>, &FriendListPanel::assets},
        {BattlePreparation::VIEW_NAME, make<BattlePreparation>, &BattlePreparation::assets},
        {MainScene::VIEW_NAME, make<MainScene>, &MainScene::assets},
        {SkillPanel::VIEW_NAME, make<SkillPanel>, &SkillPanel::assets},
        {OptionPanel::VIEW_NAME, make<OptionPanel>, &OptionPanel::assets},
        {TaskPanel::VIEW_NAME, make<TaskPanel>, &TaskPanel::assets},
        {NewsEventPanel::VIEW_NAME, make<NewsEventPanel>, &NewsEventPanel::assets},
        {NewsPanel::VIEW_NAME, make<NewsPanel>, &NewsPanel::assets},
        {GearPanel::VIEW_NAME, make<GearPanel>, &GearPanel::assets},
        {InventorySelection::VIEW_NAME, make<InventorySelection>, &InventorySelection::assets},
        {ItemPanel::VIEW_NAME, make<ItemPanel>, &ItemPanel::assets},
        {TamaPanel::VIEW_NAME, make<TamaPanel>, &TamaPanel::assets},
        {GuardianProfile::VIEW_NAME, make<GuardianProfile>, &GuardianProfile::assets},
        {GuardianPanel::VIEW_NAME, make<GuardianPanel>, &GuardianPanel::assets},
        // The arena: its four tabs, the preparation and the result scene.
        {ArenaPanel::VIEW_NAME, make<ArenaPanel>, &ArenaPanel::assets},
        {ArenaChallenge::VIEW_NAME, make<ArenaChallenge>, &ArenaChallenge::assets},
        {ArenaPreparation::VIEW_NAME, make<ArenaPreparation>, &ArenaPreparation::assets},
        {ArenaResult::VIEW_NAME, make<ArenaResult>, &ArenaResult::assets},
        {ArenaReward::VIEW_NAME, make<ArenaReward>, &ArenaReward::assets},
        {LeaderboardPanel::VIEW_NAME, make<LeaderboardPanel>, &LeaderboardPanel::assets},
        {AddFriend::VIEW_NAME, make<AddFriend>, &AddFriend::assets},
        {FriendReferral::VIEW_NAME, make<FriendReferral>, &FriendReferral::assets},
        {SendRequestPanel::VIEW_NAME, make<SendRequestPanel>, &SendRequestPanel::assets},
        {MailPanel::VIEW_NAME, make<MailPanel>, &MailPanel::assets},
        // The football-cup event.
        {EventWorldcup2014::VIEW_NAME, make<EventWorldcup2014>, &EventWorldcup2014::assets},
        {MarketPanel::VIEW_NAME, make<MarketPanel>, &MarketPanel::assets},
    };
    return built;
}

// Compares whole names, case included: "TaskPanel" gives the TaskPanel row, while "taskpanel"
// gives null. If two rows had the same name, the first would win. The row belongs to the table, so
// the caller must not delete it.
const ViewCatalog::View* ViewCatalog::find(const std::string& name)
{
    // Has to be a reference: with a copy, the pointer returned below would refer to a vector that
    // ends with this function.
    const auto& all = views();
    auto it = std::find_if(all.begin(), all.end(), [&](const View& v) { return v.name == name; });
    // The end iterator must not be dereferenced, so a miss is turned into null before the row's
    // address is taken.
    return it == all.end() ? nullptr : &*it;
}

// Builds a new vector on each call, but its entries only point at the lists the getters refer to.
// A getter added here must return an object that outlives the call, as TrapView::assets() does
// with its static list.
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
        &elements::BattleEffectAssets::assets(),
        &elements::BattleFieldGrid::assets(),
        &PanelCore::assets(),
        // The base of the bag pages, never made by name itself.
        &InventoryPanel::assets(),
        &StatusBar::assets(),
        &KitDemo::assets(),
        // Made by its callers (the treasure shop, the free chests), never by name.
        &DrawPanel::assets(),
        // The rows of the quest board.
        &QuestItem::assets(),
        &FriendListItem::assets(),
        &MailItem::assets(),
    };
}

// Puts the kit lists first, then one list per row in the order of views(), so a new row is
// included without a change here. Duplicates are not removed: a class entered in both places would
// appear twice.
std::vector<const utils::AssetManifest*> ViewCatalog::allManifests()
{
    std::vector<const utils::AssetManifest*> all = kitManifests();
    for (const View& view : views()) {
        // The getter returns a reference, so this takes the address of the list itself and copies
        // nothing.
        all.push_back(&view.assets());
    }
    return all;
}

} // namespace vk::mobile::view
