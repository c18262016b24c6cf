// Images from files: their size is known at once, their pixels are decoded when first needed, and
// a damaged or missing file gives a clear result with one log line.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#if __has_include(<png.h>)
#include <png.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { log::SetEchoToStderr(false); }
    // A 6 × 4 PNG: green over a red bottom row.
    std::string Png(const std::string& name) {
        auto r = MakeOffscreenRenderer(6, 4);
        r->Clear(Color(0, 1, 0));
        r->FillRect({0, 0, 6, 1}, Color(1, 0, 0));
        const std::string file = dir.path() + "/" + name;
        EXPECT_TRUE(r->SavePng(file));
        return file;
    }
    test::TempDir dir;
};

TEST_F(TextureTest, AFileGivesItsSizeAtOnceAndItsPixelsWhenFirstAsked) {
    TexturePtr t = Texture::FromFile(Png("a.png"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 6);
    EXPECT_EQ(t->height(), 4);
    EXPECT_FALSE(t->IsDecoded()) << "a headless run that only asks for sizes decodes nothing";
    uint8_t top[4], bottom[4];
    t->RgbaAt(2, 0, top);
    t->RgbaAt(2, 3, bottom);
    EXPECT_TRUE(t->IsDecoded());
    EXPECT_EQ((std::vector<int>{top[0], top[1], top[2], top[3]}), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2], bottom[3]}), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_TRUE(t->Opaque());
}

TEST_F(TextureTest, DamagedAndMissingFiles) {
    // A PNG whose header is whole but whose pixels are cut off: the size the game was told, drawn clear.
    const std::string whole = Png("whole.png");
    std::ifstream in(whole, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = dir.path() + "/cut.png";
    std::ofstream(cut, std::ios::binary).write(bytes.data(), 40);
    TexturePtr t = Texture::FromFile(cut);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 6);
    ASSERT_EQ(t->Pixels().size(), 24u);
    for (uint32_t p : t->Pixels()) EXPECT_EQ(p, 0u);

    const std::string text = dir.path() + "/notes.png";
    std::ofstream(text) << "not a picture at all, but long enough to have a header";
    EXPECT_EQ(Texture::FromFile(text), nullptr);
    EXPECT_EQ(Texture::FromFile(dir.path() + "/none.png"), nullptr);
}

// The pixels as the image library reads the file, converted to the texture's words: what every
// picture of the game looked like before textures read PNGs themselves.
std::vector<uint32_t> AsTheImageLibraryReadsIt(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<uint32_t> px(size_t(argb->w) * size_t(argb->h));
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&px[size_t(y) * size_t(argb->w)], static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                    size_t(argb->w) * 4);
    SDL_FreeSurface(argb);
    return px;
}

TEST_F(TextureTest, EveryDrawingOfTheGameHasThePixelsTheImageLibraryGives) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ROVANTA_TEST_ASSET_DIR)) {
        if (e.path().extension() != ".png") continue;
        ++files;
        TexturePtr t = Texture::FromFile(e.path().string());
        ASSERT_NE(t, nullptr) << e.path();
        EXPECT_TRUE(t->Pixels() == AsTheImageLibraryReadsIt(e.path().string())) << e.path();
    }
    EXPECT_GT(files, 100) << "the game's drawings were found";
}

