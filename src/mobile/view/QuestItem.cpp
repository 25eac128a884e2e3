// The quest board's row: a category or one quest, drawn from its editor-made layout.
#include "mobile/view/QuestItem.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/QuestManager.h"
#include "controller/character/CharacterMain.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/view/QuestBoardRows.h"
#include "mobile/view/QuestPanel.h"
#include "platform/display/TextAlign.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sstream>

namespace vk::mobile::view {

using controller::GameManager;
using controller::QuestManager;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

// A duration in the board's units: days above a day, hours from an hour, else minutes.
std::string duration(std::int64_t remaining)
{
    // Units are whole and rounded down. Exactly 86400 seconds still reads as 24 hours and 86401 as
    // 1 day; 3599 gives 59 minutes, and less than a minute gives 0.
    if (remaining > 86400) {
        return lang("q8", remaining / 86400);
    }
    if (remaining >= 3600) {
        return lang("q7", remaining / 3600);
    }
    return lang("q6", remaining / 60);
}

bool isCompleted(int id)
{
    // Without a signed-in character, or with a quest list that is no array, the quest counts as
    // not completed. Entries that are not numbers are passed over.
    const GameManager* hub = GameManager::i();
    if (!hub || !hub->mainChar) {
        return false;
    }
    const json& done = hub->mainChar->quests();
    return done.is_array() && std::any_of(done.begin(), done.end(), [id](const json& q) {
               return q.is_number() && q.get<int>() == id;
           });
}

} // namespace

const utils::AssetManifest& QuestItem::assets()
{
    // The child names are those the fill functions below look up, so a child added there belongs
    // here as well.
    static const utils::AssetManifest list{
        .owner = "QuestItem",
        .symbols = {{CATEGORY_LAYOUT, {"title", "desc", "status", "time", "posIcon", "iconNew", "iconClear"}},
                    {QUEST_LAYOUT,
                     {"title", "difficulty", "titleXP", "xp", "treasure", "stamina", "attempt", "time",
                      "posIcon", "posDifficulty", "posTreasure", "iconNew", "iconClear"}}},
        .textures = {STAR},
        .langKeys = {"q6", "q7", "q8", "q10", "q14", "q17", "q18", "q19", "q20", "q21", "q22", "q23"}};
    return list;
}

QuestItem::QuestItem() = default;
QuestItem::~QuestItem() = default;

void QuestItem::show(const json& row)
{
    // The index goes in before the data, so it is there when layoutReady() reads it to decide on
    // the slide.
    setIndex(10);
    setData(row);
}

int QuestItem::staminaShown(const json& quest)
{
    int cost = Json::intField(quest, "stamina");
    if (const json* bonus = QuestManager::getInstance().getBonusQuest(Json::intField(quest, "id"));
        bonus && Json::intField(*bonus, "bonusType") == QuestManager::BONUS_HALF_STAMINA) {
        // Halves are rounded up: a cost of 5 shows as 3, and 1 stays 1.
        cost = (cost + 1) / 2;
    }
    return cost;
}

std::string QuestItem::categoryTime(const json& quest, const json& timer, std::int64_t now, bool& coming)
{
    coming = false;
    // The order of these tests decides which rule wins: a vendor quest shows no time even with a
    // window, and a weekday quest counts down its day and ignores any window.
    if (Json::intField(quest, "vendor") != 0) {
        return "";
    }
    if (Json::intField(quest, "weekday") > 0) {
        const std::time_t t = static_cast<std::time_t>(now);
        std::tm utc{};
        gmtime_r(&t, &utc);
        // Time left to midnight in UTC, the same day boundary as QuestBoardRows::utcWeekday(). At
        // 20:10 it gives 3 hours; in the last hour it turns to minutes, so 23:45 gives 15.
        const std::string left =
            utc.tm_hour == 23 ? lang("q6", 60 - utc.tm_min) : lang("q7", 23 - utc.tm_hour);
        return lang("q10", left);
    }
    if (!timer.is_object()) {
        return "";
    }
    const std::int64_t start = QuestBoardRows::windowSeconds(timer, "startDate");
    if (now >= start) {
        return lang("q10", duration(QuestBoardRows::windowSeconds(timer, "expiryDate") - now));
    }
    // Tells the caller that the text counts to the opening and not to the end, which it cannot see
    // from the string.
    coming = true;
    return lang("q17", duration(start - now));
}

