// The treasure shop: its rows, the taps that pay for a draw, and the draw's answer.
#include "mobile/view/PaymentPanel.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "data/PaymentData.h"
#include "mobile/elements/PaymentItem.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/LessonPointer.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/MainScene.h"
#include "platform/core/Event.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextAlign.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "platform/ui/ListItemRenderer.h"
#include "utils/Logger.h"

namespace vk::mobile::view {

using controller::Account;
using controller::LanguageManager;
using controller::Popup;
using controller::TutorialManager;
using elements::PaymentItem;
using nlohmann::json;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "PaymentPanel";
constexpr const char* TXT = "txt";
constexpr const char* TITLE_KEY = "pp5";
constexpr const char* BTN_TREASURE = "btnTreasure";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* POS_LIST = "posList";
constexpr const char* PAL_TITLE_KEY = "pp9";
constexpr const char* NO_JADE_KEY = "pp1";
constexpr const char* CONFIRM_KEY = "pp2";
constexpr const char* NO_PAL_KEY = "pp3";
constexpr const char* NO_SCROLL_KEY = "pp4";
// Both texts go to the popup as one list in startLesson, and the panel's input comes back only
// through that popup's callback.
constexpr const char* LESSON_KEYS[] = {"t3_20", "t3_21"};
constexpr const char* LESSON_DONE_KEY = "t3_22";
// Compared with the row ids of the treasure data, so the two must stay equal. If they differ, the
// lesson dims every row and refuses every tap.
constexpr const char* LESSON_BOX = "guardianBox";
constexpr double TAB_ALPHA = 0.5;
constexpr double LESSON_DIM = 0.4;
constexpr double LESSON_ARROW_X = 350;
constexpr double LESSON_ARROW_Y = 120;
// The lesson's draw is accepted only at sub-step 3.2, and accepting it moves the tutorial to 3.3.
// A second tap therefore fails the test in onLessonRowTapped.
constexpr auto LESSON_DRAW = controller::TutorialSubStep(3.2);
constexpr auto LESSON_DRAWN = controller::TutorialSubStep(3.3);

// Gives a borrowed pointer that the game manager still owns. It is null when there is no manager
// or no main character, so callers test it before use.
controller::character::CharacterMain* mainCharacter()
{
    controller::GameManager* hub = controller::GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

// The step is optional. Wrapping the constant in an optional makes a missing step compare as
// unequal, so no step means no lesson.
bool inLesson()
{
    return TutorialManager::getInstance().getStep() == std::optional<std::string>(TutorialManager::STEP_3);
}

// A plain list row that shows the row view it is given.
class PaymentRow : public plat::ui::ListItemRenderer
{
public:
    // The vector is taken by reference and not copied, so a row reads the panel's current views at
    // each commitData. The vector must outlive the row.
    explicit PaymentRow(const std::vector<std::shared_ptr<PaymentItem>>& items) : _items(items)
    {
        setName("PaymentRow");
    }

protected:
    // The row's data is not the view itself but its index in _items, as showList numbered them.
    // The old view is taken out first, because the same renderer can be given other data. An index
    // outside the vector, as after _items was cleared, leaves the row empty.
    void commitData() override
    {
        removeChildren();
        const int at = plat::Json::toInt(data());
        if (at >= 0 && at < static_cast<int>(_items.size())) {
            addChild(_items[static_cast<std::size_t>(at)]);
        }
    }

private:
    const std::vector<std::shared_ptr<PaymentItem>>& _items;
};

// A prize the game can put into the bag: an asset id with a record and an instance key.
bool isPrize(const json& item)
{
    // Without a game manager no item counts as a prize, because its id cannot be checked against
    // the asset records.
    const controller::GameManager* hub = controller::GameManager::i();
    const int id = plat::Json::intField(item, "id");
    return item.is_object() && id > 0 && hub && hub->getAssetData(id) &&
           !plat::Json::toText(plat::Json::field(item, "u")).empty();
}

} // namespace

const utils::AssetManifest& PaymentPanel::assets()
{
    // Built once, on the first call. The row's symbols and texts are appended to the panel's own,
    // so whoever loads this one manifest also has what PaymentItem needs.
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = VIEW_NAME,
                                  .symbols = {{VIEW_NAME, {TXT, BTN_TREASURE, BTN_CLOSE, POS_LIST}}},
                                  .langKeys = {TITLE_KEY, PAL_TITLE_KEY, NO_JADE_KEY, CONFIRM_KEY, NO_PAL_KEY,
                                               NO_SCROLL_KEY, LESSON_KEYS[0], LESSON_KEYS[1], LESSON_DONE_KEY,
                                               DRAW_REFUSED_KEY}};
        const utils::AssetManifest& row = PaymentItem::assets();
        made.symbols.insert(made.symbols.end(), row.symbols.begin(), row.symbols.end());
        made.langKeys.insert(made.langKeys.end(), row.langKeys.begin(), row.langKeys.end());
        return made;
    }();
    return list;
}

