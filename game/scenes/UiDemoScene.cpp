#include "game/scenes/UiDemoScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/SceneKit.h"

namespace rovanta {
namespace {

using namespace rv;

using look::kCloud;
using look::kInk;

// The demo's world drawings and its controls' drawings.
constexpr kit::ArtFolder DemoArt{"Demo"};
constexpr kit::ArtFolder UiArt{"UiDemo"};

// The demo's one controller: counts taps on the button, shows the switch's state and runs the
// sweep of the timer.
class UiDemoController : public ComponentT<UiDemoController> {
public:
    Handle<Label> tapsText;
    Handle<Label> musicText;
    Handle<Image> timerImage;
    Handle<GameObject> cameraGO;
    Handle<GameObject> backdropGO;
    int taps = 0;

    void OnPlayTapped() {
        ++taps;
        if (Label* l = tapsText.Get()) l->SetText("Taps: " + std::to_string(taps));
    }
    void OnMusicToggled(bool on) {
        if (Label* l = musicText.Get()) l->SetText(on ? "Music: on" : "Music: off");
    }
    void Update() override {
        // The view spans x from 0 to its width; the backdrop stretches to any screen's width.
        if (GameObject* cam = cameraGO.Get()) {
            const Vec2 view = cam->GetComponent<Camera>()->ViewSize();
            cam->transform().SetPosition({view.x * 0.5f, view.y * 0.5f, -10});
            if (GameObject* back = backdropGO.Get()) {
                back->transform().SetPosition({view.x * 0.5f, view.y * 0.5f, 0});
                back->transform().SetLocalScale({view.x / kBackdropWidth, 1, 1});
            }
        }
        // A perk-style countdown that empties over four seconds and starts again.
        if (Image* img = timerImage.Get()) {
            const float t = std::fmod(float(Time::TimeSinceStart()), kTimerSeconds);
            img->fillAmount = 1 - t / kTimerSeconds;
        }
    }

private:
    static constexpr float kTimerSeconds = 4;
    static constexpr float kBackdropWidth = 19.2f;  // world units of the drawing
};

void BuildWorld(World& w, UiDemoController& ctl) {
    GameObject& camGO = kit::AddMainCamera(w).gameObject();

    GameObject& back = w.CreateObject("Backdrop");
    back.transform().SetPosition({9.6f, 5.4f, 0});
    back.AddComponent<SpriteRenderer>(DemoArt("backdrop")).sortingOrder = -10;
    ctl.cameraGO = &camGO;
    ctl.backdropGO = &back;

    // Coins bobbing over the road, each a little later than the last.
    auto bob = std::make_shared<AnimationClip>(1.6f, true);
    bob->Offset(0, {0, 0}).Offset(0.8f, {0, 0.25f}).Offset(1.6f, {0, 0});
    SpritePtr coin = DemoArt("coin");
    for (int i = 0; i < 5; ++i) {
        GameObject& c = w.CreateObject("Coin");
        c.transform().SetPosition({8.4f + 1.2f * float(i), 4.3f, 0});
        c.transform().SetLocalScale({0.6f, 0.6f, 1});
        c.AddComponent<SpriteRenderer>(coin);
        auto& a = c.AddComponent<Animator>();
        a.AddState("CoinBob", bob);
        a.Play("CoinBob", 0, 0.15f * float(i));
    }
    GameObject& crate = w.CreateObject("Crate");
    crate.transform().SetPosition({15.6f, 4.2f, 0});
    crate.AddComponent<SpriteRenderer>(DemoArt("crate"));
    GameObject& flag = w.CreateObject("Flag");
    flag.transform().SetPosition({17.0f, 3.6f, 0});
    flag.AddComponent<SpriteRenderer>(DemoArt("flag"));
}

void BuildLanguageCard(GameObject& canvas) {
    Image& card = UiFactory::Picture(canvas, "LanguageCard", UiArt("card"), {0, 0.5f}, {380, -30}, {640, 800});
    card.SetNativeSize();
    GameObject& cardGO = card.gameObject();
    Label& head = UiFactory::Text(cardGO, "Title", "Seven languages", 46, {0.5f, 1}, {0, -52}, {560, 80}, kInk);
    head.bold = true;

    GameObject& list = UiFactory::Rect(cardGO, "List", {0.5f, 1}, {0, -110}, {560, 660}, {0.5f, 1});
    auto& lg = list.AddComponent<LayoutGroup>();
    lg.kind = LayoutKind::Vertical;
    lg.spacing = {0, 4};
    lg.padding = {10, 10, 8, 8};
    lg.controlChildWidth = true;
    struct Line {
        const char* text;
        bool rtl;
    };
    const Line lines[] = {
        {"العربية", true},
        {"English", false},
        {"Français", false},
        {"हिन्दी", false},
        {"P\u0443\u0441\u0441\u043a\u0438\u0439", false},  // a Latin P, as the language table writes it
        {"Українська", false},
        {"中文", false},
        {"العربية 2024 Rovanta", true},  // one line of Arabic, digits and Latin
    };
    for (const Line& l : lines) {
        Label& label = UiFactory::Text(list, "Language", l.text, 44, {0.5f, 0.5f}, {0, 0}, {540, 74}, kInk);
        label.align = TextAlign::Left;  // the start of the line: its right end in Arabic
        label.rtl = l.rtl;
        label.wrap = false;
        label.bestFit = true;
    }
}

void BuildControls(GameObject& canvas, UiDemoController& ctl) {
    Label& title = UiFactory::Text(canvas, "Title", "Rovanta", 110, {0.5f, 1}, {220, -110}, {900, 150}, kCloud);
    title.bold = true;
    // A soft shadow under the title: the same text a little lower, in ink at a quarter.
    Label& shadow = UiFactory::Text(canvas, "TitleShadow", "Rovanta", 110, {0.5f, 1}, {226, -118}, {900, 150},
                                    kInk.WithAlpha(0.25f));
    shadow.bold = true;
    shadow.gameObject().SetSiblingIndex(title.gameObject().SiblingIndex());

    // The play button, with a caption, a press effect and a tap counter.
    Button& play = UiFactory::ButtonWithImage(canvas, "PlayButton", UiArt("button"), {0.5f, 0.5f}, {60, 170},
                                              {360, 128});
    Label& caption = UiFactory::Text(play.gameObject(), "Caption", "Play", 60, {0.5f, 0.5f}, {0, 6}, {320, 110},
                                     kCloud);
    caption.bold = true;
    play.gameObject().AddComponent<PressScale>(1.1f);
    kit::Bind(play.onClick, ctl, &UiDemoController::OnPlayTapped);
    Label& taps = UiFactory::Text(canvas, "TapsText", "Taps: 0", 48, {0.5f, 0.5f}, {60, 60}, {400, 70}, kInk);
    ctl.tapsText = &taps;

    // A switch: the grey pill underneath, the green one fading in while it is on.
    Toggle& music = UiFactory::ToggleWithImages(canvas, "MusicToggle", UiArt("switch_off"), UiArt("switch_on"),
                                                {0.5f, 0.5f}, {520, 170}, {176, 96});
    Label& musicText = UiFactory::Text(canvas, "MusicText", "Music: on", 48, {0.5f, 0.5f}, {520, 60}, {360, 70}, kInk);
    ctl.musicText = &musicText;
    kit::Bind(music.onValueChanged, ctl, &UiDemoController::OnMusicToggled);
    music.SetIsOnWithoutNotify(true);

    // A wheel that turns slowly while idle, and a timer sweeping down beside it.
    Image& wheel = UiFactory::Picture(canvas, "Wheel", UiArt("wheel"), {1, 1}, {-170, -170}, {256, 256});
    auto turn = std::make_shared<AnimationClip>(12.0f, true);
    turn->Rotation(0, 0).Rotation(12, -360);
    auto& anim = wheel.gameObject().AddComponent<Animator>();
    anim.AddState("WheelButtonIdle", turn);
    anim.defaultState = "WheelButtonIdle";
    SpritePtr disc = UiArt("disc");
    Image& timerBack = UiFactory::Picture(canvas, "TimerBack", disc, {1, 1}, {-170, -430}, {170, 170},
                                          kInk.WithAlpha(0.25f));
    Image& timer = UiFactory::Picture(timerBack.gameObject(), "Timer", disc, {0.5f, 0.5f}, {0, 0}, {150, 150},
                                      look::kBerry);
    timer.fillMethod = ImageFill::Radial360;
    timer.fillOrigin = 2;
    ctl.timerImage = &timer;
    UiFactory::Picture(timerBack.gameObject(), "Icon", DemoArt("coin"), {0.5f, 0.5f}, {0, 0}, {84, 84});
}

void BuildTiles(GameObject& canvas) {
    ScrollRect& scroll = UiFactory::ScrollView(canvas, "Tiles", {0.5f, 0}, {330, 200}, {1080, 280}, true,
                                               kCloud.WithAlpha(0.35f));
    GameObject& content = scroll.content->gameObject();
    auto* lg = content.GetComponent<LayoutGroup>();
    lg->spacing = {24, 0};
    lg->padding = {24, 24, 0, 0};
    const char* pictures[] = {"Demo/coin", "Demo/crate", "Demo/bubble", "Demo/flag", "UiDemo/wheel"};
    const char* names[] = {"Coin", "Crate", "Bubble", "Flag", "Wheel"};
    SpritePtr tileSprite = UiArt("tile");
    for (int i = 0; i < 10; ++i) {
        Button& tile = UiFactory::ButtonWithImage(content, "Tile", tileSprite, {0.5f, 0.5f}, {0, 0}, {200, 220});
        tile.gameObject().AddComponent<PressScale>(1.1f);
        Image& pic = UiFactory::Picture(tile.gameObject(), "Picture", Sprites::Load(pictures[i % 5]), {0.5f, 0.5f},
                                        {0, 22}, {120, 120});
        pic.preserveAspect = true;
        pic.raycastTarget = false;
        UiFactory::Text(tile.gameObject(), "Name", names[i % 5], 34, {0.5f, 0}, {0, 38}, {180, 50}, kInk);
    }
    // Four tiles and a half show, so the row plainly scrolls; start it a little way in.
    scroll.SetNormalizedPosition({0.08f, 0});
}

}  // namespace

void UiDemoScene::Build(World& w) {
    GameObject& canvas = UiFactory::Canvas(w, "DemoCanvas", 0, 0.5f);
    auto& ctl = canvas.AddComponent<UiDemoController>();
    BuildWorld(w, ctl);
    BuildLanguageCard(canvas);
    BuildControls(canvas, ctl);
    BuildTiles(canvas);
}

}  // namespace rovanta
