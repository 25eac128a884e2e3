// One direct child of an editor-drawn UI symbol as the layout cache keeps it: its name, its kind,
// where it stands and how big it is, and for a text field its text and format. A symbol is
// measured once into a list of these, stored as JSON text in the "ui_layout" table, and built
// from that list on every later start without touching the movie.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class MovieContainer;
class MovieNode;
} // namespace plat

namespace vk::mobile::utils {

struct UiLayoutRecord
{
    // The words stored in className. The first three are drawn children, which become
    // placeholders, buttons or images; a text field becomes a game text field; the other words
    // (static text, bitmap, an instance of another symbol) are listed and build nothing.
    static constexpr const char* SHAPE = "shape";
    static constexpr const char* CLIP = "clip";
    static constexpr const char* CONTAINER = "container";
    static constexpr const char* TEXT_FIELD = "text_field";
    static constexpr const char* STATIC_TEXT = "static_text";
    static constexpr const char* BITMAP = "bitmap";
    static constexpr const char* SYMBOL = "symbol";

    // Name prefixes with a meaning: a drawn "pos" child is an empty placeholder, a drawn "btn"
    // child a button.
    static constexpr const char* PLACEHOLDER_PREFIX = "pos";
    static constexpr const char* BUTTON_PREFIX = "btn";

    std::string name;
    std::string className;
    // Where the child stands in the symbol, rounded: for a drawn child that becomes a picture
    // (an image or a button), the top-left corner of its baked picture, so that the picture
    // lands where the editor drew it (strokes and shadows reaching past the child's origin
    // included); for every other child its origin.
    int x = 0;
    int y = 0;
    // The child's size in the symbol, rounded.
    int width = 0;
    int height = 0;
    // Text fields only: the typed text and its format; hAlign is "left", "center" or "right",
    // and absent for a justified field.
    std::string text;
    double size = 0;
    std::uint32_t color = 0;
    std::optional<std::string> hAlign;

    bool isDrawn() const;
    bool isTextField() const { return className == TEXT_FIELD; }
    // A drawn child named "pos...".
    bool isPlaceholder() const;
    // A drawn child named "btn..." (and not "pos...").
    bool isButton() const;

    // The kind word of a movie node.
    static std::string kindOf(const plat::MovieNode& node);
    // One record per direct child of symbol, back to front. Clips are measured over the union of
    // their frames, as the converter bakes them; every child is left at the frame it had.
    static std::vector<UiLayoutRecord> measure(plat::MovieContainer& symbol);

    // The JSON text of a list, as the layout cache stores it.
    static std::string toText(const std::vector<UiLayoutRecord>& records);
    // A stored text read back; none when it is no JSON, no array, or holds a record of the
    // wrong shape (a field missing or of the wrong type, a font size no field can show), so
    // that the caller measures again. Places and sizes are cut to a million.
    static std::optional<std::vector<UiLayoutRecord>> parse(std::string_view text);
};

} // namespace vk::mobile::utils
