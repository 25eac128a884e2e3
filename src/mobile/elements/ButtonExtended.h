// The game's button: the display engine's button with its label in the game's font. Without a
// down-state texture it shrinks to 0.9 while pressed; disabled it shows at half opacity.
#pragma once

#include "platform/display/Button.h"

#include <memory>
#include <string>

namespace vk::mobile::elements {

class ButtonExtended : public plat::Button
{
public:
    explicit ButtonExtended(std::shared_ptr<plat::Texture> upState, std::string text = "",
                            std::shared_ptr<plat::Texture> downState = nullptr);
};

} // namespace vk::mobile::elements