PaymentPanel::PaymentPanel() : PanelCore(VIEW_NAME, VIEW_NAME) {}

PaymentPanel::~PaymentPanel() = default;

// Lets go of the row views, the list and the plate before the base class disposes of the panel
// itself.
void PaymentPanel::dispose()
{
    _items.clear();
    _list.reset();
    _posList.reset();
    _plateLayout.reset();
    _plate.reset();
    PanelCore::dispose();
}

void PaymentPanel::uiReady()
{
    PanelCore::uiReady();
    if (auto title = _ui->child<plat::TextField>(TXT)) {
        title->setText(lang(TITLE_KEY));
    }
    // The caption's box starts PAGE_LABEL_RISE above the tab's lower edge and the text is aligned
    // to the bottom, so it sits in the lower part of the picture whatever the tab's height.
    if (auto tab = _ui->child<plat::Button>(BTN_TREASURE)) {
        tab->setTextBounds(
            plat::Rectangle(0, tab->height() - PAGE_LABEL_RISE, tab->width(), PAGE_LABEL_HEIGHT));
        tab->setText(lang(TITLE_KEY));
        tab->setTextVAlign(plat::VAlign::Bottom);
        tab->setAlpha(TAB_ALPHA);
    }
    _posList = _ui->child<plat::Sprite>(POS_LIST);
    // The row plate is baked from its symbol once and shared by every row.
    _plateLayout = std::make_shared<utils::UIConverter>(
        PaymentItem::SYMBOL, owner().bind(std::function<void()>([this] { plateReady(); })));
    // The layout serves only as the source of the plate's texture. It stays hidden in the popup
    // layer until plateReady takes the texture and removes it.
    _plateLayout->setVisible(false);
    _popupLayer->addChild(_plateLayout);
}

// Last step of the setup, run when the plate's symbol has been converted. The texture must be
// taken before the layout is dropped, and before showList, which hands it to each row. Input is
// switched on here and not in uiReady, so nobody can tap before the rows exist.
void PaymentPanel::plateReady()
{
    if (auto plate = _plateLayout->child<plat::Image>(PaymentItem::PLATE)) {
        _plate = plate->texture();
    }
    _plateLayout->removeFromParent(true);
    _plateLayout.reset();
    showList();
    if (inLesson()) {
        startLesson();
    } else {
        enableInput();
    }
}

void PaymentPanel::showList()
{
    if (!_posList) {
        return;
    }
    const controller::character::CharacterMain* main = mainCharacter();
    const data::PaymentData::TreasureList& rows = data::PaymentData::TREASURE_DATA();
    // The pal box's title carries the player's current pal. It is made from the row's name and not
    // from its last title, so repeated refreshes do not pile up amounts. It is set before the row
    // views are built from the same data.
    data::PaymentData::setText("0", "title",
                               rows[0].name +
                                   LanguageManager::getInstance().get(PAL_TITLE_KEY, main ? main->pal() : 0));

    const controller::GameManager* hub = controller::GameManager::i();
    _items.clear();
    json shown = json::array();
    for (const data::TreasureRow& row : rows) {
        if (row.disable != 0) {
            continue;
        }
        // The size before the append is the index the next view will get. Disabled rows are
        // skipped, so these indexes differ from those of the data: with three rows and the second
        // disabled, the list holds 0 and 1, and 1 stands for the third data row.
        shown.push_back(_items.size());
        _items.push_back(
            std::make_shared<PaymentItem>(row, _plate, hub ? hub->getPaymentBonus(row.id) : json::object()));
    }
    _list = utils::UICreator::createList(LIST, LIST_WIDTH, LIST_HEIGHT, "vertical");
    _list->setItemSize(ROW_WIDTH, ROW_HEIGHT);
    // Each renderer refers to the member vector, so _items may be refilled but must not be
    // replaced by a local copy here.
    _list->setItemRendererFactory([this] { return std::make_shared<PaymentRow>(_items); });
    _list->setDataProvider(std::move(shown));
    guardScrolling(*_list);
    _posList->addChild(_list);
}