void QuestItem::commitData()
{
    _dataSource = Json::field(data(), "src");
    setName(ROW_PREFIX + std::to_string(Json::intField(data(), "id")));
    // Only the first usable data builds a layout. Data arriving while that is still loading is
    // just stored above, and layoutReady() then draws the latest.
    if (!_ui) {
        const json& state = controller::PanelManager::getInstance().data();
        const std::string word = state.is_string() ? state.get<std::string>() : "";
        // With any other word no layout is built, so the next commit tries again.
        if (word != QuestBoardRows::STATE_CATEGORY && word != QuestBoardRows::STATE_LIST) {
            return;
        }
        // Chosen once, together with the layout: a row keeps its kind for life, whatever the panel
        // manager's data says later. It also selects the fill function in refresh().
        _listLayout = word == QuestBoardRows::STATE_LIST;
        _ui = std::make_shared<utils::UIConverter>(
            _listLayout ? QUEST_LAYOUT : CATEGORY_LAYOUT,
            _owner.bind(std::function<void()>([this] { layoutReady(); })));
        addChild(_ui);
        return;
    }
    if (_ui->isReady()) {
        refresh();
    }
}

void QuestItem::layoutReady()
{
    // The line a window walk waits on before it looks at the board (the first build of a row's
    // layout bakes it, which takes a moment).
    vk::utils::Logger::info("QuestItem", "layoutReady >> %s", name());
    const int slides = _listLayout ? SLIDING_QUESTS : SLIDING_CATEGORIES;
    // Rows beyond the first few appear in place. The others start at SLIDE_X, unseen, and each
    // waits one SLIDE_STAGGER longer than the one before; row 0 starts at once.
    if (index() >= 0 && index() < slides) {
        _ui->setX(SLIDE_X);
        _ui->setAlpha(0);
        plat::TweenRunner::main()
            .tween(_ui, SLIDE_SECONDS)
            ->to(plat::TweenProp::X, 0)
            .fadeTo(1)
            .setDelay(SLIDE_STAGGER * index());
    }
    refresh();
}

void QuestItem::refresh()
{
    if (!_ui || !_dataSource.is_object()) {
        return;
    }
    // Undoes what fillCategory() may have done to this row for a coming window, since the same
    // object is filled again with other data.
    setTouchable(true);
    setAlpha(1);
    if (_listLayout) {
        fillQuest();
    } else {
        fillCategory();
    }
}

void QuestItem::unblink(const char* child)
{
    if (std::shared_ptr<plat::DisplayObject> shown = _ui->child(child)) {
        // Stopping a blink may leave the child half faded, so its alpha is restored for the next
        // data.
        utils::BlinkAndSpin::instance().remove(shown.get());
        shown->setAlpha(1);
    }
}

void QuestItem::blink(const char* child)
{
    if (std::shared_ptr<plat::DisplayObject> shown = _ui->child(child)) {
        utils::TweenBite::blink(shown);
    }
}

namespace {

void setColour(utils::UIConverter& ui, const char* child, std::uint32_t colour)
{
    if (auto field = ui.child<plat::TextField>(child)) {
        field->setColor(colour);
    }
}

void setIcon(utils::UIConverter& ui, const char* holder, int id)
{
    auto place = ui.child<plat::Sprite>(holder);
    if (!place) {
        return;
    }
    // Emptied first, or refilled rows would pile up icons. The new icon takes no touches, leaving
    // them to the row.
    place->removeChildren(0, -1, true);
    auto icon = elements::AssetIcon::create(id);
    icon->setTouchable(false);
    place->addChild(icon);
}

void showTag(utils::UIConverter& ui, bool fresh)
{
    if (auto tag = ui.child("iconNew")) {
        tag->setVisible(fresh);
        if (fresh) {
            utils::TweenBite::blink(tag);
        }
    }
    if (auto tag = ui.child("iconClear")) {
        tag->setVisible(!fresh);
    }
}

} // namespace

void QuestItem::fillCategory()
{
    // Old blinks are stopped before new content goes in; what should still blink is started again
    // at the end.
    for (const char* child : {"time", "iconNew"}) {
        unblink(child);
    }
    const std::string category = Json::textField(_dataSource, "category");
    _ui->setChildText("title", category);
    _ui->setChildText("desc", Json::textField(_dataSource, "description"));
    if (auto desc = _ui->child<plat::TextField>("desc")) {
        desc->setVAlign(plat::VAlign::Top);
    }
    setIcon(*_ui, "posIcon", Json::intField(_dataSource, "icon"));
    // The open look is set first in full, so a row last used for a coming category loses its red
    // text. The coming case then overrides it.
    _ui->setChildText("status", lang("q22"));
    setColour(*_ui, "status", GREEN);

    bool coming = false;
    const auto now = static_cast<std::int64_t>(std::floor(vk::utils::TimeUtil::nowSeconds()));
    _ui->setChildText("time", categoryTime(_dataSource, Json::field(data(), "timerQuest"), now, coming));
    if (coming) {
        _ui->setChildText("status", lang("q23"));
        setColour(*_ui, "status", RED);
        // A category whose window has not opened cannot be tapped and is drawn half transparent.
        setTouchable(false);
        setAlpha(0.5);
    }
    // QuestBoardRows stores only false here, for categories with an unfinished quest. A missing
    // entry therefore shows the clear tag.
    const json& open = Json::field(QuestPanel::completedCategories(), category);
    showTag(*_ui, open.is_boolean() && !open.get<bool>());
    blink("time");
}

