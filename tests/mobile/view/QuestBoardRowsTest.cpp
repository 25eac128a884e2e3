// The quest board's row rules on small quest tables: the tab filter, the category rows, the
// time-limited windows (shared, separate, coming, weekday), the one-time quests and the order;
// the category row's time texts at the edges of their units; and the arena helper price.
#include "controller/LanguageManager.h"
#include "mobile/view/FriendListPanel.h"
#include "mobile/view/QuestBoardRows.h"
#include "mobile/view/QuestItem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using vk::mobile::view::FriendListPanel;
using vk::mobile::view::QuestBoardRows;
using vk::mobile::view::QuestItem;

namespace {

// 2026-12-27 was a Sunday; 12:00 UTC.
constexpr std::int64_t SUNDAY_NOON = 1798372800;

json quest(int id, int type, const std::string& category, int vendor = 1, int requirement = 0, int weekday = 0)
{
    return {{"id", id},         {"type", type},        {"category", category}, {"vendor", vendor},
            {"requirement", requirement}, {"weekday", weekday}, {"attempt", 3},        {"stamina", 5}};
}

json window(int questId, std::int64_t start, std::int64_t end)
{
    return {{"questId", questId}, {"startDate", start}, {"expiryDate", end}};
}

std::vector<int> ids(const json& rows)
{
    std::vector<int> out;
    for (const json& row : rows) {
        out.push_back(row["id"].get<int>());
    }
    return out;
}

struct Board
{
    json quests = json::array();
    json timers = json::array();
    std::vector<int> completed;
    std::int64_t now = SUNDAY_NOON;
    json categories = json::object();

    json rows(const std::string& state, int tab, const std::string& cat = "")
    {
        return QuestBoardRows::build({quests, timers, completed, now}, state, tab, cat, categories);
    }
};

} // namespace

TEST(QuestBoardRowsTest, TabsShowOneRowPerCategoryAndTheListEveryOfferedQuestHighestIdFirst)
{
    Board board;
    board.quests = json::array({quest(2, 1, "Outskirts"), quest(3, 1, "Outskirts", 1, 2), quest(4, 1, "Forest", 1, 3),
                                quest(101, 3, "Trials"), quest(201, 4, "Trials"), quest(301, 5, "Story")});
    board.completed = {2, 201};

    // Normal tab: quest 4 is locked (3 not done), one row for the outskirts (the first offered).
    EXPECT_EQ(ids(board.rows(QuestBoardRows::STATE_CATEGORY, QuestBoardRows::TAB_NORMAL)), std::vector<int>{2});
    EXPECT_EQ(board.categories, json({{"Outskirts", false}}));
    // Special tab: the completed one-time quest 201 gives no row; story quests never show.
    EXPECT_EQ(ids(board.rows(QuestBoardRows::STATE_CATEGORY, QuestBoardRows::TAB_SPECIAL)), std::vector<int>{101});
    // Its category's list still holds it, without a tab filter.
    EXPECT_EQ(ids(board.rows(QuestBoardRows::STATE_LIST, QuestBoardRows::TAB_NORMAL, "Trials")),
              (std::vector<int>{201, 101}));
    EXPECT_EQ(ids(board.rows(QuestBoardRows::STATE_LIST, QuestBoardRows::TAB_SPECIAL, "Outskirts")),
              (std::vector<int>{3, 2}));
    // A category whose every quest is done has no "false" mark (its row shows CLEAR).
    // Category rows of different categories come highest quest id first.
    board.completed = {2, 3};
    EXPECT_EQ(ids(board.rows(QuestBoardRows::STATE_CATEGORY, QuestBoardRows::TAB_NORMAL)), (std::vector<int>{4, 2}));
    EXPECT_EQ(board.categories, json({{"Forest", false}}));
}

TEST(QuestBoardRowsTest, WindowsGiveRowsOfTheirOwnSharedByACategoryAndOrderedByTime)
{
    Board board;
    const std::int64_t now = board.now;
    board.quests = json::array({quest(501, 1, "Raids", 0), quest(502, 1, "Raids", 0), quest(503, 1, "Raids", 0),
                                quest(504, 1, "Raids", 0), quest(6, 1, "Raids"), quest(505, 1, "Gone", 0)});
    board.timers = json::array({window(501, now - 60, now + 3600), window(502, now - 60, now + 3600),
                                window(503, now - 60, now + 600), window(504, now + 900, now + 7200),
                                window(505, now - 7200, now - 1), window(999, now - 1, now + 1)});

    const json rows = board.rows(QuestBoardRows::STATE_CATEGORY, QuestBoardRows::TAB_NORMAL);
    // Plain row first; started windows soonest end first (502 shares 501's window: one row);
    // the coming one last; the ended window and the unknown quest give nothing.
    EXPECT_EQ(ids(rows), (std::vector<int>{6, 503, 501, 504}));
    EXPECT_EQ(rows[1]["sort"], -1);
    EXPECT_EQ(rows[3]["sort"], -2);
    EXPECT_EQ(rows[3]["time"], -900);
    EXPECT_EQ(rows[1]["timerQuest"]["questId"], 503);

    // The list shows only open windows, and a quest both timed and always offered twice.
    board.timers.push_back(window(6, now - 60, now + 60));
    const json list = board.rows(QuestBoardRows::STATE_LIST, QuestBoardRows::TAB_NORMAL, "Raids");
    EXPECT_EQ(ids(list), (std::vector<int>{503, 502, 501, 6, 6}));
}

