// The pieces the three icon widgets are built of, in one place: the frame image, the icon placed
// under it, and the overlays above it (bottom text "txt", top-right number "num", the dimming
// "dimicon", the blinking upgrade arrow "arrow" and the blinking "New" mark "tfNew"). Each takes
// the widget and the size of its frame in the widget's own, unscaled space.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class DisplayObject;
class Image;
class Sprite;
class Texture;
} // namespace plat

namespace vk::mobile::elements {

class TextFieldExtended;

struct IconSize
{
    double width = 0;
    double height = 0;
};

class IconParts
{
public:
    IconParts() = delete;

    static constexpr const char* TEXT = "txt";
    static constexpr const char* NUMBER = "num";
    static constexpr const char* DIM = "dimicon";
    static constexpr const char* ARROW = "arrow";
    static constexpr const char* ARROW_TEXTURE = "icon_arrow";
    static constexpr const char* NEW = "tfNew";
    static constexpr const char* NEW_TEXT = "New";
    static constexpr double ICON_SIZE = 83;
    static constexpr double DIM_ALPHA = 0.7;
    static constexpr double TEXT_SIZE = 20;
    static constexpr double NUMBER_HEIGHT = 30;
    static constexpr double NEW_WIDTH = 83;
    static constexpr double NEW_HEIGHT = 30;
    static constexpr double NEW_SIZE = 16;
    static constexpr std::uint32_t NEW_COLOR = 0xF8D00C;

    // The frame image of a common texture, named name; null texture: an empty image (the
    // common set lacks it).
    static std::shared_ptr<plat::Image> frame(const std::string& texture, const std::string& name);
    // The common texture a record's icon field names. Not noted as a lookup of the code: such
    // names come from the data sets, which the asset tests check against the packaged files.
    static std::shared_ptr<plat::Texture> dataTexture(const std::string& name);
    // The size a frame gives the widget: its texture's, or 83 x 83 when it shows nothing.
    static IconSize frameSize(const plat::Image* frame);
    // Puts the icon at the bottom of the widget, centred on the frame one pixel left of the
    // middle.
    static void placeIcon(plat::Sprite& widget, const std::shared_ptr<plat::DisplayObject>& icon,
                          IconSize area);

    // The bottom text field, made on first use.
    static TextFieldExtended& text(plat::Sprite& widget, IconSize area);
    static void setNumber(plat::Sprite& widget, IconSize area, double number);
    // Dims once: the dimming lies just below the top child, or two below it while there is a
    // bottom text (so the text stays readable above it).
    static void dim(plat::Sprite& widget, IconSize area);
    static void undim(plat::Sprite& widget);
    // The upgrade arrow at the bottom-right corner, on top and blinking; added once.
    static void showUpgradeArrow(plat::Sprite& widget, IconSize area);
    static void clearUpgradeArrow(plat::Sprite& widget);
    // The blinking "New" mark on top; added once.
    static void showNew(plat::Sprite& widget);
};

} // namespace vk::mobile::elements
