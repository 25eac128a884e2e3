// The news panel against the local server: the login that carries news opens it, its banners come
// from the asset server in the order of the news, a banner's target opens the quest board's
// special tab or a web page, and the checks on the date window and the picture paths.
#include "ScreenRunFixture.h"

#include "controller/EventManager.h"
#include "controller/PanelManager.h"
#include "data/Config.h"
#include "mobile/view/NewsEventPanel.h"
#include "platform/display/Button.h"
#include "platform/services/UrlLauncher.h"
#include "utils/TimeUtil.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using vk::controller::PanelManager;
using vk::mobile::view::NewsEventPanel;

namespace {

// Both ends are in seconds, the unit of the news dates, while the clock of TimeUtil counts
// milliseconds. The window is wide so that the date check does not decide which banners appear in
// the screen tests.
constexpr std::int64_t FAR_PAST = 1577836800;
constexpr std::int64_t FAR_FUTURE = 4102444800;

json banner(int id, const std::string& url, const std::string& target)
{
    return {
        {"id", id}, {"url", url}, {"target", target}, {"startDate", FAR_PAST}, {"expiryDate", FAR_FUTURE}};
}

class NewsEventPanelTest : public ScreenRunFixture
{
protected:
    // The server options are given a path and not the news itself, so the directory is a member
    // and lasts as long as the test that serves from it.
    testing_support::TempDir files{"tessaroc-news"};

