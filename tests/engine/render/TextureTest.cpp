// Images from files: their size is known at once, their pixels are decoded when first needed, and
// a damaged or missing file gives a clear result with one log line.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rv
