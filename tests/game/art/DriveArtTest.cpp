#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/store/PrefsStore.h"
#include "game/core/SkinModel.h"
#include "game/core/Utilities.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

// The drawings as the game builds them into its asset folder.
class DriveArt : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rv::paths::SetAssetRoot(ROVANTA_TEST_ASSET_DIR);
        rv::Resources::ClearCache();
        rv::Sprites::Clear();
    }
    void TearDown() override {
        rv::Resources::ClearCache();
        rv::Sprites::Clear();
        GameTest::TearDown();
    }
};

struct Expected {
    const char* path;
    float w, h;            // world units
    float pivotX, pivotY;  // 0..1 from the lower-left corner
};

constexpr float kTop = 1, kBottom = 0, kMid = 0.5f;

// Sizes and pivots the drive scene is laid out with: a tile's pivot is the road surface, a standing
// obstacle's is its foot, so a wrong pivot would sink a wall into the road or float a tile above it.
const std::vector<Expected> kDriveSprites = {
    {"Drive Scene/sky", 1, 1, kMid, kTop},
    {"Drive Scene/downtown", 12, 2.6f, kMid, kBottom},
    {"Drive Scene/cloud_1", 2.4f, 1.2f, kMid, kMid},
    {"Drive Scene/cloud_2", 2.0f, 1.0f, kMid, kMid},
    {"Drive Scene/cloud_3", 2.8f, 1.2f, kMid, kMid},
    {"Drive Scene/bird_0", 0.6f, 0.4f, kMid, kMid},
    {"Drive Scene/bird_1", 0.6f, 0.4f, kMid, kMid},
    {"Drive Scene/ground", 1.6f, 3.6f, kMid, kTop},
    {"Drive Scene/water", 1.6f, 3.6f, kMid, kTop},
    {"Drive Scene/potHole1", 1.0f, 0.6f, kMid, kTop},
    {"Drive Scene/potHole2", 1.2f, 0.6f, kMid, kTop},
    {"Drive Scene/potHole3", 1.4f, 0.7f, kMid, kTop},
    {"Drive Scene/potHole4", 1.1f, 0.55f, kMid, kTop},
    {"Drive Scene/wall", 0.6f, 1.1f, kMid, kBottom},
    {"Drive Scene/wallBig", 0.8f, 2.7f, kMid, kBottom},
    {"Drive Scene/wallBig2", 1.0f, 2.4f, kMid, kBottom},
    {"Drive Scene/stone", 0.8f, 0.5f, kMid, kBottom},
    {"Drive Scene/stone2", 1.0f, 0.7f, kMid, kBottom},
    {"Drive Scene/recycleBin", 0.7f, 1.0f, kMid, kBottom},
    {"Drive Scene/tree", 1.0f, 1.3f, kMid, kBottom},
    {"Drive Scene/concrete1", 1.0f, 0.9f, kMid, kBottom},
    {"Drive Scene/concrete2", 1.0f, 1.0f, kMid, kBottom},
    {"Drive Scene/concrete3", 1.1f, 0.8f, kMid, kBottom},
    {"Drive Scene/hopperShadow", 1.4f, 0.25f, kMid, kMid},
    {"Drive Scene/magnetAura", 2.2f, 2.2f, kMid, kMid},
    {"Drive Scene/defenceAura", 2.2f, 2.2f, kMid, kMid},
    {"Drive Scene/smoke_0", 1.2f, 1.2f, kMid, kBottom},
    {"Drive Scene/smoke_1", 1.2f, 1.2f, kMid, kBottom},
    {"Drive Scene/smoke_2", 1.2f, 1.2f, kMid, kBottom},
    {"Drive Scene/waterDrop", 0.2f, 0.2f, kMid, kMid},
    {"Drive Scene/coin", 0.6f, 0.6f, kMid, kMid},
    {"Drive Scene/coinX2", 0.6f, 0.6f, kMid, kMid},
    {"Drive Scene/coinSplash_1", 1.0f, 1.0f, kMid, kMid},
    {"Drive Scene/coinSplash_2", 1.0f, 1.0f, kMid, kMid},
    {"Drive Scene/coinSplash_3", 1.0f, 1.0f, kMid, kMid},
    {"Drive Scene/perkMagnet", 0.9f, 0.9f, kMid, kMid},
    {"Drive Scene/perkDefence", 0.9f, 0.9f, kMid, kMid},
    {"Drive Scene/perkX2", 0.9f, 0.9f, kMid, kMid},
    {"Drive Scene/plusOne", 0.8f, 0.5f, kMid, kMid},
    {"Drive Scene/newBest", 2.0f, 1.2f, kMid, kMid},
    {"Icons/soundIcon", 1.28f, 1.28f, kMid, kMid},
    {"Icons/soundIconMute", 1.28f, 1.28f, kMid, kMid},
};

// The hopper's parts; the body's size sets the jump height, so it must hold exactly.
const std::vector<Expected> kSkinParts = {
    {"body", 1.5f, 0.8f, kMid, kMid},        {"hopperDive", 1.5f, 0.8f, kMid, kMid},
    {"wheel", 0.42f, 0.42f, kMid, kMid},     {"people", 0.7f, 0.5f, kMid, kBottom},
    {"life belt", 0.36f, 0.36f, kMid, kMid}, {"bag", 0.45f, 0.35f, kMid, kBottom},
};