// Takes everything out of the list's holder, the lesson's arrow included, and lets showList build
// new views and a new list. References to the old PaymentItem objects must not be kept across this
// call.
void PaymentPanel::refresh()
{
    if (_posList) {
        _posList->removeChildren(0, -1, true);
    }
    _list.reset();
    showList();
}

// Leads the player to one row: both buttons are disabled, the other rows are dimmed, scrolling is
// locked, and input stays off until the two messages are closed. It needs the list that showList
// has just made.
void PaymentPanel::startLesson()
{
    disableInput();
    for (const char* name : {BTN_TREASURE, BTN_CLOSE}) {
        if (auto button = _ui->child<plat::Button>(name)) {
            button->setEnabled(false);
        }
    }
    std::shared_ptr<plat::DisplayObject> mask = utils::UICreator::addBackgroundMask(*_ui);
    // The order decides what is covered. The mask goes in front of the whole layout, then the
    // list's holder goes in front of the mask, so the rows alone stay bright.
    utils::UICreator::moveFront(mask.get());
    utils::UICreator::moveFront(_posList.get());
    std::shared_ptr<plat::DisplayObject> arrow = utils::UICreator::createArrow("down");
    arrow->setX(LESSON_ARROW_X);
    arrow->setY(LESSON_ARROW_Y);
    // The arrow hangs on the list's holder and not on the layout, so it lies above the mask as
    // well.
    _posList->addChild(arrow);
    utils::TweenVibration::create(arrow);
    _list->setScrollingEnabled(false);
    for (const std::shared_ptr<PaymentItem>& item : _items) {
        if (item->pObj().id != LESSON_BOX) {
            item->setAlpha(LESSON_DIM);
        } else {
            utils::LessonPointer::log(LESSON_BOX, item);
        }
    }
    Popup::getInstance().message(std::vector<std::string>{lang(LESSON_KEYS[0]), lang(LESSON_KEYS[1])},
                                 owner().bind(std::function<void()>([this] { enableInput(); })));
}

// The base class sees the event first. A negative row means that the event was no tap on a row,
// and the data of the tapped row is then the index into _items.
void PaymentPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    if (!_list) {
        return;
    }
    if (const int row = tappedRow(e, *_list); row >= 0) {
        onRowTapped(plat::Json::toInt(_list->itemAt(row)));
    }
}

void PaymentPanel::buttonHandler(plat::Event& e)
{
    // During the lesson the buttons do nothing, so the player cannot leave before the draw.
    if (inLesson()) {
        return;
    }
    const auto* target = dynamic_cast<const plat::Button*>(e.target());
    if (target && !target->enabled()) {
        return;
    }
    const std::string button = pressed(e);
    if (button == BTN_CLOSE) {
        playSound(SELECT);
        closePanel();
    } else if (button == BTN_TREASURE) {
        // The tab belongs to the page already shown, so a tap only makes a sound.
        playSound(SELECT);
    }
}

