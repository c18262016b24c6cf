#pragma once
// A fixture for screens played through the input layer: the engine's systems, a 1280 x 720 screen,
// a data folder of its own with a fresh progress store, the game's services reset, and helpers that
// tap, wait and read what the player would see and what the game reported.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSystems.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MusicBox.h"
#include "game/core/Utilities.h"
#include "game/core/platform/AnalyticsLog.h"
#include "game/services/ShareSheet.h"
#include "game/services/SocialBox.h"
#include "tests/support/GameTest.h"

namespace rovanta::test {

class ScreenTest : public GameSceneTest {
protected:
    /// One frame with input fed by `f`.
    void Feed(const std::function<void()>& f) {
        rv::Input::BeginFrame(1.0f / 60.0f);
        f();
        world->Step(1.0f / 60.0f);
    }
    /// A finger down and up on the pixel `p`, one frame each.
    void Tap(rv::Vec2 p) {
        Feed([&] { rv::Input::FingerDown(0, p); });
        Feed([&] { rv::Input::FingerUp(0, p); });
    }
    /// A tap on the centre of the UI element at `path`.
    void TapOn(const char* path) { Tap(Centre(path)); }
    void Seconds(float s) { Frames(int(std::lround(s * 60.0f))); }

    rv::GameObject& Object(const char* path) {
        rv::GameObject* go = world->Find(path);
        EXPECT_TRUE(go) << path;
        return *go;
    }
    rv::Vec2 Centre(const char* path) { return Object(path).GetComponent<rv::RectTransform>()->ScreenPosition(); }
    std::string TextOf(const char* path) { return Object(path).GetComponent<rv::Label>()->text(); }
    float AlphaOf(const char* path) { return Object(path).GetComponent<rv::CanvasGroup>()->alpha; }
    float ScaleOf(const char* path) { return Object(path).transform().localScale().x; }

    /// Names of the analytics events logged so far, in order.
    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        std::ifstream in(AnalyticsLog::FilePath());
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find("\"name\":\"");
            if (at == std::string::npos) continue;
            const size_t from = at + 8;
            names.push_back(line.substr(from, line.find('"', from) - from));
        }
        return names;
    }
    /// The analytics lines of events named `name`.
    static std::vector<std::string> EventLines(const std::string& name) {
        std::vector<std::string> lines;
        std::ifstream in(AnalyticsLog::FilePath());
        for (std::string line; std::getline(in, line);)
            if (line.find("\"name\":\"" + name + "\"") != std::string::npos) lines.push_back(line);
        return lines;
    }
    static int CountOf(const std::vector<std::string>& names, const std::string& name) {
        int n = 0;
        for (const auto& s : names) n += s == name;
        return n;
    }
    /// Clips the effect players of the scene's MusicBox hold now ("" for an idle one).
    static std::vector<std::string> SoundClips() {
        std::vector<std::string> clips;
        for (const auto& h : MusicBox::allSoundAudioSources) {
            const rv::AudioSource* s = h.Get();
            clips.push_back(s && s->clip() ? s->clip()->name() : "");
        }
        return clips;
    }
    static bool HasSound(const std::string& name) {
        for (const auto& c : SoundClips())
            if (c.find(name) != std::string::npos) return true;
        return false;
    }
};

}  // namespace rovanta::test
