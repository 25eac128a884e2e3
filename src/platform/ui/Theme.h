// The look the UI controls start with: the game fills the root theme once at start, and every
// control made afterwards copies what it uses from it (each control can still be set apart).
#pragma once

#include "platform/display/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat::ui {

struct Theme
{
    // Text of text inputs.
    std::string fontName = "GameFont";
    double fontSize = 24.0;
    std::uint32_t textColor = 0xFFFFFF;
    bool bold = false;
    // The text an empty input shows in place of its own.
    std::uint32_t promptColor = 0x8C8C8C;

    // Text input box: a texture stretched over the box, or else a plain colour.
    std::shared_ptr<Texture> inputBackground;
    std::uint32_t inputBackgroundColor = 0x1E1E1E;
    double inputPaddingTop = 4.0;
    double inputPaddingRight = 10.0;
    double inputPaddingBottom = 4.0;
    double inputPaddingLeft = 10.0;
    std::uint32_t caretColor = 0xFFFFFF;
    double caretWidth = 2.0;
    // Seconds the caret stays shown, then hidden.
    double caretBlinkInterval = 0.5;

    // Scroll bars: a texture stretched along the thumb, or else a plain colour.
    std::shared_ptr<Texture> scrollBarTexture;
    std::uint32_t scrollBarColor = 0xFFFFFF;
    double scrollBarAlpha = 0.5;
    double scrollBarThickness = 6.0;
    // Room between the bar and the view's edge.
    double scrollBarInset = 2.0;

    // Points a touch must travel along a scroller's axis before it is a drag and not a tap.
    double dragThreshold = 8.0;

    // The theme new controls read.
    static Theme& root();
};

} // namespace plat::ui
