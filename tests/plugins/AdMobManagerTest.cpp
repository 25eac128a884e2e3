// The banner advert: off on the desktop unless enabled, placements, and the visibility flag.
#include "plugins/AdMobManager.h"

#include <gtest/gtest.h>

#include <vector>

using plat::BannerPlacement;
using vk::plugins::AdMobManager;

namespace {

class RecordingView : public plat::AdvertBannerView
{
public:
    std::vector<std::string> calls;
    void showBanner(const std::filesystem::path&, const BannerPlacement& p) override
    {
        calls.push_back("show " + p.size + " " + p.horizontal + " " + p.vertical);
    }
    void hideBanner() override { calls.push_back("hide"); }
    void removeBanner() override { calls.push_back("remove"); }
};

class AdMobManagerTest : public ::testing::Test
{
protected:
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();

    // The settings go in before the old instance is dropped, because getInstance() builds the next
    // one with whatever the settings hold then. The view is attached last, to the service of that
    // new instance.
    AdMobManager& make(bool enabled)
    {
        AdMobManager::settings() = {};
        AdMobManager::settings().service.enabled = enabled;
        AdMobManager::resetInstance();
        AdMobManager& ads = AdMobManager::getInstance();
        ads.service().setView(view);
        return ads;
    }
    // Settings and instance are static and outlive the fixture, so an enabled banner would carry
    // over into the next test without this.
    void TearDown() override
    {
        AdMobManager::resetInstance();
        AdMobManager::settings() = {};
    }
};

} // namespace

TEST_F(AdMobManagerTest, OffByDefault)
{
    AdMobManager& ads = make(false);
    EXPECT_FALSE(ads.isSupported());
    EXPECT_FALSE(ads.service().initialised());
    ads.showAdBottomCenter();
    ads.refreshAd();
    ads.hideAd();
    ads.toggleAds();
    EXPECT_FALSE(ads.service().hasBanner());
    EXPECT_TRUE(ads.visible()) << "the flag is not touched either";
    EXPECT_TRUE(view->calls.empty());
}

TEST_F(AdMobManagerTest, PlacementsWhenEnabled)
{
    AdMobManager& ads = make(true);
    EXPECT_TRUE(ads.service().initialised());
    struct Case
    {
        void (AdMobManager::*show)();
        BannerPlacement placement;
    };
    const std::vector<Case> cases = {
        {&AdMobManager::showSmartBanner, {"SMART_BANNER", "LEFT", "BOTTOM"}},
        {&AdMobManager::showAdTopLeft, {"BANNER", "LEFT", "TOP"}},
        {&AdMobManager::showAdTopRight, {"BANNER", "RIGHT", "TOP"}},
        {&AdMobManager::showAdBottomCenter, {"BANNER", "CENTER", "BOTTOM"}},
    };
    for (const Case& c : cases) {
        (ads.*c.show)();
        ASSERT_TRUE(ads.service().placement());
        EXPECT_EQ(*ads.service().placement(), c.placement);
    }
}

TEST_F(AdMobManagerTest, TheFlagHidesShowsAndToggles)
{
    AdMobManager& ads = make(true);
    // The login's use: requested at the bottom centre and hidden at once.
    ads.showAdBottomCenter();
    // The banner is still placed after this call, only its flag is down. That is why the refresh
    // below logs a second "hide" and no "show".
    ads.hideAd();
    EXPECT_FALSE(ads.visible());
    ads.refreshAd();
    EXPECT_EQ(view->calls, (std::vector<std::string>{"show BANNER CENTER BOTTOM", "hide", "hide"}))
        << "a refresh of a hidden banner keeps it hidden";

    view->calls.clear();
    // No placement is passed here, yet the log shows BANNER CENTER BOTTOM again: the service kept
    // it while the banner was hidden.
    ads.toggleAds();
    EXPECT_TRUE(ads.visible());
    EXPECT_EQ(view->calls, (std::vector<std::string>{"show BANNER CENTER BOTTOM"}));
    ads.toggleAds();
    ads.showAd();
    EXPECT_TRUE(ads.visible());
    ads.destroyAd();
    EXPECT_FALSE(ads.service().hasBanner());
    EXPECT_EQ(view->calls.back(), "remove");
}
