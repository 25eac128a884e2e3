/*
 * Runs the way into the game as one scene with two faces: the login buttons, or a name field when
 * the scene action asks for it. Showing it loads the scene's files first, and the build that
 * follows picks the face once. Taps are told apart by button name and lead to handlers that call
 * the server client and switch the scene's input off and on around requests. Replies and loads are
 * bound to one owner, which closing resets, so they act only on an open scene. The field keeps its
 * last accepted text, and a refused edit falls back to it.
 */
#include "mobile/view/LandingScene.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Utf8.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vk::mobile::view {

using controller::GameManager;
using controller::NetManager;
using controller::Popup;
using data::Config;
using data::SceneData;
using nlohmann::json;
using utils::CommonAssets;
using utils::UICreator;
using vk::utils::Logger;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "LandingScene";
// The file's name without folder and extension is INPUT_TEXTURE, the key under which
// addNameEntry() looks the picture up in the loaded set, so the two change together.
constexpr const char* SCENE_FILE = "assets/textures/landing/inputtextbg.png";
constexpr const char* INPUT_TEXTURE = "inputtextbg";
constexpr const char* BACKGROUND_TEXTURE = "commonbg";
constexpr const char* LARGE_BUTTON = "btn_large";
constexpr const char* PLAIN_BUTTON = "btn";
constexpr const char* SOUND_START = "start";
constexpr const char* SOUND_SELECT = "select";

// Texts, by language key.
constexpr const char* LANG_TITLE = "land1";
constexpr const char* LANG_REFUSED_CHARACTER = "land2";
constexpr const char* LANG_START = "land4";
constexpr const char* LANG_CONNECT = "land5";
constexpr const char* LANG_EMPTY_NAME = "land6";
constexpr const char* LANG_REFUSED_LOGIN = "land8";
constexpr const char* LANG_NAME_REFUSED = "land10";
constexpr const char* LANG_NAME_TOO_LONG = "land11";
constexpr const char* LANG_PLAY = "btn18";
constexpr const char* LANG_RANDOM = "btn19";
constexpr const char* LANG_SIGNING_IN = "loading3";
constexpr const char* LANG_NAME_LESSON = "t7_3";
constexpr const char* LANG_DEFAULT_NAME = "default_name";

// Places on the 960 x 640 stage.
constexpr double LOGO_X = 480;
constexpr double LOGO_Y = 160;
constexpr double LOGO_ZOOM = 2;
constexpr double LOGO_ZOOM_SECONDS = 0.5;
constexpr double VERSION_X = 10;
constexpr double VERSION_WIDTH = 200;
constexpr double VERSION_HEIGHT = 50;
constexpr double VERSION_SIZE = 22;
constexpr double START_Y = 330;
constexpr double CONNECT_Y = 470;
constexpr double LARGE_LABEL_SIZE = 32;
constexpr double SOCIAL_ICON_X = 80;
constexpr double SOCIAL_ICON_Y = 7;
constexpr int SOCIAL_ICON = 1;
constexpr double SOCIAL_ICON_SIZE = 56;
// The name entry stacks downwards from here: title 330 to 360, field 380 to 430, play button from
// 470.
constexpr double TITLE_Y = 330;
constexpr double TITLE_HEIGHT = 30;
constexpr double TITLE_SIZE = 28;
constexpr std::uint32_t TITLE_COLOR = 0xF2C443;
constexpr double INPUT_WIDTH = 500;
constexpr double INPUT_HEIGHT = 50;
constexpr double INPUT_Y = 380;
constexpr double INPUT_PAD_Y = 4;
constexpr double INPUT_PAD_X = 10;
constexpr double INPUT_FONT_SIZE = 30;
constexpr std::uint32_t INPUT_COLOR = 0x000000;
constexpr double RANDOM_X = 730;
constexpr double RANDOM_Y = 380;
constexpr double PLAY_Y = 470;

// Drops every plain space, inside the text as well as at its ends: " Ai ko " gives "Aiko". Tabs
// and other blanks stay.
std::string withoutSpaces(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// Null when there is no game manager or it has no stage yet; callers then skip the loading screen
// and carry on.
vk::view::IGameStage* rootStage()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->gameStage : nullptr;
}

} // namespace

