#include "mobile/view/AccountLink.h"

#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/TextInput.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace vk::mobile::view {

using controller::GameManager;
using data::Config;
using nlohmann::json;
using utils::CommonAssets;
using utils::UICreator;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "AccountLink";
constexpr const char* INPUT_TEXTURE = "btn";
constexpr const char* BUTTON_TEXTURE = "btn_large";
constexpr const char* SOUND_SELECT = "select";
constexpr const char* SOUND_FORBID = "forbid";
constexpr const char* LANG_NOT_AN_ID = "link1";

constexpr double INPUT_WIDTH = 900;
constexpr double INPUT_HEIGHT = 50;
constexpr double ACCOUNT_Y = 200;
constexpr double SECRET_Y = 300;
constexpr double INPUT_PAD_Y = 4;
constexpr double INPUT_PAD_X = 10;
constexpr double INPUT_FONT_SIZE = 30;
constexpr double LINK_Y = 470;
constexpr double LINK_LABEL_SIZE = 32;

} // namespace

const utils::AssetManifest& AccountLink::assets()
{
    static const utils::AssetManifest list{
        .owner = "AccountLink",
        .textures = {INPUT_TEXTURE, BUTTON_TEXTURE, "blackbg"},
        .sounds = {SOUND_SELECT, SOUND_FORBID},
        .langKeys = {LANG_NOT_AN_ID},
    };
    return list;
}

bool AccountLink::isAvailable()
{
    return GameManager::isWeb() && Config::OS == Config::WEB_DEV;
}

std::optional<int> AccountLink::accountId(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    int id = 0;
    const auto [stop, error] = std::from_chars(begin, end, id);
    // Digits only: no sign, no fraction, nothing after them, and an id the server can have.
    if (error != std::errc() || stop != end || *begin == '-' || *begin == '+' || id <= 0) {
        return std::nullopt;
    }
    return id;
}

AccountLink::AccountLink()
{
    setName(SCENE_NAME);
}

void AccountLink::show()
{
    GameManager* hub = GameManager::i();
    if (hub && hub->gameStage) {
        hub->gameStage->closeLoading(true);
    }
    if (!isAvailable()) {
        Logger::error(SOURCE, "show :: only the web developer build has the account screen");
        if (hub) {
            hub->changeScene(std::string(data::SceneData::LANDING));
        }
        return;
    }
    UICreator::addBackgroundMask(*this);
    enableInput();
    auto content = std::make_shared<plat::Sprite>();
    content->setName(CONTENT);
    addChild(content);
    std::shared_ptr<elements::ButtonExtended> link =
        UICreator::createButton(json{{"name", BTN_LINK},
                                     {"texture", BUTTON_TEXTURE},
                                     {"text", LINK_LABEL},
                                     {"fontSize", LINK_LABEL_SIZE}});
    link->setY(LINK_Y);
    addChild(link);
    UICreator::setHorizontalAlignment(*link);

    _account = makeInput(INPUT_ACCOUNT, ACCOUNT_Y);
    _secret = makeInput(INPUT_SECRET, SECRET_Y);
    _secret->setDisplayAsPassword(true);
    _secret->setMaxChars(SECRET_MAX_CHARS);
    const auto& storage = GameManager::storageManager;
    if (const std::optional<controller::StoredAccount> last =
            storage ? storage->getCachedAccount() : std::nullopt) {
        _account->setText(std::to_string(last->id));
        _secret->setText(last->secret);
    }
}

std::shared_ptr<plat::ui::TextInput> AccountLink::makeInput(const char* name, double y)
{
    auto input = std::make_shared<plat::ui::TextInput>(INPUT_WIDTH, INPUT_HEIGHT);
    input->setName(name);
    input->setX((Config::STAGE_WIDTH - INPUT_WIDTH) / 2);
    input->setY(y);
    input->setPadding(INPUT_PAD_Y, INPUT_PAD_X, INPUT_PAD_Y, INPUT_PAD_X);
    input->setFontName(Config::FONT_NAME);
    input->setFontSize(INPUT_FONT_SIZE);
    input->setTextColor(0xFFFFFF);
    input->setBold(true);
    input->setTextAlign(plat::HAlign::Center);
    input->setMaxChars(MAX_CHARS);
    input->setBackground(CommonAssets::texture(INPUT_TEXTURE));
    addChild(input);
    // Only the web build has this screen, and there a field takes the keyboard when it appears:
    // the last one made keeps it.
    input->setFocus();
    return input;
}

void AccountLink::close()
{
    if (_account) {
        _account->clearFocus();
    }
    if (_secret) {
        _secret->clearFocus();
    }
    SceneCore::close();
}

void AccountLink::inputEvent(const plat::TouchEvent& event)
{
    const plat::Button* button = endedOnButton(event);
    if (!button) {
        return;
    }
    if (!button->enabled()) {
        CommonAssets::playSound(SOUND_FORBID);
        return;
    }
    CommonAssets::playSound(SOUND_SELECT);
    if (button->name() == BTN_LINK) {
        onLinkTriggered();
    }
}

void AccountLink::onLinkTriggered()
{
    // A text that is no account id is refused here: it never reaches the server as account 0.
    const std::optional<int> id = accountId(_account->text());
    if (!id) {
        controller::Popup::getInstance().message(
            controller::LanguageManager::getInstance().get(LANG_NOT_AN_ID));
        return;
    }
    GameManager* hub = GameManager::i();
    const auto& storage = GameManager::storageManager;
    if (!hub || !storage) {
        Logger::error(SOURCE, "onLinkTriggered :: no storage to keep the account");
        return;
    }
    disableInput();
    try {
        // The storage seals the secret with the credential store before anything is written.
        storage->insertAccount(*id, _secret->text(), 0);
    } catch (const controller::StorageError& e) {
        Logger::error(SOURCE, "onLinkTriggered :: account not stored >> %s", e.what());
        enableInput();
        return;
    }
    hub->init();
}

} // namespace vk::mobile::view
