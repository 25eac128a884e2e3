/*
 * Builds a full-screen help page in the constructor and fills it when its picture arrives. Mask,
 * title bar, heading and close marker are added in that order, each drawn over the one before, and
 * the scrolling column comes last. The load starts once the column exists, because pageArrived
 * puts the picture into it.
 */
#include "mobile/view/HelpViewer.h"

#include "data/Config.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/ui/ScrollContainer.h"

namespace vk::mobile::view {

using data::Config;
using utils::CommonAssets;

HelpViewer::HelpViewer(const std::string& title, const std::string& url, Activity activity,
                       std::function<void()> onClose)
    : PicturePopup(std::move(activity))
{
    setName("help");
    addMask(MASK_ALPHA, std::move(onClose));
    auto bar = CommonAssets::imageOr(TITLE_BAR, Config::STAGE_WIDTH, TITLE_BAR_HEIGHT, 0x3B2414);
    bar->setName(TITLE_BAR);
    bar->setTouchable(false);
    addChild(bar);
    // In the bar's dark plate, clear of the close marker.
    auto heading = std::make_shared<elements::TextFieldExtended>(
        TITLE_WIDTH, TITLE_HEIGHT, title, Config::FONT_NAME, TITLE_SIZE, TITLE_COLOR, true);
    heading->setName(TITLE);
    // Centres the heading box across the stage.
    heading->setX((Config::STAGE_WIDTH - TITLE_WIDTH) / 2);
    heading->setY(TITLE_Y);
    // Lets a long title shrink to the fixed box.
    heading->setAutoScale(true);
    heading->setTouchable(false);
    addChild(heading);
    auto close = CommonAssets::imageOr(CLOSE_TEXTURE, 60, 60, 0x7F8C8D);
    close->setName(CLOSE);
    close->setX(CLOSE_X);
    close->setTouchable(false);
    addChild(close);

    _page = std::make_shared<plat::ui::ScrollContainer>(
        PAGE_WIDTH, PAGE_HEIGHT, plat::ui::Layout::vertical(PAGE_GAP, plat::ui::LayoutAlign::Center));
    _page->setName(PAGE);
    _page->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Always);
    _page->setX(PAGE_X);
    _page->setY(PAGE_Y);
    addChild(_page);

    loadPicture("showHelp", url,
                [this](const std::shared_ptr<plat::Texture>& picture) { pageArrived(picture); });
}

void HelpViewer::pageArrived(const std::shared_ptr<plat::Texture>& picture)
{
    // Without a picture the column stays empty, and the viewer can still be closed.
    if (!picture) {
        return;
    }
    auto image = std::make_shared<plat::Image>(picture);
    image->setName("picture");
    // A page wider than the column is shown whole across it.
    if (image->width() > PAGE_WIDTH) {
        // Width sets the scale: a picture 1680 wide is drawn at 0.5. Narrower ones keep their
        // size, and height is left to scrolling.
        image->setScale(PAGE_WIDTH / image->width());
    }
    _page->addItem(image);
}

void HelpViewer::dispose()
{
    _page.reset();
    PicturePopup::dispose();
}

} // namespace vk::mobile::view
