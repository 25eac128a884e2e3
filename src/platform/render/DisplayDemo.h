// The display engine's show scene: quads, atlas images, rotated and mirrored sprites, text in
// GameFont with every alignment, a clipped list, additive blending and buttons. The golden-image
// tests render it and the game shows it with "--demo display".
#pragma once

#include <memory>
#include <string>

namespace plat {

class BitmapFont;
class Stage;
class TextureAtlas;

class DisplayDemo
{
public:
    // The packaged "assets" folder: ./assets when the program runs from the source tree's root
    // or beside it, else the source tree's.
    static std::string assetsRoot();
    // Loads the packaged bitmap font and registers it as "GameFont"; throws when it is missing.
    static std::shared_ptr<BitmapFont> registerGameFont(const std::string& assetsRoot);
    // A small atlas drawn in code (circle, diamond, arrow, trimmed frames, stripes).
    static std::shared_ptr<TextureAtlas> makeAtlas();
    // Fills the stage (960 x 640) with the scene; needs "GameFont" registered.
    static void build(Stage& stage);
};

} // namespace plat
