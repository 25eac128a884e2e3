// Banner adverts: nothing at all while off, and the banner's life through the view while on.
#include "platform/services/AdvertService.h"

#include <gtest/gtest.h>

using plat::AdvertService;
using plat::BannerPlacement;

namespace {

// Switches an AdvertService off or on through its settings and records what it asks of its view.
// RecordingView turns each call into a line of text, in order, so a banner's whole life is
// compared with one list. When on, the service needs init before createBanner succeeds.
class RecordingView : public plat::AdvertBannerView
{
public:
    std::vector<std::string> calls;
    void showBanner(const std::filesystem::path& image, const BannerPlacement& p) override
    {
        calls.push_back("show " + image.filename().string() + " " + p.size + " " + p.horizontal + " " +
                        p.vertical);
    }
    void hideBanner() override { calls.push_back("hide"); }
    void removeBanner() override { calls.push_back("remove"); }
};

const BannerPlacement BOTTOM_CENTER{"BANNER", "CENTER", "BOTTOM"};

} // namespace

TEST(AdvertServiceTest, OffUnlessEnabledAndThenEveryCallDoesNothing)
{
    AdvertService adverts({});
    // Shared with the service, so the test can still read the calls.
    auto view = std::make_shared<RecordingView>();
    adverts.setView(view);
    EXPECT_FALSE(adverts.isSupported());
    EXPECT_FALSE(adverts.init("unit-a", "unit-b"));
    EXPECT_FALSE(adverts.createBanner(BOTTOM_CENTER));
    adverts.setVisible(false);
    adverts.refresh();
    adverts.destroy();
    EXPECT_FALSE(adverts.hasBanner());
    EXPECT_TRUE(view->calls.empty());
}

TEST(AdvertServiceTest, ABannerIsShownHiddenRefreshedAndRemovedThroughTheView)
{
    AdvertService adverts({true, "banner.png"});
    auto view = std::make_shared<RecordingView>();
    adverts.setView(view);
    EXPECT_FALSE(adverts.createBanner(BOTTOM_CENTER)); // not initialised yet
    ASSERT_TRUE(adverts.init("unit-a", "unit-b"));

    ASSERT_TRUE(adverts.createBanner(BOTTOM_CENTER));
    adverts.setVisible(false); // made at login and hidden at once
    adverts.refresh();         // a refresh while hidden stays hidden
    adverts.setVisible(true);
    EXPECT_EQ(adverts.refreshCount(), 1);
    // An unknown size is refused without touching the current banner: the placement stays, and the
    // view gets no call.
    EXPECT_FALSE(adverts.createBanner({"HUGE", "LEFT", "TOP"}));
    EXPECT_EQ(adverts.placement(), BOTTOM_CENTER);
    // A valid new placement replaces the banner, so the view sees "remove" before the second
    // "show".
    ASSERT_TRUE(adverts.createBanner({"SMART_BANNER", "LEFT", "BOTTOM"}));
    adverts.destroy();
    adverts.refresh(); // nothing to refresh
    EXPECT_FALSE(adverts.hasBanner());

    // The two "hide" entries in a row come from setVisible(false) and from the refresh while
    // hidden. The refresh after destroy adds nothing.
    const std::vector<std::string> expected = {
        "show banner.png BANNER CENTER BOTTOM",
        "hide",
        "hide",
        "show banner.png BANNER CENTER BOTTOM",
        "remove",
        "show banner.png SMART_BANNER LEFT BOTTOM",
        "remove",
    };
    EXPECT_EQ(view->calls, expected);
}