// Picks the payment by the first case that fits: stamina, jade, pal, then item. The order matters
// for a row with both a jade price and an item: it goes to drawWithJade, which uses the item as a
// ticket if the player has one. Only a row without a jade or pal price reaches drawWithItem.
void PaymentPanel::onRowTapped(int index)
{
    if (index < 0 || index >= static_cast<int>(_items.size())) {
        return;
    }
    PaymentItem& item = *_items[static_cast<std::size_t>(index)];
    if (inLesson()) {
        onLessonRowTapped(item);
        return;
    }
    playSound(SELECT);
    const data::TreasureRow& row = item.pObj();
    if (row.type == "stamina") {
        if (controller::GameManager* hub = controller::GameManager::i()) {
            hub->restoreStamina();
        }
    } else if (row.jade > 0) {
        drawWithJade(item);
    } else if (row.pal > 0) {
        drawWithPal(item);
    } else if (row.item != 0) {
        drawWithItem(item);
    }
}

// The lesson's draw has its own path, without the confirm question and without the use of a
// ticket. Any other row, or a tap at another sub-step, gets only the forbidding sound.
void PaymentPanel::onLessonRowTapped(PaymentItem& item)
{
    TutorialManager& tutorial = TutorialManager::getInstance();
    if (item.pObj().id != LESSON_BOX || tutorial.stepData() != LESSON_DRAW) {
        playSound(FORBID);
        return;
    }
    tutorial.setStepData(LESSON_DRAWN);
    const int price = PaymentItem::jadePrice(item.pObj(), item.bonus());
    playSound(SELECT);
    disableInput();
    Account& account = Account::getInstance();
    account.setJade(account.jade() - price);
    // Recorded before the request goes out, so that the cost is known whenever the reply comes.
    _pending = Cost{price, 0, json()};
    draw(item.pObj().id, nullptr);
}

// A ticket in the bag is used before any jade and without a question. Otherwise the price, with
// the row's bonus counted in, is checked and the player is asked to confirm it.
void PaymentPanel::drawWithJade(PaymentItem& item)
{
    const data::TreasureRow& row = item.pObj();
    controller::character::CharacterMain* main = mainCharacter();
    if (main && row.item != 0 && main->countItem(row.item) > 0) {
        disableInput();
        // The removed ticket is kept twice: in _pending, to go back into the bag if the draw
        // fails, and as the argument that tells the server what was used.
        const json ticket = main->removeMaterial(row.item);
        _pending = Cost{0, 0, ticket};
        draw(row.id, ticket);
        return;
    }
    const int price = PaymentItem::jadePrice(row, item.bonus());
    if (Account::getInstance().jade() < price) {
        Popup::getInstance().message(LanguageManager::getInstance().get(NO_JADE_KEY, price));
        return;
    }
    // The id and the price are copied for the callback, because the row view they come from can be
    // rebuilt while the question is open. The player also pays exactly the price that was shown.
    const std::string boxId = row.id;
    Popup::getInstance().confirmJade(
        LanguageManager::getInstance().get(CONFIRM_KEY, price, row.name), static_cast<unsigned>(price),
        owner().bind(std::function<void()>([this, boxId, price] {
            // Jade spent elsewhere while the question was open must not take the balance below 0.
            Account& account = Account::getInstance();
            // Example: with 100 jade and a price of 60 the question opens. If 50 are spent
            // meanwhile, 50 is less than 60, so the message appears and the balance does not
            // become -10.
            if (account.jade() < price) {
                Popup::getInstance().message(LanguageManager::getInstance().get(NO_JADE_KEY, price));
                return;
            }
            disableInput();
            account.setJade(account.jade() - price);
            _pending = Cost{price, 0, json()};
            draw(boxId, nullptr);
        })),
        nullptr);
}

void PaymentPanel::drawWithPal(PaymentItem& item)
{
    const data::TreasureRow& row = item.pObj();
    controller::character::CharacterMain* main = mainCharacter();
    if (!main) {
        return;
    }
    // An equal amount is enough: 200 pal pay for a row of 200 and leave 0. Unlike jade, pal is
    // taken without a question.
    if (main->pal() < row.pal) {
        Popup::getInstance().message(LanguageManager::getInstance().get(NO_PAL_KEY, main->pal(), row.pal));
        return;
    }
    disableInput();
    main->setPal(main->pal() - row.pal);
    item.refreshNotifications();
    _pending = Cost{0, row.pal, json()};
    draw(row.id, nullptr);
}