    // Signs in past the lessons with the server handing out these banners; the login opens the panel.
    void startWithNews(const json& news)
    {
        const auto file = files.write("news.json", json{{"news", news}}.dump());
        // An ASSERT inside a helper only returns from that helper. The wrapper here, and again
        // around the calls of startWithNews, stops the caller too when the start fails.
        ASSERT_NO_FATAL_FAILURE(
            startPastTutorial([&](server::ServerOptions& options) { options.newsFile = file; }));
        // With spawning off, a tapped web banner can still be checked through lastOpened(). The
        // launcher is shared by the whole process, which is why TearDown turns spawning on again.
        plat::UrlLauncher::instance().setSpawning(false);
        ASSERT_TRUE(screen->until([&] { return panel() != nullptr; })) << log.text();
    }
    void TearDown() override
    {
        plat::UrlLauncher::instance().setSpawning(true);
        ScreenRunFixture::TearDown();
    }
    NewsEventPanel* panel() const
    {
        // Gives null both when the path finds nothing and when the object found is of another
        // class, so the tests use it to ask whether the panel is up.
        return dynamic_cast<NewsEventPanel*>(screen->find("PanelLayer/NewsEventPanel"));
    }
    static std::string holder(int i)
    {
        // The number is the place in the list, counted from 0, not the banner's id. The picture
        // inside carries the id as its name, so holder(0) + "/7" is banner 7 in the first place.
        return "**/NewsEventPanel/**/scrolllist/**/holder_" + std::to_string(i);
    }
};

TEST_F(NewsEventPanelTest, TheLoginShowsTheBannersInOrderAndTheSpecialQuestsBannerOpensTheirTab)
{
    ASSERT_NO_FATAL_FAILURE(startWithNews(
        json::array({banner(7, "news/festival.png", "102"), banner(8, "news/nowhere.png", "200"),
                     banner(9, "news/treasure.png", "200")})));
    // Waiting for the last picture comes first: the check that place 1 is empty says little while
    // pictures are still arriving.
    ASSERT_TRUE(screen->until([&] { return screen->find(holder(2) + "/9") != nullptr; })) << log.text();
    EXPECT_NE(screen->find(holder(0) + "/7"), nullptr);
    // A picture the asset server does not have leaves its place empty.
    EXPECT_EQ(screen->find(holder(1) + "/8"), nullptr);
    EXPECT_TRUE(screen->isVisible("**/NewsEventPanel/content/btnClose"));

    bool closed = false;
    const auto listener = vk::controller::EventManager::getInstance().addEventListener(
        vk::controller::EventManager::PANEL_CLOSED, [&](plat::Event&) { closed = true; });
    screen->stepSeconds(0.5);
    ASSERT_TRUE(screen->tap(holder(0) + "/7"));
    ASSERT_TRUE(screen->until([&] { return screen->find("PanelLayer/QuestPanel") != nullptr; }))
        << log.text();
    // Target "102" is no tab number itself: the panel manager ends up with tab "3" of the quest
    // panel.
    EXPECT_EQ(PanelManager::getInstance().curTab(), std::optional<std::string>("3"));
    EXPECT_TRUE(closed);
    EXPECT_EQ(panel(), nullptr);
    vk::controller::EventManager::getInstance().removeEventListener(listener);
}

TEST_F(NewsEventPanelTest, AWebBannerOpensOnlyAWebPageAndTwoEntriesOfOneIdFollowTheFirst)
{
    // The last two entries share id 2 but differ in target. The third has "102", which would open
    // the quest board if its own entry were used.
    ASSERT_NO_FATAL_FAILURE(startWithNews(json::array(
        {banner(1, "news/arena.png", "https://tessaroc.example/arena"),
         banner(2, "news/treasure.png", "javascript://alert(1)"), banner(2, "news/festival.png", "102")})));
    ASSERT_TRUE(screen->until([&] { return screen->find(holder(1) + "/2") != nullptr; })) << log.text();
    screen->stepSeconds(0.5);
    ASSERT_TRUE(screen->tap(holder(0) + "/1"));
    EXPECT_EQ(plat::UrlLauncher::instance().lastOpened(), "https://tessaroc.example/arena");
    EXPECT_NE(panel(), nullptr) << "the panel stays";

    // Two entries of one id follow the first: a script address, which no browser is given.
    ASSERT_TRUE(screen->drag("**/NewsEventPanel/**/scrolllist", 0, -300));
    // The drag leaves the list gliding, and a touch on a moving list may merely stop it, so the
    // list gets time to come to rest before the third banner is tapped.
    screen->stepSeconds(1.5);
    ASSERT_TRUE(screen->tap(holder(2) + "/2"));
    EXPECT_EQ(plat::UrlLauncher::instance().lastOpened(), "https://tessaroc.example/arena");
    // The panel still being up shows that "102" was not followed, since that target replaces the
    // news panel with the quest panel.
    EXPECT_NE(panel(), nullptr);
}

TEST_F(NewsEventPanelTest, BannersFromElsewhereAreNotFetchedAndCloseStillShows)
{
    // One address lies on another host and the other climbs out of the asset folder with "..".
    // Neither may become a picture.
    ASSERT_NO_FATAL_FAILURE(startWithNews(json::array({banner(1, "https://elsewhere.example/x.png", "100"),
                                                       banner(2, "../../server/data/login.json", "100")})));
    // No picture will arrive to wait for, so the close button is the sign that the panel has
    // finished opening. It must not depend on a picture having loaded.
    ASSERT_TRUE(screen->until([&] { return screen->isVisible("**/NewsEventPanel/content/btnClose"); }))
        << log.text();
    EXPECT_EQ(screen->find(holder(0) + "/1"), nullptr);
    EXPECT_EQ(screen->find(holder(1) + "/2"), nullptr);
    screen->stepSeconds(0.5);
    ASSERT_TRUE(screen->tap("**/NewsEventPanel/content/btnClose"));
    EXPECT_EQ(panel(), nullptr);
}

TEST(NewsEventPanelRules, TheDateWindowAndThePicturePaths)
{
    // The fixed clock is 1'500'000'000'000 ms, which is 1'500'000'000 in the seconds of the
    // entries.
    const vk::utils::TimeUtil::FixedNow now(1'500'000'000'000);
    auto at = [](std::int64_t start, std::int64_t end) {
        return json{{"id", 1}, {"startDate", start}, {"expiryDate", end}};
    };
    // The three windows sit on the edges of that moment: one starts exactly now, one expires
    // exactly now and one starts a second later. Only the first is kept, so the rule is start <=
    // now < expiry.
    const json news = json::array({at(1'500'000'000, 1'600'000'000), at(1'400'000'000, 1'500'000'000),
                                   at(1'500'000'001, 1'600'000'000)});
    EXPECT_EQ(NewsEventPanel::currentEntries(news), std::vector<json>{news[0]})
        << "shown from its start, gone at its expiry";
    EXPECT_TRUE(NewsEventPanel::currentEntries(nullptr).empty());

    // The full address in the second case begins with this base, slash included, so cutting it off
    // leaves "news/a.png", the same result as the relative form.
    vk::data::Config::ASSET_SERVER = "http://127.0.0.1:9/assets/";
    // An accepted address comes back as a path relative to the asset server. Another host, a ".."
    // step, a leading slash or a doubled slash gives nullopt, so there is nothing to fetch.
    const struct
    {
        std::string url;
        std::optional<std::string> path;
    } cases[] = {
        {"news/a.png", "news/a.png"},
        {"http://127.0.0.1:9/assets/news/a.png", "news/a.png"},
        {"https://elsewhere.example/news/a.png", std::nullopt},
        {"news/../../secret.png", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"news//a.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewsEventPanel::picturePath(c.url), c.path) << c.url;
    }
}

} // namespace