const utils::AssetManifest& LandingScene::assets()
{
    static const utils::AssetManifest list{
        .owner = "LandingScene",
        .textures = {BACKGROUND_TEXTURE, LARGE_BUTTON, PLAIN_BUTTON},
        .sounds = {SOUND_START, SOUND_SELECT},
        .files = {SCENE_FILE},
        .langKeys = {LANG_TITLE, LANG_REFUSED_CHARACTER, LANG_START, LANG_CONNECT, LANG_EMPTY_NAME,
                     LANG_REFUSED_LOGIN, LANG_NAME_REFUSED, LANG_NAME_TOO_LONG, LANG_PLAY, LANG_RANDOM,
                     LANG_SIGNING_IN, LANG_NAME_LESSON, LANG_DEFAULT_NAME},
    };
    return list;
}

// Works byte by byte. An accented or Japanese letter is several bytes in UTF-8, all outside these
// ranges, so it is refused, and so is a space. Empty text passes, which lets the player clear the
// field.
bool LandingScene::isAllowedName(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

// Leaving out the current name makes each draw visibly change the field: with the suggestions
// "Aiko" and "Ren" and the field at "Ai ko", only "Ren" is left. The result is empty when the
// language has no list or the list holds nothing but the current name.
std::vector<std::string> LandingScene::nameCandidates(const std::string& fieldText)
{
    const std::string current = withoutSpaces(fieldText);
    std::vector<std::string> candidates;
    if (const auto& names = controller::LanguageManager::getInstance().DATA().DEFAULT_NAMES) {
        std::copy_if(names->begin(), names->end(), std::back_inserter(candidates),
                     [&](const std::string& name) { return name != current; });
    }
    return candidates;
}

// The two layers are added before anything else, so what build() adds to the scene later lies
// above them. Being untouchable, they leave the taps to the buttons.
LandingScene::LandingScene()
    : _background(std::make_shared<plat::Sprite>()), _logoLayer(std::make_shared<plat::Sprite>())
{
    setName(SCENE_NAME);
    _background->setName(BACKGROUND);
    _background->setTouchable(false);
    addChild(_background);
    _logoLayer->setName(LOGO_LAYER);
    _logoLayer->setTouchable(false);
    addChild(_logoLayer);
}

void LandingScene::show()
{
    // Bound to the owner: if the scene closes before its files have arrived, build() does not run.
    controller::AssetCore::i().preloadScene(
        SCENE_NAME, _owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
                        [this](const std::shared_ptr<plat::AssetSet>& set) { build(set); })));
}

void LandingScene::close()
{
    _owner.reset(); // replies and loads still on their way never reach a closed scene
    // The field exists only in the name entry; the login buttons leave it null.
    if (_input) {
        _input->clearFocus();
    }
    SceneCore::close();
}

// Runs when the files are there. The loading screen is taken away first, then the parts common to
// both faces are added, and last the face itself.
void LandingScene::build(const std::shared_ptr<plat::AssetSet>& sceneAssets)
{
    if (vk::view::IGameStage* root = rootStage()) {
        root->closeLoading(true);
    }
    enableInput();
    UICreator::addBackground(*this, BACKGROUND_TEXTURE,
                             json{{"width", Config::STAGE_WIDTH}, {"height", Config::STAGE_HEIGHT}});
    addLogo();
    addVersion();
    const GameManager* hub = GameManager::i();
    // Compares the text of the action, not its pointer. No hub, no action or any other action
    // leads to the login buttons.
    if (hub && hub->sceneAction() == std::optional<std::string>(ACTION_INPUT)) {
        addNameEntry(sceneAssets);
        return;
    }
    addLoginButtons();
}

void LandingScene::addLogo()
{
    // 480 is half of the 960 stage width, so with its pivot aligned the logo sits in the middle
    // and zooms about that point. The tween is started from the callback because it needs the
    // finished image.
    UICreator::addLogo(*_logoLayer, json{{"alignPivot", true}, {"x", LOGO_X}, {"y", LOGO_Y}},
                       [](const std::shared_ptr<plat::Image>& logo) {
                           utils::TweenBite::zoomIn(logo, LOGO_ZOOM, LOGO_ZOOM_SECONDS);
                       });
}

