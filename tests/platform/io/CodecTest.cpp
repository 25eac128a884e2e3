// Image, zlib and texture-container codecs: round trips, the formats' details that matter
// (straight alpha, top row first) and clear errors for damaged or hostile input.
#include "platform/io/AtfTexture.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/Zlib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

using namespace plat;

namespace {

// Gives every pixel a colour that depends on its place, so swapped rows or columns show up: (2, 1)
// is 80, 40, 77 with alpha 128. Column 0 has alpha 0 but keeps its colour, which a codec that
// multiplies colour by alpha would lose. Sides up to 7 keep x * 40 and y * 40 within a byte.
RgbaImage gradient(int w, int h)
{
    RgbaImage image{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 77,
                                 static_cast<std::uint8_t>(x == 0 ? 0 : 128)});
        }
    }
    return image;
}

// Binary mode keeps the bytes from being changed on platforms that translate line ends. A missing
// file gives an empty vector and no error here, so it shows up later in the caller's checks.
std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ImageCodecTest, PngRoundTripKeepsStraightAlphaAndRowOrder)
{
    // Unequal sides, so that width and height mixed up by the codec would be noticed.
    RgbaImage image = gradient(5, 3);
    std::vector<std::uint8_t> png = ImageCodec::encodePng(image);
    EXPECT_TRUE(ImageCodec::isPng(png));
    RgbaImage back = ImageCodec::decode(png);
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, image.pixels); // colour under alpha 0 and 128 kept as it was
}

TEST(ImageCodecTest, DecodesJpeg)
{
    std::vector<std::uint8_t> jpeg = readFile(TESSAROC_TEST_FIXTURES "/images/red-blue.jpg");
    // Fatal, so a missing or unreadable fixture stops the test before any pixel is read.
    ASSERT_TRUE(ImageCodec::isJpeg(jpeg));
    RgbaImage image = ImageCodec::decode(jpeg);
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8);
    // Left half red, right half blue (JPEG is lossy: a tolerance).
    EXPECT_GT(image.pixels[0], 200);
    EXPECT_LT(image.pixels[2], 60);
    // JPEG has no alpha channel, so the decoder has to fill in full opacity.
    EXPECT_EQ(image.pixels[3], 255);
    // The last pixel of the top row: column 15 times 4 bytes is offset 60, and its blue value is
    // at offset 62.
    std::size_t right = (15) * 4;
    EXPECT_LT(image.pixels[right], 60);
    EXPECT_GT(image.pixels[right + 2], 200);
}

TEST(ImageCodecTest, RejectsWhatIsNoPicture)
{
    std::vector<std::uint8_t> png = ImageCodec::encodePng(gradient(4, 4));
    // A PNG signature and header chunk take 8 + 25 = 33 bytes, so the cut at 40 leaves the size
    // readable but the picture data missing.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 40);
    std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // Starts with the JPEG signature but has no valid segments after it, so the failure has to
    // come from the JPEG decoder.
    std::vector<std::uint8_t> badJpeg = {0xFF, 0xD8, 0xFF, 0x00, 0x01};
    EXPECT_THROW(ImageCodec::decode(truncated), ImageCodecError);
    EXPECT_THROW(ImageCodec::decode(text), ImageCodecError);
    EXPECT_THROW(ImageCodec::decode(badJpeg), ImageCodecError);
    // 4 x 4 pixels need 64 bytes. Ten must be refused, as encoding would otherwise read past the
    // end of the buffer.
    EXPECT_THROW(ImageCodec::encodePng(RgbaImage{4, 4, std::vector<std::uint8_t>(10)}), ImageCodecError);
}