void QuestItem::fillQuest()
{
    for (const char* child : {"time", "iconNew", "attempt", "stamina"}) {
        unblink(child);
    }
    const int id = Json::intField(_dataSource, "id");
    const int limit = Json::intField(_dataSource, "attempt");
    const GameManager* hub = GameManager::i();
    const int used = hub && hub->mainChar ? hub->mainChar->getQuestAttempt(id) : 0;
    // Never below zero, even when more attempts were used than the limit: limit 3 with 5 used
    // gives 0. Without a signed-in character nothing counts as used.
    const int left = std::max(0, limit - used);
    const int cost = staminaShown(_dataSource);

    _ui->setChildText("title", Json::textField(_dataSource, "name"));
    _ui->setChildText("difficulty", lang("q19"));
    _ui->setChildText("titleXP", lang("q20"));
    _ui->setChildText("xp", plat::Json::numberText(Json::numberField(_dataSource, "xp")));
    _ui->setChildText("treasure", lang("q21"));
    if (auto treasure = _ui->child<plat::TextField>("treasure")) {
        treasure->setVAlign(plat::VAlign::Top);
    }
    _ui->setChildText("stamina", lang("q14") + " " + std::to_string(cost));
    _ui->setChildText("attempt", lang("q18", left, limit));
    // Quest rows show no time; the field is emptied so that no layout text remains in it.
    _ui->setChildText("time", "");
    setIcon(*_ui, "posIcon", Json::intField(_dataSource, "icon"));

    if (auto stars = _ui->child<plat::Sprite>("posDifficulty")) {
        // The stars of the former quest go first. A difficulty of 0 or less leaves the holder
        // empty.
        stars->removeChildren(0, -1, true);
        for (int i = 0; i < Json::intField(_dataSource, "difficulty"); ++i) {
            auto star = utils::CommonAssets::imageOr(STAR, 28, 28, STAR_FALLBACK);
            star->setX((star->width() + ICON_GAP) * i);
            star->setTouchable(false);
            stars->addChild(star);
        }
    }
    const bool completed = isCompleted(id);
    if (auto shelf = _ui->child<plat::Sprite>("posTreasure")) {
        shelf->removeChildren(0, -1, true);
        shelf->setTouchable(false);
        std::vector<int> ids;
        // An uncompleted quest gets the first-clear icon ahead of its listed treasures, which move
        // one place to the right.
        if (!completed) {
            ids.push_back(FIRST_CLEAR_JADE);
        }
        std::stringstream list(Json::textField(_dataSource, "treasure"));
        for (std::string part; std::getline(list, part, ',');) {
            // Parts that are not numbers are dropped without leaving a gap: "1310013,abc,1700001"
            // adds two icons.
            if (std::optional<double> asset = Json::parseNumber(part)) {
                ids.push_back(static_cast<int>(*asset));
            }
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto icon = elements::AssetIcon::create(ids[i]);
            icon->setX((icon->width() + ICON_GAP) * static_cast<double>(i));
            shelf->addChild(icon);
        }
    }
    showTag(*_ui, !completed);
    blink("time");
    if (left == 0) {
        setColour(*_ui, "attempt", RED);
        blink("attempt");
    } else {
        // Both outcomes set the colour, since a refilled row may still be red from its former
        // quest. The same holds for the stamina below.
        setColour(*_ui, "attempt", ATTEMPT_COLOUR);
    }
    // True only when a bonus lowered the cost, so red and blinking here mark a reduced price and
    // not a lack of stamina.
    if (Json::intField(_dataSource, "stamina") > cost) {
        setColour(*_ui, "stamina", RED);
        blink("stamina");
    } else {
        setColour(*_ui, "stamina", STAMINA_COLOUR);
    }
}

void QuestItem::dispose()
{
    // The layout's ready callback is bound to this owner, so it is reset before the base class and
    // the layout are let go.
    _owner.reset();
    plat::ui::ListItemRenderer::dispose();
    _ui.reset();
}

} // namespace vk::mobile::view
