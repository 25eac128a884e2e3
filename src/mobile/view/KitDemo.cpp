// The developer's look at the screen kit: status bar, a message chain, the story dialog.
#include "mobile/view/KitDemo.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/view/DemoPlayer.h"
#include "mobile/view/DialogPanel.h"
#include "mobile/view/MainScene.h"
#include "mobile/view/StatusBar.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

namespace vk::mobile::view {

using controller::GameManager;
using vk::utils::Logger;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "KitDemo";
// Every frame: the guest must be past the lessons before the village's first ready step runs.
constexpr double WATCH_SECONDS = 0;
constexpr std::uint32_t BACKDROP_COLOR = 0x3A281C;
// Three lessons of the village's tutorial as the message chain, a quest's first two lines as the
// dialog.
constexpr const char* MESSAGES[] = {"t2_1", "t2_2", "t2_3"};
constexpr const char* LINES[] = {"qd1_1", "qd1_2"};

} // namespace

// Builds the manifest once, on the first call, from the same two arrays that the messages and the
// dialog read, so a key added to either is declared too. With three messages and two lines it
// holds five language keys.
const utils::AssetManifest& KitDemo::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = SOURCE};
        made.langKeys.assign(std::begin(MESSAGES), std::end(MESSAGES));
        made.langKeys.insert(made.langKeys.end(), std::begin(LINES), std::end(LINES));
        return made;
    }();
    return list;
}

KitDemo::KitDemo()
{
    // The id is kept because the watch is removed in two places: by watch() itself once the
    // village is ready, and by the destructor when the demo goes before that.
    _watch = plat::FrameClock::main().repeatCall(_owner.bind(std::function<void()>([this] { watch(); })),
                                                 WATCH_SECONDS);
}

KitDemo::~KitDemo()
{
    plat::FrameClock::main().removeCall(_watch);
}

// Polls on each tick instead of listening for scene changes. One tick does at most one stage's
// work, and a tick that finds no hub, no game stage or a scene it is not waiting for changes
// nothing.
void KitDemo::watch()
{
    GameManager* hub = GameManager::i();
    if (!hub || !hub->gameStage) {
        return;
    }
    const std::string scene = hub->stateScene().value_or("");
    // The landing scene stays current for many ticks while the reply is on its way; without
    // _loginAsked each of them would ask for another guest account.
    if (_stage == Stage::Login && scene == data::SceneData::LANDING && !_loginAsked) {
        _loginAsked = true;
        Logger::info(SOURCE, "guest login >> %s", GUEST_NAME);
        controller::NetManager::getInstance().createAccount(GUEST_NAME);
    } else if (_stage == Stage::Login && scene == data::SceneData::MAIN && hub->mainChar) {
        // Done before the village is checked, and only once, since this branch is entered again on
        // every tick until the village is ready.
        if (!_pastLessons) {
            _pastLessons = true;
            demo_player::passLessons(*hub->mainChar);
        }
        // Over a built village, so that nothing it does on its ready steps runs over the kit.
        const auto* village = dynamic_cast<const MainScene*>(hub->gameStage->curScene());
        // The cast gives null while the current scene is not yet a MainScene, and that counts as
        // not ready: the next tick tries again.
        if (!village || !village->isReady()) {
            return;
        }
        _stage = Stage::Village;
        plat::FrameClock::main().removeCall(_watch);
        showStatusBar();
    }
}

// Runs once, from the last tick of watch(), which has already found the hub and the stage that are
// used here without a check.
void KitDemo::showStatusBar()
{
    GameManager& hub = *GameManager::i();
    _backdrop =
        std::make_shared<plat::Quad>(data::Config::STAGE_WIDTH, data::Config::STAGE_HEIGHT, BACKDROP_COLOR);
    _backdrop->setName("kitBackdrop");
    _backdrop->addEventListener(plat::TouchEvent::TOUCH,
                                _owner.bind(std::function<void(plat::Event&)>([this](plat::Event& e) {
                                    const plat::TouchEvent* touch = plat::TouchEvent::from(e);
                                    // showMessages() moves the stage on, so a second tap while the
                                    // messages are open does not start another chain.
                                    if (_stage == Stage::Village && touch &&
                                        touch->getTouch(_backdrop.get(), plat::TouchPhase::Ended)) {
                                        showMessages();
                                    }
                                })));
    hub.gameStage->addToLayer(data::SceneData::L_MENU, _backdrop);
    hub.gameStage->addToLayer(data::SceneData::L_MENU, StatusBar::getInstance());
    Logger::info(SOURCE, "status bar shown; a tap on the backdrop shows the messages");
}

void KitDemo::showMessages()
{
    _stage = Stage::Messages;
    Logger::info(SOURCE, "messages shown");
    controller::Popup::getInstance().message(
        std::vector<std::string>{lang(MESSAGES[0]), lang(MESSAGES[1]), lang(MESSAGES[2])},
        _owner.bind(std::function<void()>([this] { showDialog(); })));
}

// Reached from the message chain's callback. The backdrop goes together with its touch listener,
// so the tap that opened the messages has no target any more.
void KitDemo::showDialog()
{
    _stage = Stage::Dialog;
    // The dialog lies on the panel layer, under the menu layer's bar: both make way for it.
    StatusBar::getInstance()->dispose();
    _backdrop->removeFromParent(true);
    _backdrop.reset();
    GameManager& hub = *GameManager::i();
    // Null covers both a panel that was not made and one of another type. The bar and the backdrop
    // are already gone by then, so the log line is the only sign of it.
    auto dialog = std::dynamic_pointer_cast<DialogPanel>(hub.gameStage->addPanel(DialogPanel::NAME));
    if (!dialog) {
        Logger::error(SOURCE, "showDialog :: the dialog is not built");
        return;
    }
    dialog->show();
    dialog->showDialog(FIRST_SPEAKER, lang(LINES[0]));
    dialog->showDialog(SECOND_SPEAKER, lang(LINES[1]));
    Logger::info(SOURCE, "dialog shown");
}

} // namespace vk::mobile::view
