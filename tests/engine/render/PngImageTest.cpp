/*
 * Checks that pictures come back pixel for pixel from a file through LoadPng and from memory
 * through DecodePng, and that unusable input yields a null surface and a message naming the
 * picture. Sample supplies six known pixels, SavePng or another writer turns them into a PNG, and
 * ExpectSamePixels compares the decoded surface with the source. AssetStylePng builds a PNG with
 * only the essential chunks, to send the reader down its other path. SurfacePtr frees the
 * surfaces, and the tests clear the shared error string before a failure they expect, so that an
 * old message cannot pass for a new one.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <cstring>
#include <memory>
#include <vector>

#include "RenderTestKit.h"
#include "engine/PngImage.h"

namespace ww {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A 3 x 2 picture whose every pixel differs, with see-through and half-transparent ones.
SurfacePtr Sample(Uint32 format) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, format), SDL_FreeSurface);
    // The transparent blue pixel and the nearly transparent last one catch a writer or reader that
    // multiplies colour by alpha, since their colours would then be lost or rounded.
    const SDL_Color px[6] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                             {10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 4}};
    for (int i = 0; i < 6; ++i) {
        // Rows are found through the pitch, because a surface may pad them. Pixel 4, for example,
        // lands in row 1, column 1.
        auto* row = static_cast<uint8_t*>(s->pixels) + (i / 3) * s->pitch;
        // SDL_MapRGBA packs the channels in the surface's own order, so the same table serves each
        // format.
        reinterpret_cast<Uint32*>(row)[i % 3] = SDL_MapRGBA(s->format, px[i].r, px[i].g, px[i].b, px[i].a);
    }
    return s;
}

// The decoded surface must be RGBA32 whatever format the source had. A failed ASSERT here leaves
// only this function, and the calling test goes on.
void ExpectSamePixels(SDL_Surface* got, SDL_Surface* want) {
    ASSERT_EQ(got->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    for (int y = 0; y < want->h; ++y)
        for (int x = 0; x < want->w; ++x) {
            // Unpacks to plain channel values first, because raw pixel words of two different
            // formats cannot be compared.
            auto at = [&](SDL_Surface* s) {
                Uint32 p = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
                SDL_Color c;
                SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
                return std::array<int, 4>{c.r, c.g, c.b, c.a};
            };
            EXPECT_EQ(at(got), at(want)) << "pixel " << x << ", " << y;
        }
}

std::string Bytes(const std::string& file) {
    // Binary mode prevents newline translation, which would corrupt a PNG on Windows. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Written in any pixel format (into a folder made on the way) and read back from a file and from memory,
// every colour and alpha value survives; another PNG writer's files read the same.
TEST(PngImageTest, PicturesSurviveWritingAndReading) {
    test::TempAssets files;
    // The first format already matches what the reader returns. The second orders its channels
    // differently, so the writer has to convert it.
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SurfacePtr sample = Sample(format);
        std::string file = files.Full("made/here/sample.png");
        std::string error;
        ASSERT_TRUE(SavePng(sample.get(), file, error)) << error;
        SurfacePtr fromFile(LoadPng(file, error), SDL_FreeSurface);
        ASSERT_TRUE(fromFile) << error;
        ExpectSamePixels(fromFile.get(), sample.get());
        std::string bytes = Bytes(file);
        SurfacePtr fromMemory(DecodePng(bytes.data(), bytes.size(), "sample", error), SDL_FreeSurface);
        ASSERT_TRUE(fromMemory) << error;
        ExpectSamePixels(fromMemory.get(), sample.get());

        // Overwrites the same file with SDL_image's writer, so the load below reads a PNG that
        // SavePng did not make.
        ASSERT_EQ(IMG_SavePNG(sample.get(), file.c_str()), 0) << IMG_GetError();
        SurfacePtr other(LoadPng(file, error), SDL_FreeSurface);
        ASSERT_TRUE(other) << error;
        ExpectSamePixels(other.get(), sample.get());
    }
}

// Bad pictures give no surface and a reason naming the picture; nothing crashes.
TEST(PngImageTest, BadPicturesFailWithAReason) {
    test::TempAssets files;
    std::string error;
    SurfacePtr sample = Sample(SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(SavePng(sample.get(), files.Full("good.png"), error)) << error;
    std::string good = Bytes(files.Full("good.png"));
    // The end chunk takes 12 bytes, so cutting 20 also removes 8 bytes before it. In the damaged
    // header, bytes 0 to 15 hold the signature, the chunk length and its type, and the eight bytes
    // replaced by 0xff are the width and height.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a and more"},
        {"only the signature", good.substr(0, 8)},
        {"cut in its pixels", good.substr(0, good.size() - 20)},
        {"a damaged header", good.substr(0, 16) + std::string(8, '\xff') + good.substr(24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        error.clear();
        // The name given to DecodePng is not opened as a file; it serves to identify the picture
        // in the message.
        SurfacePtr s(DecodePng(c.bytes.data(), c.bytes.size(), "GameRes/bad.png", error), SDL_FreeSurface);
        EXPECT_FALSE(s);
        EXPECT_NE(error.find("GameRes/bad.png"), std::string::npos) << error;
        files.Text("bad.png", c.bytes);
        error.clear();
        SurfacePtr f(LoadPng(files.Full("bad.png"), error), SDL_FreeSurface);
        EXPECT_FALSE(f);
        EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
    }
    error.clear();
    EXPECT_FALSE(SurfacePtr(LoadPng(files.Full("missing.png"), error), SDL_FreeSurface));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

    // A plain file stands where a folder is needed, so the folder cannot be made and saving must
    // fail.
    files.Text("a-file", "x");
    error.clear();
    EXPECT_FALSE(SavePng(sample.get(), files.Full("a-file/under-a-file.png"), error));
    EXPECT_NE(error.find("under-a-file.png"), std::string::npos) << error;
}

// A PNG as the asset build writes them: 8-bit RGB or RGBA and no colour-space chunk (SavePng's pictures have
// one), which the reader takes without the zlib checksum.
std::string AssetStylePng(SDL_Surface* rgba, bool alpha) {
    png_image image;
    // libpng's simplified API requires a zeroed structure with the version filled in before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgba->w);
    image.height = static_cast<png_uint_32>(rgba->h);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB;
    std::vector<uint8_t> pixels(static_cast<const uint8_t*>(rgba->pixels),
                                static_cast<const uint8_t*>(rgba->pixels) + rgba->h * rgba->pitch);
    if (!alpha) {  // RGB: every pixel opaque
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb;
        // Copies three bytes of each four, turning 24 bytes into 18 for the 3 x 2 sample. This
        // relies on rows without padding, which holds here because rows of 4-byte pixels need
        // none.
        for (size_t i = 0; i < pixels.size(); i += 4) rgb.insert(rgb.end(), &pixels[i], &pixels[i] + 3);
        pixels = rgb;
    }
    // The first write has no buffer and only reports the size needed. The second fills the buffer
    // and sets the size actually used, to which the string is then trimmed. Either failure returns
    // an empty string, which the test checks for.
    png_alloc_size_t size = 0;
    int stride = alpha ? rgba->pitch : rgba->w * 3;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), stride, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, nullptr)) return {};
    out.resize(size);
    // Only the header, pixels and end, as the asset build leaves them (the writer adds a gamma chunk).
    std::string kept = out.substr(0, 8);
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12. IHDR has
    // 13 bytes of data, so the walk goes from 8 to 33. Chunks are kept whole, so their CRCs stay
    // valid.
    for (size_t at = 8; at + 12 <= out.size();) {
        // The length is big-endian. Each char goes through uint8_t first, because a negative char
        // would otherwise spread its sign over the upper bits.
        size_t length = (size_t(uint8_t(out[at])) << 24) | (size_t(uint8_t(out[at + 1])) << 16) |
                        (size_t(uint8_t(out[at + 2])) << 8) | size_t(uint8_t(out[at + 3]));
        std::string type = out.substr(at + 4, 4);
        if (type == "IHDR" || type == "IDAT" || type == "IEND") kept += out.substr(at, length + 12);
        at += length + 12;
    }
    return kept;
}

// The asset build's pictures (the fast path) decode to the same pixels, and a damaged one still fails
// with a reason: the chunks' CRCs catch what the skipped checksum would have.
TEST(PngImageTest, TheAssetBuildsPicturesReadTheSameAndDamageIsCaught) {
    test::TempAssets files;
    SurfacePtr sample = Sample(SDL_PIXELFORMAT_RGBA32);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        std::string bytes = AssetStylePng(sample.get(), alpha);
        ASSERT_FALSE(bytes.empty());
        SurfacePtr want(SDL_DuplicateSurface(sample.get()), SDL_FreeSurface);
        // RGBA32 stores alpha as the fourth byte on any platform, so offset 3 is right. The
        // transparent blue pixel is expected back as opaque blue.
        if (!alpha)  // the same colours, opaque
            for (int y = 0; y < want->h; ++y)
                for (int x = 0; x < want->w; ++x)
                    static_cast<uint8_t*>(want->pixels)[y * want->pitch + x * 4 + 3] = 255;
        std::string error;
        SurfacePtr fromMemory(DecodePng(bytes.data(), bytes.size(), "asset", error), SDL_FreeSurface);
        ASSERT_TRUE(fromMemory) << error;
        ExpectSamePixels(fromMemory.get(), want.get());
        files.Text("asset.png", bytes);
        SurfacePtr fromFile(LoadPng(files.Full("asset.png"), error), SDL_FreeSurface);
        ASSERT_TRUE(fromFile) << error;
        ExpectSamePixels(fromFile.get(), want.get());

        // This finds the chunk's type, so its data starts 4 bytes on. Offsets 4 and 5 hold the
        // zlib header. Flipping a bit at offset 6 therefore leaves that header valid and damages
        // the compressed data, while the stored CRC stays as it was. Cutting at offset 8 keeps
        // four data bytes and no CRC.
        size_t idat = bytes.find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        struct Case {
            const char* what;
            std::string bytes;
        } cases[] = {
            {"a changed byte in its pixels", bytes.substr(0, idat + 6) + char(bytes[idat + 6] ^ 0x20) + bytes.substr(idat + 7)},
            {"cut in its pixels", bytes.substr(0, idat + 8)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            error.clear();
            EXPECT_FALSE(SurfacePtr(DecodePng(c.bytes.data(), c.bytes.size(), "GameRes/damaged.png", error),
                                    SDL_FreeSurface));
            EXPECT_NE(error.find("GameRes/damaged.png"), std::string::npos) << error;
            files.Text("damaged.png", c.bytes);
            error.clear();
            EXPECT_FALSE(SurfacePtr(LoadPng(files.Full("damaged.png"), error), SDL_FreeSurface));
            EXPECT_NE(error.find("damaged.png"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace ww