void LandingScene::addVersion()
{
    auto version =
        std::make_shared<elements::TextFieldExtended>(VERSION_WIDTH, VERSION_HEIGHT, "v" + Config::VERSION,
                                                      Config::FONT_NAME, VERSION_SIZE, 0xFFFFFF, true);
    version->setName(VERSION);
    version->setHAlign(plat::HAlign::Left);
    version->setX(VERSION_X);
    // 640 - 50 = 590: the text's box ends exactly at the lower edge of the stage.
    version->setY(Config::STAGE_HEIGHT - VERSION_HEIGHT);
    version->setTouchable(false);
    addChild(version);
}

// The name given here is what inputEvent() compares, so a new button also needs a branch there.
// The caller sets the position.
std::shared_ptr<plat::Button> LandingScene::addButton(const char* name, const char* texture,
                                                      const std::string& label, double fontSize)
{
    std::shared_ptr<elements::ButtonExtended> button = UICreator::createButton(
        json{{"name", name}, {"texture", texture}, {"text", label}, {"fontSize", fontSize}});
    addChild(button);
    return button;
}

void LandingScene::addLoginButtons()
{
    auto start = addButton(BTN_START, LARGE_BUTTON, lang(LANG_START), LARGE_LABEL_SIZE);
    start->setY(START_Y);
    UICreator::setHorizontalAlignment(*start);
    auto connect = addButton(BTN_CONNECT, LARGE_BUTTON, lang(LANG_CONNECT), LARGE_LABEL_SIZE);
    connect->setY(CONNECT_Y);
    UICreator::setHorizontalAlignment(*connect);
    auto icon = elements::AssetIcon::create(SOCIAL_ICON);
    icon->setEnableTooltip(false);
    // A tap on the icon has to count as a tap on the button that carries it.
    icon->setTouchable(false);
    // The icon's frame is sized for the icon lists: here it fits the plate, and the label keeps
    // to the plate beside it.
    icon->setScale(SOCIAL_ICON_SIZE / icon->width());
    icon->setX(SOCIAL_ICON_X);
    icon->setY(SOCIAL_ICON_Y);
    connect->addChild(icon);
    // The label starts where the icon ends, 80 + 56 = 136, and stops 3 * 7 = 21 short of the right
    // edge. On a plate 400 wide that leaves it 400 - 136 - 21 = 243.
    const double labelLeft = SOCIAL_ICON_X + SOCIAL_ICON_SIZE;
    connect->setTextBounds(
        plat::Rectangle(labelLeft, 0, connect->width() - labelLeft - SOCIAL_ICON_Y * 3, connect->height()));
    CommonAssets::playSound(SOUND_START);
}

void LandingScene::addNameEntry(const std::shared_ptr<plat::AssetSet>& sceneAssets)
{
    auto title =
        std::make_shared<elements::TextFieldExtended>(Config::STAGE_WIDTH, TITLE_HEIGHT, lang(LANG_TITLE),
                                                      Config::FONT_NAME, TITLE_SIZE, TITLE_COLOR, true);
    title->setName(TITLE);
    title->setAutoScale(true);
    // Gold over the hills of the backdrop reads with an ink shadow under it.
    title->setDropShadow(plat::TextField::DropShadow{2.0, 0.785398, 0x2B1A10, 0.9, 0.0});
    title->setY(TITLE_Y);
    title->setTouchable(false);
    addChild(title);

    auto play = addButton(BTN_PLAY, LARGE_BUTTON, lang(LANG_PLAY), LARGE_LABEL_SIZE);
    play->setY(PLAY_Y);
    UICreator::setHorizontalAlignment(*play);
    auto random = addButton(BTN_RANDOM, PLAIN_BUTTON, lang(LANG_RANDOM), 20);
    random->setX(RANDOM_X);
    random->setY(RANDOM_Y);

    _input = std::make_shared<plat::ui::TextInput>(INPUT_WIDTH, INPUT_HEIGHT);
    _input->setName(INPUT);
    // (960 - 500) / 2 = 230, so the field ends at 730, which is RANDOM_X: the suggestion button
    // starts right beside it. A new field width has to move that button too.
    _input->setX((Config::STAGE_WIDTH - INPUT_WIDTH) / 2);
    _input->setY(INPUT_Y);
    _input->setPadding(INPUT_PAD_Y, INPUT_PAD_X, INPUT_PAD_Y, INPUT_PAD_X);
    // The game font stands in for the Verdana of the design: it is the one the game ships.
    _input->setFontName(Config::FONT_NAME);
    _input->setFontSize(INPUT_FONT_SIZE);
    _input->setTextColor(INPUT_COLOR);
    _input->setBold(true);
    _input->setTextAlign(plat::HAlign::Center);
    // The limit is checked on every change instead, so that going past it shows why.
    _input->setMaxChars(0);
    // A missing set or texture is logged but does not stop the build: the name can still be
    // entered without the plate.
    std::shared_ptr<plat::Texture> plate = sceneAssets ? sceneAssets->getTexture(INPUT_TEXTURE) : nullptr;
    if (!plate) {
        Logger::error(SOURCE, "addNameEntry :: texture not found >> %s", INPUT_TEXTURE);
    }
    _input->setBackground(plate);
    _input->addEventListener(plat::Event::CHANGE, [this](plat::Event&) { onNameChanged(); });
    addChild(_input);
    if (GameManager::isWeb()) {
        _input->setFocus();
    }
    // The field opens with a suggestion already in it, so the player can go on without typing. It
    // is still empty at this point, so the whole list can be drawn from.
    onRandomTriggered();

    // Both sides are optionals: with no tutorial step running they differ, and the lesson is left
    // out.
    if (controller::TutorialManager::getInstance().getStep() ==
        std::optional<std::string>(controller::TutorialManager::STEP_7)) {
        Popup::getInstance().message(lang(LANG_NAME_LESSON));
    }
}

