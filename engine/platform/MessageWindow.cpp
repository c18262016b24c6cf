#include "engine/platform/MessageWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace rv {
namespace {
// Ink text on cloud white, a sea-blue button: the game's own colours, on the 1920 x 1080 layout
// shown at half size.
constexpr Color kBack = Color::Hex(0xF4F7FB);
constexpr Color kInk = Color::Hex(0x2B2D42);
constexpr Color kButton = Color::Hex(0x2E86AB);
constexpr int kWindowWidth = 960, kWindowHeight = 540;

// Matches the screen's height to the layout's when the screen is wider than the layout, its width
// when it is narrower, so the whole layout always shows: a wide, short window adds room at the
// sides, a narrow one above and below. With the usual blend a wide and short window left the text
// less height than its lines need.
class ShowWholeLayout : public ComponentT<ShowWholeLayout> {
public:
    void Update() override {
        if (auto* canvas = gameObject().GetComponent<Canvas>()) {
            const Vec2 ref = canvas->referenceResolution;
            canvas->matchWidthOrHeight = float(Screen::Width()) * ref.y > float(Screen::Height()) * ref.x ? 1.0f : 0.0f;
        }
    }
};
}  // namespace

void BuildMessageScene(World& w, const std::string& text) {
    w.CreateObject("Main Camera");
    GameObject& root = w.CreateObject("MessageCanvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    root.AddComponent<ShowWholeLayout>();
    GameObject& back = w.CreateObject("Back", &root);
    back.AddComponent<RectTransform>().Stretch();
    back.AddComponent<Image>(nullptr, kBack);

    GameObject& message = w.CreateObject("Text", &back);
    message.AddComponent<RectTransform>().Stretch(120, 330, 120, 100);
    auto& label = message.AddComponent<Label>(text, 56, kInk);
    label.align = TextAlign::Center;
    label.verticalAlign = TextVerticalAlign::Middle;
    label.bestFit = true;

    GameObject& ok = w.CreateObject("OkButton", &back);
    ok.AddComponent<RectTransform>().Place({0.5f, 0}, {0.5f, 0}, {0, 150}, {360, 130});
    ok.AddComponent<Image>(nullptr, kButton);
    ok.AddComponent<Button>().onClick.AddListener([] { RequestQuit(); });
    GameObject& okText = w.CreateObject("Text", &ok);
    okText.AddComponent<RectTransform>().Stretch(10, 10, 10, 10);
    auto& okLabel = okText.AddComponent<Label>("OK", 60, Color::White());
    okLabel.align = TextAlign::Center;
    okLabel.verticalAlign = TextVerticalAlign::Middle;
}

bool ShowMessageWindow(const std::string& title, const std::string& text, float seconds) {
    World world;
    InstallEngineSystems(world);
    world.RegisterScene("Message", [&text](World& w) { BuildMessageScene(w, text); });
    world.LoadSceneNow("Message");
    RunOptions options;
    options.windowWidth = kWindowWidth;
    options.windowHeight = kWindowHeight;
    options.frames = long(seconds * 60);
    options.title = title;
    const int rc = Run(world, options, {});
    UninstallEngineSystems(world);
    return rc == 0;
}

}  // namespace rv
