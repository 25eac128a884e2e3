// A stand-in for the packaged files in a temporary folder: the descriptor, the bitmap font of the
// source tree, and plainly generated pictures for the loading logo and the loading character
// (flat colour blocks, never shipped) so that tests do not depend on the drawn art.
#pragma once

#include <filesystem>

namespace testing_support {

class GeneratedAssets
{
public:
    // Sizes of the generated pictures.
    static constexpr int LOGO_WIDTH = 200;
    static constexpr int LOGO_HEIGHT = 80;
    static constexpr int FRAME_WIDTH = 40;
    static constexpr int FRAME_HEIGHT = 30;
    // The loading atlas lists its frames out of name order; frame k lies at x = k * FRAME_WIDTH.
    static constexpr int FRAME_COUNT = 3;

    struct Parts
    {
        bool font = true;
        bool logo = true;
        bool loadingAtlas = true;
    };

    // Writes "assets/application.xml" and the chosen parts below root.
    static void write(const std::filesystem::path& root, Parts parts);
    static void write(const std::filesystem::path& root) { write(root, Parts{}); }
};

} // namespace testing_support