// ---- input ----

void LandingScene::inputEvent(const plat::TouchEvent& event)
{
    const plat::Button* button = endedOnButton(event);
    // A touch that did not end on a button gives an empty name, which matches none of the
    // branches.
    const std::string name = button ? button->name() : std::string();
    if (name == BTN_START) {
        onStartTriggered();
    } else if (name == BTN_CONNECT) {
        onConnectTriggered();
    } else if (name == BTN_PLAY) {
        onPlayTriggered();
    } else if (name == BTN_RANDOM) {
        // The sound is played here and not in onRandomTriggered(), because addNameEntry() also
        // calls that one to fill the field without a tap.
        CommonAssets::playSound(SOUND_SELECT);
        onRandomTriggered();
    }
}

void LandingScene::onStartTriggered()
{
    CommonAssets::playSound(SOUND_SELECT);
    if (vk::view::IGameStage* root = rootStage()) {
        root->showLoading(lang(LANG_SIGNING_IN));
    }
    const auto& storage = GameManager::storageManager;
    // Having no storage is treated like having no stored account: a new guest is made under the
    // default name. Otherwise the stored account logs in.
    if (!storage || !storage->getAccount()) {
        NetManager::getInstance().createAccount(lang(LANG_DEFAULT_NAME));
        return;
    }
    GameManager::i()->loginAccount();
}

void LandingScene::onConnectTriggered()
{
    CommonAssets::playSound(SOUND_SELECT);
    // Input stays off across the requests below, so a second tap cannot start another sign-in
    // beside this one. Each path that gives up has to switch it on again.
    disableInput();
    GameManager* hub = GameManager::i();
    const auto& storage = GameManager::storageManager;
    const std::optional<controller::StoredAccount> stored = storage ? storage->getAccount() : std::nullopt;
    // Without a platform hook the answer is "no token", given at once, so callers handle a missing
    // hook and a refused sign-in in the same way. The lambda holds only the hub pointer and is
    // copied into the later callbacks.
    auto askToken = [hub](std::function<void(std::optional<std::string>)> then) {
        if (hub && hub->hooks.getAccessToken) {
            hub->hooks.getAccessToken(std::move(then));
        } else {
            then(std::nullopt);
        }
    };
    // With no stored account, or one whose facebook value is already set, there is no guest
    // progress to weigh against the social account, so the token alone is enough.
    if (!stored || stored->facebook != 0) {
        askToken(_owner.bind(std::function<void(std::optional<std::string>)>(
            [this](std::optional<std::string> token) { connectWithToken(token); })));
        return;
    }
    // A guest account on this device: its summary goes with the check, so that a social user who
    // already has an account can be offered the choice between the two.
    NetManager::getInstance().silentLogin(
        _owner.bind(std::function<void(const json&)>([this, askToken](const json& reply) {
            if (plat::Json::toInt(plat::Json::field(reply, "status")) == 1001) {
                Popup::getInstance().message(lang(LANG_REFUSED_LOGIN));
                enableInput();
                return;
            }
            // The reply is captured by copy, because the token can arrive after this callback has
            // returned, and facebookCheck() still needs it then.
            askToken(_owner.bind(std::function<void(std::optional<std::string>)>(
                [this, reply](std::optional<std::string> token) {
                    // An empty token counts as none. Going through connectWithToken() gives the
                    // player the same message and opens the input again.
                    if (!token || token->empty()) {
                        connectWithToken(std::nullopt);
                        return;
                    }
                    NetManager::getInstance().facebookCheck(
                        *token, reply, _owner.bind(std::function<void()>([this] { enableInput(); })));
                })));
        })));
}

