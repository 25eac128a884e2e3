// The referral by id.
#include "mobile/view/FriendReferral.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/SNSManagerCore.h"
#include "controller/character/CharacterMain.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"

namespace vk::mobile::view {

using controller::GameManager;
using vk::controller::lang;

namespace {

constexpr FriendIdPanel::Texts TEXTS_OF_REFERRAL = {"fh26", "fh24", "fh25", nullptr, "btn8", "fr2"};
constexpr const char* DESCRIPTION = "tfDesc";
constexpr const char* POS_ICON = "posIcon";

} // namespace

// Built once, on the first call, and returned by reference afterwards. It starts from the list the
// base shares with its other panels and adds what this layout has beyond it.
const utils::AssetManifest& FriendReferral::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made = sharedAssets(VIEW_NAME, LAYOUT, TEXTS_OF_REFERRAL);
        // The two extra children belong to the panel's own symbol, so this relies on
        // sharedAssets() putting that symbol first in the list.
        made.symbols[0].children.insert(made.symbols[0].children.end(), {DESCRIPTION, POS_ICON});
        // The description key is added by hand because TEXTS_OF_REFERRAL does not carry it;
        // uiReady() reads it.
        made.langKeys.emplace_back("fr1");
        return made;
    }();
    return list;
}

// The panel's own name is the friend entry's, so that both share one help page.
FriendReferral::FriendReferral() : FriendIdPanel(HELP_NAME, LAYOUT, TEXTS_OF_REFERRAL) {}

void FriendReferral::uiReady()
{
    FriendIdPanel::uiReady();
    utils::UICreator::updateTextField(*_ui, {{DESCRIPTION, lang("fr1")}});
    // A layout without the placeholder just shows no scroll.
    if (auto place = _ui->child<plat::Sprite>(POS_ICON)) {
        place->addChild(elements::AssetIcon::create(SCROLL));
    }
}

void FriendReferral::onRequestTriggered(int id)
{
    // The panel closes before the request goes out, so the callback captures nothing of it and
    // touches only the hub.
    closePanel();
    // Marked only once the server has taken the referral: a refused one can be sent again.
    controller::NetManager::getInstance().sendRequestGift(nlohmann::json::array({id}),
                                                          controller::SNSManagerCore::REQUEST_REFERRAL, [] {
                                                              // Looked up again when the answer arrives, since
                                                              // either the hub or the character may be missing by
                                                              // then.
                                                              GameManager* hub = GameManager::i();
                                                              if (hub && hub->mainChar) {
                                                                  hub->mainChar->setReferral(1);
                                                              }
                                                          });
}

} // namespace vk::mobile::view