void ExpectSprite(const rv::SpritePtr& s, const Expected& e, const std::string& path) {
    ASSERT_NE(s, nullptr) << path;
    EXPECT_NEAR(s->worldSize().x, e.w, 1e-3f) << path;
    EXPECT_NEAR(s->worldSize().y, e.h, 1e-3f) << path;
    EXPECT_NEAR(s->pivot().x, e.pivotX, 1e-3f) << path;
    EXPECT_NEAR(s->pivot().y, e.pivotY, 1e-3f) << path;
    // A drawing the rasterizer could not read comes out empty: every sprite shows something.
    int opaque = 0;
    for (uint32_t p : s->texture()->Pixels()) opaque += (p >> 24) > 200;
    EXPECT_GT(opaque, 0) << path << " is blank";
}

TEST_F(DriveArt, EveryDriveSpriteHasItsSizeAndPivot) {
    for (const Expected& e : kDriveSprites) ExpectSprite(rv::Sprites::Load(e.path), e, e.path);
}

TEST_F(DriveArt, EverySkinOfTheShopHasAllPartsAndAPreview) {
    const std::vector<SkinModel> skins = Utilities::GetAllSkinModels();
    ASSERT_GE(skins.size(), 2u);
    for (const SkinModel& skin : skins) {
        for (const Expected& part : kSkinParts) {
            const std::string path = "Drive Scene/Skins/" + skin.key + "/" + part.path;
            ExpectSprite(rv::Sprites::Load(path), part, path);
        }
        const rv::SpritePtr preview = rv::Sprites::Load(skin.imagePreviewPath);
        ASSERT_NE(preview, nullptr) << skin.imagePreviewPath;
        EXPECT_GT(preview->texture()->width(), 128) << "sharp enough for a shop tile";
    }
}

struct Rgb {
    int r, g, b;
};

Rgb Hex(const std::string& s) {
    const long v = std::strtol(s.c_str() + (s[0] == '#'), nullptr, 16);
    return {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255};
}

// The colour of the sprite's image at a point of the drawing (design pixels from the top-left).
Rgb At(const rv::SpritePtr& s, float designX, float designY, float designW, float designH) {
    const auto& t = *s->texture();
    const int x = int(designX / designW * t.width()), y = int(designY / designH * t.height());
    uint8_t p[4];
    t.RgbaAt(x, y, p);
    return {p[0], p[1], p[2]};
}

void ExpectColour(Rgb got, Rgb want, const std::string& what) {
    // Rasterizing blends edges only; these points lie inside flat shapes.
    EXPECT_NEAR(got.r, want.r, 3) << what;
    EXPECT_NEAR(got.g, want.g, 3) << what;
    EXPECT_NEAR(got.b, want.b, 3) << what;
}

TEST_F(DriveArt, EachSkinWearsItsOwnColours) {
    std::ifstream in(std::string(ROVANTA_SOURCE_DIR) + "/tools/skins.txt");
    ASSERT_TRUE(in);
    std::map<std::string, std::vector<Rgb>> colours;  // key -> body, accent, window
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        size_t start = 0;
        for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            f.push_back(line.substr(start, bar - start));
        f.push_back(line.substr(start));
        ASSERT_GE(f.size(), 4u) << line;
        colours[f[0]] = {Hex(f[1]), Hex(f[2]), Hex(f[3])};
    }
    const std::vector<SkinModel> skins = Utilities::GetAllSkinModels();
    for (const SkinModel& skin : skins) {
        ASSERT_TRUE(colours.count(skin.key)) << skin.key << " has no colours";
        const auto& c = colours[skin.key];
        const rv::SpritePtr body = rv::Sprites::Load("Drive Scene/Skins/" + skin.key + "/body");
        ASSERT_NE(body, nullptr);
        // Points of the 150 x 80 hull drawing: the flank, the keel (the body colour darkened to 80 %),
        // the side stripe and a porthole.
        ExpectColour(At(body, 120, 30, 150, 80), c[0], skin.key + " flank");
        ExpectColour(At(body, 70, 64, 150, 80),
                     {int(c[0].r * 0.8 + 0.5), int(c[0].g * 0.8 + 0.5), int(c[0].b * 0.8 + 0.5)}, skin.key + " keel");
        ExpectColour(At(body, 86, 40.5f, 150, 80), c[1], skin.key + " stripe");
        ExpectColour(At(body, 77.5f, 28.5f, 150, 80), c[2], skin.key + " porthole");
        // The people keep their own colours whatever the skin: the driver's coral shirt.
        const rv::SpritePtr people = rv::Sprites::Load("Drive Scene/Skins/" + skin.key + "/people");
        ASSERT_NE(people, nullptr);
        ExpectColour(At(people, 45, 42, 70, 50), Hex("#FF6B6B"), skin.key + " driver's shirt");
    }
}

}  // namespace
}  // namespace rovanta
