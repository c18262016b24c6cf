// The first screen's pictures are decoded on helper threads while the window opens: exactly the ones
// the screen shows, each once, and whole even when the first frame asks for one mid-decode.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FirstFrameArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

class FirstFrameArtTest : public test::WorldTest {
protected:
    // A fresh texture over one of the game's drawings, not decoded yet.
    static TexturePtr Art(const char* drawing = "Icons/appIcon") {
        TexturePtr t = Texture::FromFile(std::string(ROVANTA_TEST_ASSET_DIR) + "/" + drawing + ".png");
        EXPECT_TRUE(t && !t->IsDecoded()) << drawing;
        return t;
    }
    static SpritePtr SpriteOf(const TexturePtr& t) { return Sprite::Create(t); }
};

TEST_F(FirstFrameArtTest, OnlyWhatTheScreenShowsIsDecoded) {
    const TexturePtr shown = Art(), sprite = Art(), hiddenObject = Art(), switchedOff = Art(), clear = Art(),
                     underFaded = Art();
    GameObject& panel = world->CreateObject("Panel");
    panel.AddComponent<Image>(SpriteOf(shown));
    world->CreateObject("Twice", &panel).AddComponent<Image>(SpriteOf(shown));
    world->CreateObject("Hopper").AddComponent<SpriteRenderer>(SpriteOf(sprite));
    GameObject& shop = world->CreateObject("Shop");
    world->CreateObject("ShopArt", &shop).AddComponent<Image>(SpriteOf(hiddenObject));
    shop.SetActive(false);
    world->CreateObject("Off").AddComponent<Image>(SpriteOf(switchedOff)).SetEnabled(false);
    world->CreateObject("FadedOut").AddComponent<Image>(SpriteOf(clear), Color::White().WithAlpha(0));
    GameObject& faded = world->CreateObject("FadedPanel");
    faded.AddComponent<CanvasGroup>().alpha = 0;
    world->CreateObject("FadedArt", &faded).AddComponent<Image>(SpriteOf(underFaded));

    FirstFrameArt art;
    EXPECT_EQ(art.Start(*world), 2u) << "the shown picture once, and the sprite";
    art.Finish();
    EXPECT_TRUE(shown->IsDecoded());
    EXPECT_TRUE(sprite->IsDecoded());
    for (const TexturePtr& t : {hiddenObject, switchedOff, clear, underFaded})
        EXPECT_FALSE(t->IsDecoded()) << "art a screen does not show costs no memory until it does";
    shown->Pixels();  // drawn
    sprite->Pixels();
    EXPECT_EQ(art.Start(*world), 0u) << "nothing left to decode";
}

TEST_F(FirstFrameArtTest, WhatTheFirstFrameDidNotDrawIsFreedAndDecodedAgainWhenItShows) {
    const TexturePtr drawn = Art(), hidden = Art();
    world->CreateObject("Backdrop").AddComponent<Image>(SpriteOf(drawn));
    GameObject& welcome = world->CreateObject("WelcomePanel");
    welcome.AddComponent<Image>(SpriteOf(hidden));
    FirstFrameArt art;
    ASSERT_EQ(art.Start(*world), 2u);
    art.Finish();
    // The scene starts and hides its welcome panel; the first frame draws the backdrop.
    welcome.SetActive(false);
    const std::vector<uint32_t> want = drawn->Pixels();
    EXPECT_EQ(art.Settle(), 1u);
    EXPECT_TRUE(drawn->IsDecoded());
    EXPECT_FALSE(hidden->IsDecoded());
    const uint64_t id = hidden->contentId();
    EXPECT_TRUE(hidden->Pixels() == want) << "shown later, it is decoded again, the same";
    EXPECT_EQ(hidden->contentId(), id) << "the same picture to every cache of drawn copies";
    EXPECT_EQ(art.Settle(), 0u);
}

TEST_F(FirstFrameArtTest, AFirstFrameThatAsksForAPictureBeingDecodedGetsItWhole) {
    const TexturePtr reference = Art("Icons/appIcon");
    const std::vector<uint32_t> want = reference->Pixels();
    for (int round = 0; round < 20; ++round) {
        std::vector<TexturePtr> textures;
        for (int i = 0; i < 8; ++i) {
            textures.push_back(Art("Icons/appIcon"));
            world->CreateObject("Picture").AddComponent<Image>(SpriteOf(textures.back()));
        }
        FirstFrameArt art;
        ASSERT_EQ(art.Start(*world), textures.size());
        // The drawing thread does not wait: it asks for them from the other end at once.
        for (auto t = textures.rbegin(); t != textures.rend(); ++t) EXPECT_TRUE((*t)->Pixels() == want);
        art.Finish();
        for (const TexturePtr& t : textures) EXPECT_TRUE(t->Pixels() == want);
        for (GameObject* root : std::vector<GameObject*>(world->Roots())) world->Destroy(*root);
        Frames(1);
    }
}

}  // namespace
}  // namespace rv
