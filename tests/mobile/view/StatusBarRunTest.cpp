// The status bar in a running game: a guest signed in against the local server, the bar put on
// "MenuLayer" as the village does, and the stamina countdown coming from the hub's own timer
// after the server answered a stamina change.
#include "mobile/view/StatusBar.h"

#include "ScreenRunFixture.h"
#include "controller/Account.h"
#include "controller/EventManager.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/view/GameStage.h"

#include "Database.h"
#include "Statement.h"

#include <regex>

using vk::mobile::view::StatusBar;

namespace {

class StatusBarRunTest : public ScreenRunFixture
{
protected:
    void TearDown() override
    {
        if (StatusBar::exists()) {
            StatusBar::getInstance()->dispose();
        }
        ScreenRunFixture::TearDown();
    }
};

} // namespace

TEST_F(StatusBarRunTest, TheBarCountsDownToTheNextStaminaPointFromTheGamesOwnTimer)
{
    start();
    std::shared_ptr<StatusBar> bar = StatusBar::getInstance();
    run->headless().gameStage()->addToLayer("MenuLayer", bar);
    ASSERT_TRUE(pump([&] { return bar->layout()->isReady(); })) << log.text();
    const int max = main().max_stamina();
    ASSERT_EQ(main().cur_stamina(), max) << "a new guest starts full";
    EXPECT_EQ(screen->text("MenuLayer/StatusBar/**/stamina"),
              std::to_string(max) + "/" + std::to_string(max));

    {
        // The server spends a point, as a quest start would; the client hears of it at its next sync.
        server::Database db((server->dir().path() / "state" / "server.db").string());
        db.prepare(
              "UPDATE characters SET record = json_set(record, '$.cur_stamina', :cur) WHERE account_id = :id")
            .bind(":cur", max - 1)
            .bind(":id", static_cast<std::int64_t>(vk::controller::Account::getInstance().id))
            .run();
    }
    main().changeStamina(0);
    ASSERT_TRUE(run->settle());
    ASSERT_EQ(main().cur_stamina(), max - 1);
    ASSERT_GT(main().next_stamina(), 0) << "the server's answer names the time to the next point";
    frames(40); // past the timer's first half-second tick
    const std::string shown = screen->text("MenuLayer/StatusBar/**/stamina");
    const std::string count = std::to_string(max - 1) + "/" + std::to_string(max);
    EXPECT_TRUE(std::regex_match(shown, std::regex(count + R"( \(\d\d:\d\d\))"))) << shown;

    bar->dispose();
    frames(40);
    EXPECT_FALSE(vk::controller::EventManager::getInstance().staUpdate)
        << "a disposed bar hears no more ticks";
}