TEST(QuestBoardRowsTest, AWeekdayQuestIsOfferedOnItsUtcWeekdayOnly)
{
    Board board;
    board.quests = json::array({quest(401, 3, "Weekday", 0, 0, 1), quest(407, 3, "Weekday2", 0, 0, 7)});
    board.timers = json::array({window(401, 0, SUNDAY_NOON + 86400), window(407, 0, SUNDAY_NOON + 86400)});
    EXPECT_EQ(QuestBoardRows::utcWeekday(SUNDAY_NOON), 0);
    EXPECT_EQ(ids(board.rows(QuestBoardRows::STATE_CATEGORY, QuestBoardRows::TAB_SPECIAL)), std::vector<int>{401});
    board.now = SUNDAY_NOON - 86400;
    EXPECT_EQ(ids(board.rows(QuestBoardRows::STATE_CATEGORY, QuestBoardRows::TAB_SPECIAL)), std::vector<int>{407});
}

TEST(QuestBoardRowsTest, CategoryTimesCountDownInTheirUnits)
{
    vk::controller::LanguageManager& lang = vk::controller::LanguageManager::getInstance();
    lang.parse("q6|{0} min\nq7|{0} h\nq8|{0} days\nq10|Ends in {0}\nq17|Starts in {0}");
    const json weekday = quest(401, 3, "Weekday", 0, 0, 1);
    const json timed = quest(501, 1, "Raids", 0);
    const std::int64_t midnight = SUNDAY_NOON - 12 * 3600;
    struct Case
    {
        const char* what;
        const json& record;
        json timer;
        std::int64_t now;
        std::string expected;
        bool coming;
    };
    const Case cases[] = {
        {"23:40 on its day", weekday, nullptr, midnight + 23 * 3600 + 40 * 60, lang.get("q10", lang.get("q6", 20)), false},
        {"22:10 on its day", weekday, nullptr, midnight + 22 * 3600 + 10 * 60, lang.get("q10", lang.get("q7", 1)), false},
        {"exactly a day left", timed, window(501, 0, SUNDAY_NOON + 86400), SUNDAY_NOON, lang.get("q10", lang.get("q7", 24)), false},
        {"a day and a second", timed, window(501, 0, SUNDAY_NOON + 86401), SUNDAY_NOON, lang.get("q10", lang.get("q8", 1)), false},
        {"minutes left", timed, window(501, 0, SUNDAY_NOON + 3599), SUNDAY_NOON, lang.get("q10", lang.get("q6", 59)), false},
        {"starts in two hours", timed, window(501, SUNDAY_NOON + 7200, SUNDAY_NOON + 9000), SUNDAY_NOON,
         lang.get("q17", lang.get("q7", 2)), true},
        {"always offered", quest(2, 1, "Outskirts"), window(2, 0, SUNDAY_NOON + 60), SUNDAY_NOON, "", false},
    };
    EXPECT_EQ(cases[0].expected, "Ends in 20 min");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool coming = !c.coming;
        EXPECT_EQ(QuestItem::categoryTime(c.record, c.timer, c.now, coming), c.expected);
        EXPECT_EQ(coming, c.coming);
    }
    lang.reset();
}

TEST(QuestBoardRowsTest, TheHelperPriceGrowsWithEachRecruitmentAndAFriendWithoutARecordPaysTheFirst)
{
    const int expected[] = {7, 9, 12, 17, 22};
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(FriendListPanel::recruitPrice({{"extra", {{"arenaRecord", {{"totalRecruit", t}}}}}}), expected[t])
            << "recruited " << t << " times";
    }
    EXPECT_EQ(FriendListPanel::recruitPrice({{"id", 7}}), 7);
    EXPECT_EQ(FriendListPanel::recruitPrice({{"extra", nullptr}}), 7);
    // The recruit reply's helper: a character record or a bare id.
    EXPECT_EQ(FriendListPanel::helperId({{"id", 1234}, {"name", "Hana"}}), 1234);
    EXPECT_EQ(FriendListPanel::helperId(1234), 1234);
    EXPECT_EQ(FriendListPanel::helperId(nullptr), 0);
}
