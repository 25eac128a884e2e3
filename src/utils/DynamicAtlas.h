// Bakes vector movies into textures at run time: every frame of every child of a container is
// drawn into its own bitmap, the bitmaps are packed in rows onto one canvas, and the result is a
// texture atlas whose frames are named after the children. Given a name, the atlas is also
// stored as a PNG and XML pair in the cache folder so that later runs load it instead of baking.
// A second entry bakes a bitmap font from a text field.
//
// The stored description is UTF-8 text without a declaration: the line
// <TextureAtlas imagePath="N.png">, then one line per frame in drawing order, indented by two
// blanks, <SubTexture name x y width height frameX frameY frameWidth frameHeight [frameLabel]/>
// with the attributes in that order and whole numbers, then </TextureAtlas>; lines end in "\n"
// and the last has none.
#pragma once

#include "platform/movie/MovieFilter.h"
#include "platform/movie/MovieMatrix.h"
#include "platform/movie/MovieRect.h"
#include "utils/TextureItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class BitmapFont;
class MovieColorTransform;
class MovieContainer;
class MovieNode;
class MovieTextField;
class Texture;
class TextureAtlas;
} // namespace plat

namespace vk::utils {

class DynamicAtlas
{
public:
    // The row width of the packing, in pixels.
    static constexpr int DEFAULT_CANVAS_WIDTH = 640;
    // The largest texture side assumed when the renderer tells none.
    static constexpr int DEFAULT_MAX_TEXTURE_SIZE = 4096;

    // Writes one file of a baked pair into the cache folder: the storage service's saveFile,
    // which leaves an existing file alone.
    using FileSaver = std::function<void(const std::string& name, std::vector<std::uint8_t> bytes)>;

    // When true, log() writes its messages as debug lines.
    bool verbose = false;

    // Bakes every frame of every child of clip into one atlas. scaleFactor scales each child and
    // its filters (blur amounts, shadow distances) for the drawing only: clip itself is left as
    // it was found, frames included. With checkBounds every frame of an animated child carries the
    // union of the child's drawn bounds over all its frames as its frame box. An atlasName other
    // than "atlas" writes atlasName + ".xml" and atlasName + ".png" through the file saver.
    // Throws std::runtime_error, writing nothing, when a frame or the canvas is larger than the
    // largest texture.
    std::shared_ptr<plat::TextureAtlas> fromClipContainer(plat::MovieContainer& clip, double scaleFactor = 1,
                                                          unsigned margin = 0, bool preserveColor = true,
                                                          bool checkBounds = false,
                                                          const std::string& atlasName = "atlas");
    // Bakes a container holding one instance of each symbol class, named by its class name (not
    // stored). Throws plat::ClassNotFoundError for a class that is not registered.
    std::shared_ptr<plat::TextureAtlas> fromClassVector(const std::vector<std::string>& assets,
                                                        double scaleFactor = 1, unsigned margin = 0,
                                                        bool preserveColor = true, bool checkBounds = false);
    // Where the picture of child's first frame lies in the space of the container being baked
    // (child is one of its direct children), as a bake with this margin and checkBounds gives it:
    // the frame box that all frames of an animated child share with checkBounds, else the drawn
    // area of that frame, filters included. Whole pixels. The child is left at the frame it had.
    static plat::MovieRect pictureBox(plat::MovieNode& child, bool checkBounds = false, unsigned margin = 0);
    // How many container bakes (fromClipContainer, fromClassVector) ran since the program
    // started: a start that finds its atlases stored draws no vectors.
    static int bakeCount();

    // The atlas's textures whose names begin with the class name.
    static std::vector<std::shared_ptr<plat::Texture>> getTexturesByClass(const plat::TextureAtlas& atlas,
                                                                          const std::string& assetClass);

    // Builds a text field of chars in that font (white) and bakes it with bitmapFontFromTextField.
    std::shared_ptr<plat::BitmapFont> bitmapFontFromString(const std::string& chars,
                                                           const std::string& fontFamily,
                                                           double fontSize = 12, bool bold = false,
                                                           bool italic = false, int charMarginX = 0,
                                                           const std::string& fontCustomID = "");
    // Bakes every character of the field's text (and a blank) into a bitmap font, registers it
    // for text fields under fontCustomID (the field's font family when empty) and returns it. The
    // field gets back its text, size and auto-size setting.
    std::shared_ptr<plat::BitmapFont> bitmapFontFromTextField(plat::MovieTextField& tf, int charMarginX = 0,
                                                              const std::string& fontCustomID = "");

    // The debug line "DynamicAtlas :: " + msg, when verbose.
    void log(const std::string& msg) const;

    // Where baked pairs go. Until a saver is set (null restores this), files are written into the
    // cache folder APP_STORAGE of Config, each through a temporary file and a rename, never over
    // an existing file, and not at all in the web build.
    static void setFileSaver(FileSaver saver);
    // The largest texture side of the renderer; 0 or less restores DEFAULT_MAX_TEXTURE_SIZE.
    static void setMaxTextureSize(int pixels);
    static int maxTextureSize();

protected:
    // The area a drawing of node with that transform and those filters covers, in its parent's
    // space, whole pixels, with the margin around it; at least 1 x 1.
    plat::MovieRect getRealBounds(const plat::MovieNode& node, const plat::MovieMatrix& transform,
                                  const std::vector<plat::MovieFilter>& filters) const;
    // Draws node in its present frame as a new item. frameBox null: the frame values are the
    // drawn bounds themselves (bitmap fonts).
    void drawItem(const plat::MovieNode& node, const plat::MovieMatrix& transform,
                  const std::vector<plat::MovieFilter>& filters, const std::string& name,
                  const plat::MovieColorTransform* colorTransform, const plat::MovieRect* frameBox);
    // Places the items in rows of DEFAULT_CANVAS_WIDTH, 1 pixel apart.
    void layoutChildren();
    // num in decimal, left-padded with "0" to places digits.
    static std::string appendIntToString(int num, int places);

private:
    std::vector<TextureItem> _items;
    std::optional<std::string> _currentLab;
    int _margin = 0;
    bool _preserveColor = true;
    int _canvasWidth = 0;
    int _canvasHeight = 0;

    void beginBake(unsigned margin, bool preserveColor);
    void endBake();
    void checkSize(int width, int height, const std::string& what) const;
};

} // namespace vk::utils