// For rows paid with an item alone. Having no main character is answered like having no scroll.
void PaymentPanel::drawWithItem(PaymentItem& item)
{
    const data::TreasureRow& row = item.pObj();
    controller::character::CharacterMain* main = mainCharacter();
    if (!main || main->countItem(row.item) <= 0) {
        Popup::getInstance().message(lang(NO_SCROLL_KEY));
        return;
    }
    disableInput();
    const json scroll = main->removeMaterial(row.item);
    _pending = Cost{0, 0, scroll};
    draw(row.id, scroll);
}

void PaymentPanel::draw(const std::string& boxId, const json& remove)
{
    // A token is used here and not a bound callback, because the reply has work to do even after
    // the panel has gone. No member may be touched until the token says that the panel is alive;
    // mainCharacter and isPrize are free functions and need no panel.
    const plat::OwnerToken alive = owner().token();
    controller::NetManager::getInstance().draw(
        boxId,
        [this, alive](const json& reply) {
            if (alive.alive()) {
                onDrawCallback(reply);
                return;
            }
            // A shop that went while the server drew: the prize still goes into the bag.
            const json& prize = plat::Json::field(reply, "draw");
            if (controller::character::CharacterMain* main = mainCharacter(); main && isPrize(prize)) {
                main->insertInv(prize);
            }
        },
        remove);
}

void PaymentPanel::onDrawCallback(const json& reply)
{
    const json& prize = plat::Json::field(reply, "draw");
    controller::character::CharacterMain* main = mainCharacter();
    if (!main || !isPrize(prize)) {
        vk::utils::Logger::error(SOURCE, "onDrawCallback :: the reply holds no prize >> %s", reply);
        // The cost goes back before the message opens, so it does not depend on the player closing
        // it. Input, off since the payment, returns through revealed.
        giveBack();
        Popup::getInstance().message(lang(DRAW_REFUSED_KEY),
                                     owner().bind(std::function<void()>([this] { revealed(); })));
        return;
    }
    // From here the cost is spent for good. Clearing it keeps a later giveBack from returning it.
    _pending = Cost{};
    main->insertInv(prize);
    disableTouch = true;
    auto reveal = std::make_shared<DrawPanel>();
    reveal->setAssetId(plat::Json::intField(prize, "id"));
    // Taking the reveal off the stage is what continues the shop, so the listener is added before
    // the reveal is shown.
    reveal->addEventListener(plat::Event::REMOVED_FROM_STAGE, owner().bind(std::function<void(plat::Event&)>(
                                                                  [this](plat::Event&) { revealed(); })));
    reveal->show();
}

void PaymentPanel::giveBack()
{
    // The record is emptied while it is read, so a second call gives back nothing. Example: a cost
    // of 60 jade adds 60 to the account, while its pal of 0 and its null item are passed over.
    const Cost cost = std::exchange(_pending, Cost{});
    if (cost.jade > 0) {
        Account& account = Account::getInstance();
        account.setJade(account.jade() + cost.jade);
    }
    controller::character::CharacterMain* main = mainCharacter();
    if (main && cost.pal > 0) {
        main->setPal(main->pal() + cost.pal);
    }
    if (main && cost.item.is_object()) {
        main->insertInv(cost.item);
    }
}

// Both ends of a draw meet here, the closed reveal and the closed refusal message. In normal play
// input returns and the rows are rebuilt.
void PaymentPanel::revealed()
{
    TutorialManager& tutorial = TutorialManager::getInstance();
    // At step 4 the shop's lesson is over, so the panel closes instead of refreshing. The main
    // scene's tutorial is refreshed after the close, through a static call that needs nothing from
    // this panel.
    if (tutorial.getStep() == std::optional<std::string>(TutorialManager::STEP_4)) {
        Popup::getInstance().message(lang(LESSON_DONE_KEY), owner().bind(std::function<void()>([this] {
            closePanel();
            MainScene::refreshShownTutorial();
        })));
        return;
    }
    enableInput();
    refresh();
}

} // namespace vk::mobile::view
