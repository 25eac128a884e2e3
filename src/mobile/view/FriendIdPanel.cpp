// The id entry panels' shared part: own id, digits-only entry, search and the player's card.
#include "mobile/view/FriendIdPanel.h"

#include "controller/Account.h"
#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/AssetSet.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/ui/TextInput.h"
#include "utils/Logger.h"

#include <algorithm>
#include <charconv>

namespace vk::mobile::view {

using controller::GameManager;
using controller::Popup;
using nlohmann::json;
using plat::Json;
using utils::UICreator;
using vk::controller::lang;

namespace {

// Takes an id from typing to a player's card and on to the subclass's request. Each change of the
// entry is either accepted or rolled back, and the search works from the last accepted text, never
// from the field itself. Input stays off while the server looks; a player found is stored and
// shown on a card that is built on first use and then reused. The request button hands that
// player's id to the subclass once the card is hidden.
constexpr const char* SOURCE = "FriendIdPanel";
constexpr const char* TITLE = "title";
constexpr const char* OWN_LABEL = "titleYouID";
constexpr const char* SEARCH_LABEL = "titleSearchID";
constexpr const char* OWN_ID = "tfMyId";
constexpr const char* POS_INPUT = "posInput";
constexpr const char* BTN_SEARCH = "btnSearch";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* BTN_REQUEST = "btnRequest";
constexpr const char* BTN_CANCEL = "btnCancel";
constexpr const char* CARD_TITLE = "tfTitle";
constexpr const char* CARD_ACCOUNT = "tfAccount";
constexpr const char* CARD_LEVEL = "tfLevel";
constexpr const char* CARD_NAME = "tfName";
constexpr const char* CARD_HEAD = "posHead";
constexpr const char* POPUP_BACKGROUND = "popupbg";
constexpr const char* NOT_DIGITS = "s6";
constexpr const char* NOBODY = "af1";
// An empty entry names nobody: it is refused before any search.
constexpr const char* EMPTY_ENTRY = "af3";
constexpr double INPUT_PAD_Y = 4;
constexpr double INPUT_PAD_X = 10;
constexpr double INPUT_FONT_SIZE = 30;

} // namespace

// The last group may be short, because substr stops at the end of the text: "123456789" becomes
// "123 456 789" and "1234567" becomes "123 456 7". An empty id stays empty.
std::string FriendIdPanel::groupedId(std::string_view id)
{
    std::string out;
    for (std::size_t at = 0; at < id.size(); at += 3) {
        if (!out.empty()) {
            out += ' ';
        }
        out += id.substr(at, 3);
    }
    return out;
}

// The empty text has to pass, or the player could not delete the last digit; onSearchTriggered
// refuses it instead.
bool FriendIdPanel::acceptsEntry(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

utils::AssetManifest FriendIdPanel::sharedAssets(const char* owner, const char* layout, Texts texts)
{
    utils::AssetManifest made{.owner = owner,
                              .symbols = {{layout,
                                           {TITLE, OWN_LABEL, SEARCH_LABEL, OWN_ID, POS_INPUT, BTN_SEARCH,
                                            BTN_CLOSE, "btnHelp", "posBackground"}},
                                          {CARD,
                                           {"posBackground", CARD_TITLE, CARD_ACCOUNT, CARD_LEVEL, CARD_NAME,
                                            CARD_HEAD, BTN_REQUEST, BTN_CANCEL}}},
                              .textures = {POPUP_BACKGROUND, BACKGROUND},
                              .sounds = {SELECT, FORBID},
                              .files = {INPUT_FILE},
                              .langKeys = {texts.title, texts.ownLabel, texts.searchLabel, texts.requestLabel,
                                           texts.ownIdMessage, "btn1", "btn3", NOT_DIGITS, NOBODY,
                                           EMPTY_ENTRY}};
    // Added apart from the list above because a std::string must not be built from a null pointer.
    if (texts.cardTitle) {
        made.langKeys.emplace_back(texts.cardTitle);
    }
    return made;
}

// Only the pointers in Texts are copied, so the strings behind them must live as long as the
// panel.
FriendIdPanel::FriendIdPanel(const std::string& name, const std::string& uiName, Texts texts)
    : PanelCore(name, uiName), _texts(texts)
{
}

FriendIdPanel::~FriendIdPanel() = default;

// A hidden card still exists, so the test is whether it hangs in the popup layer.
bool FriendIdPanel::cardShown() const
{
    return _card && _card->parent() == _popupLayer.get();
}

void FriendIdPanel::uiReady()
{
    PanelCore::uiReady();
    UICreator::updateTextField(*_ui, {{TITLE, lang(_texts.title)},
                                      {OWN_LABEL, lang(_texts.ownLabel)},
                                      {SEARCH_LABEL, lang(_texts.searchLabel)}});
    UICreator::updateButtonText(*_ui, {{BTN_SEARCH, "btn1"}});
    UICreator::updateTextField(*_ui,
                               {{OWN_ID, groupedId(std::to_string(controller::Account::getInstance().id))}});
    addInput();
    enableInput();
}

void FriendIdPanel::addInput()
{
    auto place = _ui->child<plat::Sprite>(POS_INPUT);
    // Without the placeholder _input stays null, which is why showCard and close test it before
    // use.
    if (!place) {
        return;
    }
    _input = std::make_shared<plat::ui::TextInput>(INPUT_WIDTH, INPUT_HEIGHT);
    _input->setName(INPUT);
    _input->setPadding(INPUT_PAD_Y, INPUT_PAD_X, INPUT_PAD_Y, INPUT_PAD_X);
    // The game font stands in for the design's face: it is the one the game ships.
    _input->setFontName(data::Config::FONT_NAME);
    _input->setFontSize(INPUT_FONT_SIZE);
    _input->setBold(true);
    _input->setTextColor(0x000000);
    _input->setTextAlign(plat::HAlign::Center);
    _input->setMaxChars(MAX_DIGITS);
    _input->addEventListener(plat::Event::CHANGE, [this](plat::Event&) { onEntryChanged(); });
    place->addChild(_input);
    if (GameManager::isWeb()) {
        _input->setFocus();
    }
    // The background arrives later than the field, which works without it. The callback holds the
    // input weakly, so a late texture does not keep a dropped field alive.
    controller::AssetCore::i().getAssets(
        INPUT_TEXTURE, {INPUT_FILE},
        [input = std::weak_ptr<plat::ui::TextInput>(_input)](const std::shared_ptr<plat::AssetSet>& set) {
            auto shown = input.lock();
            if (shown && set) {
                shown->setBackground(set->getTexture(INPUT_TEXTURE));
            }
        },
        owner().token());
}

// Rolls a bad change back to the last good text: after "12" is accepted, "12a" brings the message
// and the field returns to "12". _accepted starts empty and takes only digits, so the restored
// text passes the check itself.
void FriendIdPanel::onEntryChanged()
{
    const std::string& text = _input->text();
    if (acceptsEntry(text)) {
        _accepted = text;
        return;
    }
    Popup::getInstance().info(lang(NOT_DIGITS));
    _input->setText(_accepted);
}

// ---- buttons ----

void FriendIdPanel::buttonHandler(plat::Event& e)
{
    const std::string name = pressed(e);
    if (name == BTN_CLOSE) {
        playSound(SELECT);
        closePanel();
    } else if (name == BTN_SEARCH) {
        playSound(SELECT);
        onSearchTriggered();
    } else if (name == BTN_CANCEL) {
        playSound(SELECT);
        hideCard();
    } else if (name == BTN_REQUEST) {
        playSound(SELECT);
        const int id = Json::intField(_found, "id");
        hideCard();
        onRequestTriggered(id);
    }
}

void FriendIdPanel::onSearchTriggered()
{
    if (_accepted.empty()) {
        Popup::getInstance().message(lang(EMPTY_ENTRY));
        return;
    }
    // No error check is needed: the text is non-empty, digits only, and the field holds at most 9
    // characters, so the largest value, 999999999, fits an int. Leading zeros drop out: "0012"
    // searches for 12.
    int id = 0;
    std::from_chars(_accepted.data(), _accepted.data() + _accepted.size(), id);
    if (id == controller::Account::getInstance().id) {
        Popup::getInstance().message(lang(_texts.ownIdMessage));
        return;
    }
    // Keeps a second search from starting before the first is answered; the callback turns input
    // on again before it looks at the result.
    disableInput();
    controller::NetManager::getInstance().friendSearch(
        id, owner().bind(std::function<void(const json&)>([this](const json& player) {
            enableInput();
            if (!player.is_object()) {
                Popup::getInstance().message(lang(NOBODY));
                return;
            }
            showCard(player);
        })));
}

// ---- the card ----

void FriendIdPanel::showCard(const json& player)
{
    // Stored before the card is touched, since fillCard reads the player from here, perhaps only
    // when the layout has loaded.
    _found = player;
    if (_input) {
        _input->clearFocus();
    }
    // Goes in before the card, so the card lies above it.
    UICreator::addBackgroundMask(*_popupLayer);
    if (!_card) {
        // The first search only starts building the card; this callback dresses it once and fills
        // it. Later searches skip to the filling.
        _card = std::make_shared<utils::UIConverter>(CARD, owner().bind(std::function<void()>([this] {
            UICreator::addBackground(*_card, POPUP_BACKGROUND);
            UICreator::updateButtonText(*_card, {{BTN_REQUEST, _texts.requestLabel}, {BTN_CANCEL, "btn3"}});
            if (_texts.cardTitle) {
                _card->setChildText(CARD_TITLE, lang(_texts.cardTitle));
            }
            fillCard();
        })));
        return;
    }
    // A card still loading is left alone: its pending callback will fill it with the newest player
    // in _found.
    if (_card->isReady()) {
        fillCard();
    }
}

void FriendIdPanel::fillCard()
{
    if (!_found.is_object() || closing()) {
        return;
    }
    _card->setChildText(CARD_ACCOUNT, "ID: " + std::to_string(Json::intField(_found, "id")));
    _card->setChildText(CARD_LEVEL, "Lv." + std::to_string(Json::intField(_found, "level")));
    // A player's name is shown as typed, never read as markup.
    _card->setChildText(CARD_NAME, Json::textField(_found, "name"));
    if (auto head = _card->child<plat::Sprite>(CARD_HEAD)) {
        // The card is reused, so the previous player's icon is disposed of before the new one goes
        // in.
        head->removeChildren(0, -1, true);
        head->addChild(elements::AssetIcon::create(Json::intField(Json::field(_found, "head"), "id")));
    }
    // A card already on show is only refilled, without being added or animated again.
    if (_card->parent() != _popupLayer.get()) {
        _popupLayer->addChild(_card);
        utils::TweenBite::tweenIn(_card);
    }
}

void FriendIdPanel::hideCard()
{
    // The card has to leave first: the call below disposes of whatever is still in the layer, and
    // the card must survive for reuse.
    if (_card) {
        _card->removeFromParent();
    }
    // The mask goes; the card is kept for the next search.
    _popupLayer->removeChildren(0, -1, true);
}

// ---- closing ----

void FriendIdPanel::close()
{
    if (_input) {
        _input->clearFocus();
    }
    // A hidden card has no parent, so tearing down the panel's display tree would not reach it; it
    // is disposed of here by hand.
    if (_card) {
        _card->removeFromParent();
        _card->dispose();
        _card.reset();
    }
    PanelCore::close();
}

void FriendIdPanel::dispose()
{
    // After close() the card is already null and this is skipped; it matters when the panel is
    // disposed of without being closed.
    if (_card) {
        _card->dispose();
        _card.reset();
    }
    _input.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
