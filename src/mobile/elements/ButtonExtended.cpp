/*
 * Passes the textures and label text on to the engine's button and then sets the label's font from
 * the game's configuration.
 */
#include "mobile/elements/ButtonExtended.h"

#include "data/Config.h"

namespace vk::mobile::elements {

ButtonExtended::ButtonExtended(std::shared_ptr<plat::Texture> upState, std::string text,
                               std::shared_ptr<plat::Texture> downState)
    : plat::Button(std::move(upState), std::move(text), std::move(downState))
{
    setFontName(data::Config::FONT_NAME);
}

} // namespace vk::mobile::elements