TEST(ImageCodecTest, ReadsTheSizeFromTheHeaderAndChecksLimitsBeforeDecoding)
{
    const std::vector<std::uint8_t> png = ImageCodec::encodePng(gradient(5, 3));
    const std::vector<std::uint8_t> jpeg = readFile(TESSAROC_TEST_FIXTURES "/images/red-blue.jpg");
    ASSERT_TRUE(ImageCodec::probeSize(png));
    EXPECT_EQ(ImageCodec::probeSize(png)->width, 5);
    EXPECT_EQ(ImageCodec::probeSize(png)->height, 3);
    ASSERT_TRUE(ImageCodec::probeSize(jpeg));
    EXPECT_EQ(ImageCodec::probeSize(jpeg)->width, 16);
    EXPECT_EQ(ImageCodec::probeSize(jpeg)->height, 8);

    // A header that claims a huge picture is refused without a byte of pixels being allocated.
    std::vector<std::uint8_t> forged = png;
    // A PNG keeps its width in bytes 16 to 19, highest byte first. Setting byte 17 to 1 turns 5
    // into 65536 + 5 = 65541. The chunk's checksum is not updated, yet the size must still be read
    // and refused.
    forged[16] = 0x00;
    forged[17] = 0x01; // width 65536 + 5
    const std::vector<std::uint8_t> text = {'<', 'h', 't', 'm', 'l', '>'};
    // Six bytes keep the signature but end before the frame header that holds the size.
    const std::vector<std::uint8_t> cutJpeg(jpeg.begin(), jpeg.begin() + 6);

    const ImageLimits limits{1024, 1024, 4096};
    struct Case
    {
        const std::vector<std::uint8_t>* bytes;
        const char* refusal; // "" when fine
    };
    // All zeros, so it has no readable header either. The expected message shows that the file
    // size is checked before the header is looked at.
    const std::vector<std::uint8_t> big(5000, 0);
    // The table holds pointers to the vectors above, so these must stay alive until the loop ends.
    const Case cases[] = {{&png, ""},
                          {&jpeg, ""},
                          {&forged, "picture too large >> 65541 x 3"},
                          {&text, "no readable PNG or JPEG header"},
                          {&cutJpeg, "no readable PNG or JPEG header"},
                          {&big, "picture file too large >> 5000 bytes"}};
    for (const Case& c : cases) {
        const std::string why = ImageCodec::checkLimits(*c.bytes, limits);
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(why, "");
        } else {
            // Only the start of the message is fixed, which leaves room for the limits or other
            // details after it.
            EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << why;
        }
    }
}

// Bytes that start like a JPEG reach the JPEG decoder and nothing else: no other picture format
// is guessed from what follows the signature (a 22-byte SVG once reached an SVG parser this way).
TEST(ImageCodecTest, JpegSignatureLeadsOnlyToTheJpegDecoder)
{
    auto bytes = [](std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    const std::vector<std::vector<std::uint8_t>> cases = {
        bytes("\xFF\xD8\xFF<svg><rect/></svg>\n"),
        bytes("\xFF\xD8\xFF<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
              "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>"),
        bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00<svg/>"),
    };
    // Makes sure the literal was spelled as intended: 3 signature bytes and 19 characters, the
    // line end included.
    ASSERT_EQ(cases[0].size(), 22u);
    for (const auto& input : cases) {
        // Leaves out the three signature bytes, which are not printable, from the trace.
        SCOPED_TRACE(std::string(input.begin() + 3, input.end()));
        ASSERT_TRUE(ImageCodec::isJpeg(input));
        EXPECT_THROW(ImageCodec::decode(input), ImageCodecError);
        // Called directly as well, since the check must not depend on going through the format
        // detection in decode.
        EXPECT_THROW(ImageCodec::decodeJpeg(input), ImageCodecError);
    }
}

// A forged frame header is refused before the decoder sizes its buffers from it.
TEST(ImageCodecTest, JpegLargerThanTheLimitIsRefusedFromItsHeader)
{
    std::vector<std::uint8_t> jpeg = readFile(TESSAROC_TEST_FIXTURES "/images/red-blue.jpg");
    // Starts behind the two-byte marker that opens each JPEG and looks for FF C0, the baseline
    // frame header. The bound of sof + 9 keeps the bytes changed below inside the file.
    std::size_t sof = 2;
    while (sof + 9 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0)) {
        ++sof;
    }
    // Fatal, because the writes below would otherwise damage unrelated bytes, or go out of range,
    // when no header was found.
    ASSERT_LT(sof + 9, jpeg.size()) << "the fixture has a baseline frame header";
    // The marker, the length and the precision take 5 bytes, then come height and width with the
    // high byte first. Height 0x0008 becomes 0xFF08 = 65288, and width 0x0010 becomes 0xFF10 =
    // 65296.
    jpeg[sof + 5] = 0xFF; // height 65 280 + 8
    jpeg[sof + 7] = 0xFF; // width 65 280 + 16
    try {
        ImageCodec::decode(jpeg);
        FAIL() << "a 65 296 x 65 288 picture decoded";
    } catch (const ImageCodecError& e) {
        EXPECT_NE(std::string(e.what()).find("bad picture size"), std::string::npos) << e.what();
    }
}