void LandingScene::connectWithToken(const std::optional<std::string>& token)
{
    // Without a token the server client tells the player ("land3") and sends nothing: both ways
    // in are open again.
    NetManager::getInstance().loginWithFacebook(token);
    // With a token the request is under way, and the input stays off here.
    if (!token || token->empty()) {
        enableInput();
    }
}

// Gives the character its new name at once and takes it back if the server refuses. The checks
// come before the input is switched off, so leaving early keeps the buttons working.
void LandingScene::onPlayTriggered()
{
    CommonAssets::playSound(SOUND_SELECT);
    // A field holding only spaces ends up empty here and gets the same message as an empty one.
    const std::string name = withoutSpaces(_input ? _input->text() : std::string());
    if (name.empty()) {
        Popup::getInstance().message(lang(LANG_EMPTY_NAME));
        return;
    }
    GameManager* hub = GameManager::i();
    const std::shared_ptr<controller::character::CharacterMain> character = hub ? hub->mainChar : nullptr;
    if (!character) {
        Logger::error(SOURCE, "onPlayTriggered :: no signed-in character to name");
        return;
    }
    disableInput();
    if (_input) {
        _input->clearFocus();
    }
    // Read before the change, since this copy is the only way back after a refusal. The callback
    // also holds the character itself, so it lives until the answer comes.
    const std::string before = character->name();
    character->changeName(name);
    NetManager::getInstance().rename(
        name, _owner.bind(std::function<void(bool, const std::string&)>(
                  [this, character, before](bool accepted, const std::string& reason) {
                      // The input is left off on success: the game is moving on to the main scene.
                      if (accepted) {
                          if (GameManager* game = GameManager::i()) {
                              game->changeScene(std::string(SceneData::MAIN));
                          }
                          return;
                      }
                      // The server kept the old name: so does the game, and the player tries again.
                      character->changeName(before);
                      Popup::getInstance().message(
                          controller::LanguageManager::getInstance().get(LANG_NAME_REFUSED, reason));
                      enableInput();
                  })));
}

// Replaces the field's text with a random suggestion other than the current one; with nothing to
// draw, the text stays as it is.
void LandingScene::onRandomTriggered()
{
    if (!_input) {
        return;
    }
    const std::vector<std::string> candidates = nameCandidates(_input->text());
    if (candidates.empty()) {
        return;
    }
    // Needs a list that is not empty, or the upper bound would be -1. With three candidates the
    // bounds are 0 and 2.
    const int pick = vk::utils::NumberUtil::randomInteger(0, static_cast<int>(candidates.size()) - 1);
    _input->setText(candidates[static_cast<std::size_t>(pick)]);
}

// Checks the whole text after each edit, so pasted text is held to the same rules as typed text.
// Length comes first, so a name that breaks both rules is reported as too long.
void LandingScene::onNameChanged()
{
    const std::string text = _input->text();
    const char* refusal = nullptr;
    // Counts characters, not bytes: 20 Japanese letters take 60 bytes and still fit, the 21st is
    // refused. Spaces count here, although onPlayTriggered() drops them later.
    if (plat::ui::utf8::length(text) > static_cast<std::size_t>(NAME_MAX_CHARS)) {
        refusal = LANG_NAME_TOO_LONG;
    } else if (Config::LANGUAGE == Config::LANG_EN && !isAllowedName(text)) {
        refusal = LANG_REFUSED_CHARACTER;
    }
    if (!refusal) {
        _acceptedName = text;
        return;
    }
    Popup::getInstance().info(lang(refusal));
    // From "Ren" to "Ren!" in English, the field goes back to "Ren". The accepted text is either
    // empty or has passed these same checks, so putting it back cannot be refused in turn.
    _input->setText(_acceptedName);
}

} // namespace vk::mobile::view