#if __has_include(<png.h>)
// PNGs of the kinds the game's art does not use today: each reads as the image library reads it.
TEST_F(TextureTest, EveryKindOfPngReadsAsTheImageLibraryReadsIt) {
    struct Kind {
        const char* what;
        int type, depth;
        bool interlaced = false;
        std::vector<png_color> palette = {};
        std::vector<png_byte> alphas = {};  // tRNS: per palette entry
        bool keyed = false;                 // tRNS: one colour (the value of the first pixel) is clear
    } kinds[] = {
        {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey, 4 bits, one grey clear", PNG_COLOR_TYPE_GRAY, 4, false, {}, {}, true},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey and alpha, 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"colour", PNG_COLOR_TYPE_RGB, 8},
        {"colour, interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"colour, 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"colour, one colour clear", PNG_COLOR_TYPE_RGB, 8, false, {}, {}, true},
        {"colour and alpha, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"palette, 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false, {{255, 0, 0}, {0, 128, 255}, {9, 9, 9}, {250, 250, 0}}},
        {"palette with see-through entries",
         PNG_COLOR_TYPE_PALETTE,
         8,
         true,
         {{255, 0, 0}, {0, 128, 255}, {9, 9, 9}, {250, 250, 0}},
         {0, 128, 255, 40}},
        {"palette with one clear entry",
         PNG_COLOR_TYPE_PALETTE,
         4,
         false,
         {{1, 2, 3}, {200, 100, 50}, {7, 7, 7}},
         {255, 0}},
    };
    constexpr int kW = 13, kH = 7;
    for (const Kind& k : kinds) {
        const std::string path = dir.path() + "/kind.png";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        ASSERT_EQ(setjmp(png_jmpbuf(png)), 0) << k.what;
        png_init_io(png, f);
        png_set_IHDR(png, info, kW, kH, k.depth, k.type, k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!k.palette.empty()) png_set_PLTE(png, info, k.palette.data(), int(k.palette.size()));
        png_color_16 key{};
        if (k.keyed) key.gray = key.red = key.green = key.blue = 0;
        if (!k.alphas.empty() || k.keyed)
            png_set_tRNS(png, info, k.alphas.empty() ? nullptr : k.alphas.data(), int(k.alphas.size()),
                         k.keyed ? &key : nullptr);
        png_write_info(png, info);
        const int channels = png_get_channels(png, info);
        const size_t rowBytes = (size_t(kW) * size_t(channels) * size_t(k.depth) + 7) / 8;
        std::vector<std::vector<png_byte>> rows(kH, std::vector<png_byte>(rowBytes));
        const int levels = k.palette.empty() ? (1 << std::min(k.depth, 8)) : int(k.palette.size());
        for (int y = 0; y < kH; ++y)
            for (size_t i = 0; i < rowBytes; ++i) {
                // Each sample a different value where the depth allows; packed depths fill whole bytes.
                const int v = int(i * 7 + size_t(y) * 31);
                rows[y][i] = k.depth >= 8 ? png_byte(v) : png_byte(v % 256);
                if (!k.palette.empty() && k.depth == 8) rows[y][i] = png_byte(v % levels);
            }
        if (!k.palette.empty() && k.depth < 8) {
            // Packed palette indices must stay inside the palette.
            for (auto& row : rows)
                for (png_byte& b : row) {
                    png_byte packed = 0;
                    for (int at = 0; at < 8; at += k.depth) packed |= png_byte((b >> at) % levels << at);
                    b = packed;
                }
        }
        if (k.keyed) rows[0][0] = 0;
        std::vector<png_bytep> pointers;
        for (auto& row : rows) pointers.push_back(row.data());
        const int passes = png_set_interlace_handling(png);
        for (int pass = 0; pass < passes; ++pass) png_write_rows(png, pointers.data(), kH);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);

        TexturePtr t = Texture::FromFile(path);
        ASSERT_NE(t, nullptr) << k.what;
        const std::vector<uint32_t> want = AsTheImageLibraryReadsIt(path);
        ASSERT_EQ(want.size(), size_t(kW * kH)) << k.what;
        if (k.type == PNG_COLOR_TYPE_GRAY && k.depth < 8 && k.keyed) {
            // Here the image library is wrong (it makes up a palette of its own); the file says
            // sample v is the grey v * 17, and the keyed grey is clear.
            for (int x = 0; x < kW; ++x) {
                const int v = (rows[0][size_t(x) / 2] >> (x % 2 ? 0 : 4)) & 15;
                const uint32_t grey = uint32_t(v * 17);
                EXPECT_EQ(t->Pixels()[size_t(x)], v == 0 ? 0u : 0xFF000000u | grey << 16 | grey << 8 | grey) << x;
            }
            continue;
        }
        EXPECT_TRUE(t->Pixels() == want) << k.what;
    }
}
#endif

}  // namespace
}  // namespace rv