TEST(ZlibTest, RoundTripAndDamage)
{
    std::vector<std::uint8_t> data(100000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The values repeat every 251 bytes, which makes the data easy to compress, so the size
        // check below is sure to hold.
        data[i] = static_cast<std::uint8_t>(i * 7 % 251);
    }
    std::vector<std::uint8_t> packed = Zlib::compress(data);
    EXPECT_LT(packed.size(), data.size());
    EXPECT_EQ(Zlib::uncompress(packed), data);
    // Empty input is valid and must come back empty, not as an error.
    EXPECT_TRUE(Zlib::uncompress(Zlib::compress({})).empty());

    std::vector<std::uint8_t> truncated(packed.begin(), packed.begin() + packed.size() / 2);
    EXPECT_THROW(Zlib::uncompress(truncated), ZlibError);
    std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5};
    EXPECT_THROW(Zlib::uncompress(garbage), ZlibError);
    EXPECT_THROW(Zlib::uncompress(packed, 1000), ZlibError); // beyond the caller's cap
    // A cap of exactly the inflated size holds it; a byte less does not, whatever the hint.
    EXPECT_EQ(Zlib::uncompress(packed, data.size(), data.size()), data);
    // A hint that is far too small must only cost extra work, never cut the output short.
    EXPECT_EQ(Zlib::uncompress(packed, data.size(), 10), data);
    EXPECT_EQ(Zlib::uncompress(packed, Zlib::DEFAULT_MAX_OUTPUT, data.size() * 3), data);
    // The cap is 99999 while the hint still says 100000: the cap has to win over the hint.
    EXPECT_THROW(Zlib::uncompress(packed, data.size() - 1, data.size()), ZlibError);
    // Room for the full output must not hide that the stream ends early. An error is expected, not
    // a partial result.
    EXPECT_THROW(Zlib::uncompress(truncated, data.size(), data.size()), ZlibError);
}

TEST(AtfTextureTest, RoundTripAndBrokenContainers)
{
    RgbaImage image = gradient(6, 4);
    std::vector<std::uint8_t> atf = AtfTexture::encode(image);
    ASSERT_TRUE(AtfTexture::isAtf(atf));
    RgbaImage back = AtfTexture::decode(atf);
    EXPECT_EQ(back.width, 6);
    EXPECT_EQ(back.height, 4);
    EXPECT_EQ(back.pixels, image.pixels);

    // Copies the valid container and overwrites width, height and format in its header, leaving
    // the pixel data as it was. Each number is stored lowest byte first: 60000 is 0xEA60 and
    // becomes 60 EA 00 00.
    auto withHeader = [&](std::uint32_t w, std::uint32_t h, std::uint8_t format) {
        std::vector<std::uint8_t> bytes = atf;
        for (int i = 0; i < 4; ++i) {
            bytes[4 + i] = static_cast<std::uint8_t>(w >> (8 * i));
            bytes[8 + i] = static_cast<std::uint8_t>(h >> (8 * i));
        }
        bytes[12] = format;
        return bytes;
    };
    // 7 x 4 makes 28 pixels, while the data still holds the 24 of the 6 x 4 image.
    EXPECT_THROW(AtfTexture::decode(withHeader(7, 4, 0)), AtfError);         // pixel count mismatch
    // At four bytes per pixel this would be 14.4 billion bytes, more than 32-bit arithmetic can
    // hold, so a wrapped product must not let it pass.
    EXPECT_THROW(AtfTexture::decode(withHeader(60000, 60000, 0)), AtfError); // absurd size
    EXPECT_THROW(AtfTexture::decode(withHeader(6, 4, 9)), AtfError);         // unknown format
    // Twenty bytes still contain the size and format fields, which end at byte 12, so it is the
    // data after them that is incomplete.
    std::vector<std::uint8_t> cut(atf.begin(), atf.begin() + 20);
    EXPECT_THROW(AtfTexture::decode(cut), AtfError);
    // Shorter than the header itself, so the length has to be checked before any field is read.
    EXPECT_THROW(AtfTexture::decode(std::vector<std::uint8_t>{'T', 'A', 'T'}), AtfError);
}

TEST(AtfTextureTest, PackagedToolOutputDecodes)
{
    // Written by tools/make_atf.py from a PNG: the two must agree pixel for pixel.
    RgbaImage fromAtf = AtfTexture::decode(readFile(TESSAROC_TEST_FIXTURES "/images/sample.atf"));
    RgbaImage fromPng = ImageCodec::decode(readFile(TESSAROC_TEST_FIXTURES "/images/sample.png"));
    // The sizes are compared too, because equal pixel bytes alone would not tell a 6 x 4 image
    // from a 4 x 6 one.
    EXPECT_EQ(fromAtf.width, fromPng.width);
    EXPECT_EQ(fromAtf.height, fromPng.height);
    EXPECT_EQ(fromAtf.pixels, fromPng.pixels);
}
