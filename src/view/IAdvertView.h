// The advert picture a popup view may show beside its popups: not a modal popup (an answer to
// another popup does not wait for it, and closing it answers nothing).
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vk::view {

class IAdvertView
{
public:
    virtual ~IAdvertView() = default;

    // The picture of the record's url over a light mask; nothing without a url.
    virtual void showAds(const nlohmann::json& ads) = 0;
};

} // namespace vk::view
