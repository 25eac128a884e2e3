/*
 * Holds at most one banner placement and passes it to a view, which may be set before or after the
 * banner is made. setView, createBanner, refresh and setVisible end in apply(), which shows or
 * hides the banner from the stored state. Apart from setView, the calls that change the banner
 * need a successful init() first.
 */
#include "platform/services/AdvertService.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <initializer_list>

namespace plat {


namespace {

// The match is exact, case included: "LEFT" passes, "left" does not.
bool oneOf(const std::string& word, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

} // namespace

AdvertService::AdvertService(Settings settings) : _settings(std::move(settings)) {}

bool AdvertService::init(const std::string& bannerUnit, const std::string& otherUnit)
{
    if (!_settings.enabled) {
        return false;
    }
    _initialised = true;
    Log::debug("AdvertService", "init >> %s, %s", bannerUnit, otherUnit);
    return true;
}

void AdvertService::setView(std::shared_ptr<AdvertBannerView> view)
{
    // Taken down while the old view is still held; after the move below it can no longer be
    // reached from here.
    if (_view && _placement) {
        _view->removeBanner();
    }
    _view = std::move(view);
    apply();
}

bool AdvertService::createBanner(const BannerPlacement& placement)
{
    if (!active()) {
        return false;
    }
    if (!oneOf(placement.size, {"SMART_BANNER", "BANNER"}) ||
        !oneOf(placement.horizontal, {"LEFT", "CENTER", "RIGHT"}) ||
        !oneOf(placement.vertical, {"TOP", "BOTTOM"})) {
        Log::error("AdvertService", "createBanner :: unknown placement >> %s %s %s", placement.size,
                      placement.horizontal, placement.vertical);
        return false;
    }
    // Comes after the word checks, so a refused placement leaves the present banner as it was.
    if (_view && _placement) {
        _view->removeBanner();
    }
    _placement = placement;
    apply();
    return true;
}

void AdvertService::refresh()
{
    if (!active() || !_placement) {
        return;
    }
    ++_refreshes;
    apply();
}

void AdvertService::setVisible(bool visible)
{
    if (!active()) {
        return;
    }
    _visible = visible;
    apply();
}

void AdvertService::destroy()
{
    if (!active() || !_placement) {
        return;
    }
    _placement.reset();
    if (_view) {
        _view->removeBanner();
    }
}

void AdvertService::apply()
{
    // A placement made without a view waits here and is shown once setView brings one.
    if (!_view || !_placement) {
        return;
    }
    if (_visible) {
        _view->showBanner(_settings.bannerImage, *_placement);
    } else {
        _view->hideBanner();
    }
}

} // namespace plat
