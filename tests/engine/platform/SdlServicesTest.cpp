#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Clipboard.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlServices.h"

namespace rv {
namespace {

// SDL_VIDEODRIVER=dummy (set for every test) gives SDL a video subsystem without a display.
class SdlServices : public ::testing::Test {
protected:
    void TearDown() override {
        UninstallSdlServices();
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Input::Reset();
    }
    bool videoUp = false;
};

TEST_F(SdlServices, WithoutAWindowOnlyTheGamesClipboardIsSet) {
    InstallSdlServices();
    EXPECT_FALSE(Clipboard::SetText("headless"));
    EXPECT_EQ(Clipboard::Text(), "headless");
    EXPECT_FALSE(Haptics::RumbleGamepad(1.0f, 50));
}

TEST_F(SdlServices, WithAWindowSystemTheTextReachesTheSystemClipboard) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    videoUp = true;
    InstallSdlServices();
    EXPECT_TRUE(Clipboard::SetText("I scored 12 in Drive!"));
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "I scored 12 in Drive!");
    SDL_free(text);
    EXPECT_EQ(Clipboard::Text(), "I scored 12 in Drive!");
    // No gamepad on a test machine: the rumble says so instead of pretending.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_NumJoysticks() == 0) {
            EXPECT_FALSE(Haptics::RumbleGamepad(0.5f, 30));
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

}  // namespace
}  // namespace rv
