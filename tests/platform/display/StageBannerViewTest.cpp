/*
 * Runs the advert service against a view that puts the banner into an ordinary sprite. The service
 * gets its view first, is then initialised with its two ids, and passes each banner request on to
 * the view. The tests read the outcome from the layer's children and the banner's position.
 */
#include "platform/display/StageBannerView.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/services/AdvertService.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(StageBannerViewTest, AnEnabledServiceShowsOurBannerWhereItIsPlaced)
{
    auto layer = std::make_shared<Sprite>();
    auto view = std::make_shared<StageBannerView>(layer);
    AdvertService adverts({true, std::string(TESSAROC_SOURCE_DIR) + "/assets/textures/ads/banner.png"});
    adverts.setView(view);
    ASSERT_TRUE(adverts.init("unit-a", "unit-b"));

    ASSERT_TRUE(adverts.createBanner({"BANNER", "CENTER", "BOTTOM"}));
    ASSERT_TRUE(view->banner());
    EXPECT_EQ(layer->numChildren(), 1);
    EXPECT_DOUBLE_EQ(view->banner()->width(), 320);
    // Centred means (960 - 320) / 2 = 320, where 960 is the full width that the smart banner takes
    // below.
    EXPECT_DOUBLE_EQ(view->banner()->x(), 320);
    EXPECT_DOUBLE_EQ(view->banner()->y(), 590);

    ASSERT_TRUE(adverts.createBanner({"SMART_BANNER", "LEFT", "TOP"}));
    EXPECT_EQ(layer->numChildren(), 1) << "one banner at a time";
    EXPECT_DOUBLE_EQ(view->banner()->width(), 960);
    EXPECT_DOUBLE_EQ(view->banner()->y(), 0);

    adverts.setVisible(false);
    // Hiding keeps the banner on the layer; only destroy() takes it off.
    EXPECT_FALSE(view->banner()->visible());
    adverts.destroy();
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST(StageBannerViewTest, AServiceThatIsOffShowsNothing)
{
    auto layer = std::make_shared<Sprite>();
    AdvertService adverts({});
    adverts.setView(std::make_shared<StageBannerView>(layer));
    adverts.init("unit-a", "unit-b");
    adverts.createBanner({"BANNER", "CENTER", "BOTTOM"});
    EXPECT_EQ(layer->numChildren(), 0);
}
