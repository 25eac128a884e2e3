#include "mobile/view/HelpViewer.h"

#include "data/Config.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/ServerPicture.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using data::Config;
using nlohmann::json;
using utils::CommonAssets;
using utils::UICreator;

HelpViewer::HelpViewer(const std::string& title, const std::string& url, Activity activity,
                       std::function<void()> onClose)
    : _activity(std::move(activity))
{
    setName("help");
    std::shared_ptr<plat::DisplayObject> mask =
        UICreator::addBackgroundMask(*this, json{{"alpha", MASK_ALPHA}});
    auto bar = CommonAssets::imageOr(TITLE_BAR, Config::STAGE_WIDTH, TITLE_BAR_HEIGHT, 0x3B2414);
    bar->setName(TITLE_BAR);
    bar->setTouchable(false);
    addChild(bar);
    // In the bar's dark plate, clear of the close marker.
    auto heading = std::make_shared<elements::TextFieldExtended>(
        TITLE_WIDTH, TITLE_HEIGHT, title, Config::FONT_NAME, TITLE_SIZE, TITLE_COLOR, true);
    heading->setName(TITLE);
    heading->setX((Config::STAGE_WIDTH - TITLE_WIDTH) / 2);
    heading->setY(TITLE_Y);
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

    std::weak_ptr<plat::DisplayObject> weakMask = mask;
    mask->addEventListener(
        plat::TouchEvent::TOUCH, [weakMask, onClose = std::move(onClose)](plat::Event& event) {
            const plat::TouchEvent* touches = plat::TouchEvent::from(event);
            const std::shared_ptr<plat::DisplayObject> shown = weakMask.lock();
            if (touches && shown && touches->getTouch(shown.get(), plat::TouchPhase::Ended) && onClose) {
                onClose();
            }
        });

    _loading = true;
    if (_activity) {
        _activity(true);
    }
    const bool started = utils::ServerPicture::load(
        "showHelp", url, _owner.token(),
        [this](const std::shared_ptr<plat::Texture>& picture) { pageArrived(picture); });
    if (!started) {
        stopActivity();
    }
}

void HelpViewer::pageArrived(const std::shared_ptr<plat::Texture>& picture)
{
    stopActivity();
    if (!picture) {
        return;
    }
    auto image = std::make_shared<plat::Image>(picture);
    image->setName("picture");
    // A page wider than the column is shown whole across it.
    if (image->width() > PAGE_WIDTH) {
        image->setScale(PAGE_WIDTH / image->width());
    }
    _page->addItem(image);
}

void HelpViewer::stopActivity()
{
    if (_loading) {
        _loading = false;
        if (_activity) {
            _activity(false);
        }
    }
}

void HelpViewer::dispose()
{
    // Closed before its page came: the indicator it turned on goes off with it.
    stopActivity();
    _owner.reset();
    _page.reset();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
