/*
 * Writes a small tree of packaged files below a given root. write() always produces the
 * application descriptor and then each chosen part: the font is copied from the source tree, while
 * the logo and the loading atlas are drawn by block() and saved as PNG. The atlas picture and its
 * XML are computed from the same size constants, so the two agree as long as both use them.
 */
#include "support/GeneratedAssets.h"

#include "platform/io/ImageCodec.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("GeneratedAssets :: cannot write >> " + file.string());
    }
}

plat::RgbaImage block(int width, int height, std::uint32_t rgb)
{
    plat::RgbaImage image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel with no row padding, widened before multiplying: the 120 by 30 atlas
    // takes 14400 bytes.
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        // rgb is read as 0xRRGGBB and each cast keeps the low byte, so 0xC04040 gives 0xC0, 0x40,
        // 0x40; the fourth byte makes the pixel opaque.
        image.pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
        image.pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        image.pixels[i + 2] = static_cast<std::uint8_t>(rgb);
        image.pixels[i + 3] = 0xFF;
    }
    return image;
}

} // namespace

void GeneratedAssets::write(const std::filesystem::path& root, Parts parts)
{
    writeText(root / "assets/application.xml", "<application><id>com.example.test</id><name>TestGame</name>"
                                               "<versionNumber>3.2.1</versionNumber></application>");
    if (parts.font) {
        const std::filesystem::path fonts = std::filesystem::path(TESSAROC_SOURCE_DIR) / "assets/fonts";
        std::filesystem::create_directories(root / "assets/fonts");
        for (const char* file : {"GameFont.xml", "GameFont.png"}) {
            // Without overwriting, a second write() into the same root would throw here.
            std::filesystem::copy_file(fonts / file, root / "assets/fonts" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    const std::filesystem::path common = root / "assets/textures/common";
    std::filesystem::create_directories(common);
    if (parts.logo) {
        plat::ImageCodec::writePng(block(LOGO_WIDTH, LOGO_HEIGHT, 0xC04040),
                                   (common / "logo_en.png").string());
    }
    if (parts.loadingAtlas) {
        // One row of FRAME_COUNT frames side by side, 3 * 40 = 120 pixels wide.
        plat::ImageCodec::writePng(block(FRAME_WIDTH * FRAME_COUNT, FRAME_HEIGHT, 0x40A0C0),
                                   (common / "loading.png").string());
        std::string xml = "<TextureAtlas imagePath=\"loading.png\">\n";
        // Out of name order, with one region that is not a frame of the character.
        for (int k : {2, 0, 1}) {
            // k sets both name and place: k = 2 is written first as "loadingchar_02" at x = 80, so
            // a reader that trusts file order gets the wrong sequence.
            xml += "  <SubTexture name=\"loadingchar_0" + std::to_string(k) + "\" x=\"" +
                   std::to_string(k * FRAME_WIDTH) + "\" y=\"0\" width=\"" + std::to_string(FRAME_WIDTH) +
                   "\" height=\"" + std::to_string(FRAME_HEIGHT) + "\"/>\n";
        }
        // This region lies over the corner of frame 0, so only its name tells it from the frames.
        xml += "  <SubTexture name=\"spark\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n</TextureAtlas>\n";
        writeText(common / "loading.xml", xml);
    }
}

} // namespace testing_support
