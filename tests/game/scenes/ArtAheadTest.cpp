// Once a mode's first frame is drawn, the art its scene keeps hidden (the game-over panel, the pause
// panel, the tutorial's cards, the pickups' templates) is decoded on a helper, so a panel's first
// frame finds it ready; leaving the scene mid-decode stops the helper safely.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "game/scenes/DriveScene.h"
#include "game/scenes/FerryScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/SceneKit.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

using namespace rv;

class ArtAhead : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        RegisterScenes(*world);
        Sprites::Clear();  // pictures no earlier case decoded
        kit::DecodeArtAhead(true);
    }

    // The pictures of the objects the screen does not show now.
    std::vector<TexturePtr> HiddenArt() const {
        std::vector<TexturePtr> out;
        for (const GameObject* root : world->Roots()) Collect(*root, out);
        return out;
    }
    static void Collect(const GameObject& go, std::vector<TexturePtr>& out) {
        if (!go.activeInHierarchy()) {
            if (const auto* image = go.GetComponent<Image>(); image && image->sprite)
                out.push_back(image->sprite->texture());
            if (const auto* sprite = go.GetComponent<SpriteRenderer>(); sprite && sprite->sprite)
                out.push_back(sprite->sprite->texture());
        }
        for (const GameObject* child : go.children()) Collect(*child, out);
    }
    static size_t Undecoded(const std::vector<TexturePtr>& art) {
        size_t n = 0;
        for (const TexturePtr& t : art) n += t->IsDecoded() ? 0 : 1;
        return n;
    }
};

TEST_F(ArtAhead, AModesHiddenPanelsAreDecodedOnceItsFirstFrameIsDrawn) {
    for (const char* scene : {DriveScene::kName, FerryScene::kName}) {
        Sprites::Clear();
        world->LoadSceneNow(scene);
        Frames(1);
        const std::vector<TexturePtr> hidden = HiddenArt();
        ASSERT_GT(Undecoded(hidden), 0u) << scene << ": the first frame decodes only what it draws";
        Frames(1);
        // The test waits for the helper; the game never does.
        for (int waited = 0; Undecoded(hidden) > 0 && waited < 2000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(Undecoded(hidden), 0u) << scene;
        for (const TexturePtr& t : hidden)
            EXPECT_EQ(t->Pixels().size(), size_t(t->width()) * size_t(t->height())) << scene;
    }
}

TEST_F(ArtAhead, LeavingAModeWhileItsArtIsDecodedStopsTheHelper) {
    // Each mode is left the frame after its helper starts, to the other mode and to the menu, whose
    // hidden panels are never decoded ahead.
    for (const char* scene : {DriveScene::kName, FerryScene::kName, DriveScene::kName, MainScene::kName}) {
        Sprites::Clear();
        world->LoadSceneNow(scene);
        Frames(2);
    }
    const std::vector<TexturePtr> menuHidden = HiddenArt();
    Frames(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Undecoded(menuHidden), menuHidden.size()) << "the menu keeps its hidden panels undecoded";
}

}  // namespace
}  // namespace rovanta
