#pragma once
// What every scene is built from: its camera, the process-wide objects, its folder of drawings, and
// buttons bound to a controller's handlers. A scene's Build reads as a list of what it holds:
//
//   kit::AddMainCamera(w, {.background = look::kSea});
//   kit::AddProcessObjects(w);
//   const kit::ArtFolder art{"Ferry Scene"};
//   kit::Bind(button.onClick, ctl, &FerryController::OnHomeButtonTap);
//
// Contents
//   CameraSettings      the main camera's view: half-height and position in world units, background
//   AddMainCamera       the camera object "Main Camera", tagged "MainCamera"
//   AddProcessObjects   the music box and the social box, which every playable scene holds once
//   ModeSceneSettings   what differs between the modes' scenes at their opening: view, colour, music
//   OpenModeScene       a mode's opening: the run requested, the course camera, process objects, music
//   ArtFolder           loads "<folder>/<name>" drawings; Sized() stands a flat box in for a missing one
//   SpraySettings       a spray of drops or dust on a vehicle: where, how fast, how many, how drawn
//   AddSpray            the object with that spray, started by the game
//   Bind                a control's event calls a controller's member function while both live
//   BindPressRelease    a button's press and release call two handlers with the button's object
//   CanvasLayout        a canvas's layout, run again whenever the canvas changes size
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiBind.h"
#include "game/core/Palette.h"

namespace rv {
class GameObject;
class RectTransform;
class World;
}  // namespace rv

namespace rovanta::kit {

/// The main camera of a scene. The defaults frame the 19.2 x 10.8 reference view with its
/// bottom-left corner at the world's origin.
struct CameraSettings {
    float orthographicSize = 5.4f;      ///< half the view's height, world units
    rv::Color background = look::kSky;  ///< cleared to where nothing is drawn
    rv::Vec2 position{9.6f, 5.4f};      ///< the view's centre, world units (the camera stands at z -10)
};

/// Creates "Main Camera" (tag "MainCamera") with the camera `settings` describe.
rv::Camera& AddMainCamera(rv::World& world, const CameraSettings& settings = {});

/// Adds the music box and the social box ("MusicBox", "SocialBox"): the one music player and the one
/// social service of the process, each rebuilt with the scene and keeping its state across scenes.
void AddProcessObjects(rv::World& world);

/// How a mode's scene (the drive or the ferry) opens.
struct ModeSceneSettings {
    float orthographicSize = 5.4f;      ///< half the view's height, world units
    rv::Color background = look::kSky;  ///< cleared to where nothing is drawn
    const char* musicKey = "";          ///< the mode's music
    const char* musicObject = "";       ///< the name of the object that starts it
};

/// What both modes' scenes open with: a run requested when the scene is opened directly rather than
/// from the menu, the main camera with the course camera's controller (the view spans y from 0 to
/// its height; the controller sets x), the process objects, and the object that starts the mode's
/// music (coming from the menu it is already on). Returns the camera.
rv::Camera& OpenModeScene(rv::World& world, const ModeSceneSettings& settings);

/// A folder of the asset root whose drawings a scene loads by name.
class ArtFolder {
public:
    constexpr explicit ArtFolder(const char* folder) : folder_(folder) {}
    /// "<folder>/<name>"; nullptr (its load logged once) when the drawing is missing.
    rv::SpritePtr operator()(std::string_view name) const;
    /// The drawing with its pivot set to `pivot` (0..1 of its size). While it is missing, a flat box of
    /// `size` world units in `placeholderRgba` stands in, so the scene keeps its proportions.
    rv::SpritePtr Sized(std::string_view name, rv::Vec2 size, rv::Vec2 pivot, uint32_t placeholderRgba) const;

private:
    const char* folder_;
};

/// A spray on a vehicle: the water it throws up, the splash of a fall or the dust of a landing. It
/// waits for the game to start it (Play for a steady spray, Emit for a burst), and every drop fades
/// to clear as it dies. Set in one expression:
///   kit::AddSpray(w, hopperGO, "WaterBreeze", {.at = {-0.7f, -0.35f}, .lifetime = {0.3f, 0.6f}, ...});
struct SpraySettings {
    rv::Vec2 at{};                          ///< where the drops leave from, in the vehicle's space
    bool looping = true;                    ///< a steady spray; false for a burst the game emits
    rv::FloatRange lifetime{1.0f};          ///< seconds a drop lives
    rv::FloatRange speed{2.0f};             ///< world units per second
    rv::FloatRange size{0.2f};              ///< world units across at birth
    float gravity = 0;                      ///< world units per second², downwards when negative
    float rate = 10;                        ///< drops per second while playing (0 for a burst)
    float direction = 90;                   ///< the cone's centre, degrees counter-clockwise from +x
    float spread = 30;                      ///< the cone's full opening, degrees
    float radius = 0;                       ///< drops start anywhere this close to `at`
    float sizeAtEnd = 1;                    ///< a drop's size at its death, times its size at birth
    int maxParticles = 60;                  ///< drops alive at once
    rv::Color colour = rv::Color::White();  ///< the drops' colour at birth
    rv::SpritePtr sprite;                   ///< null: a soft round dot
    rv::SortingLayer layer = rv::SortingLayer::Default;
    int order = 0;
};

/// Creates `name` under `parent` at `spray.at` with the spray it describes.
rv::ParticleSystem& AddSpray(rv::World& world, rv::GameObject& parent, const char* name, const SpraySettings& spray);

/// The binder: `kit::Bind(button.onClick, ctl, &Controller::OnTap)`; see engine/ui/UiBind.h.
using rv::Bind;
using rv::BindPressRelease;

/// A canvas's layout for the screen's shape: put it on the canvas, and Layout() runs when the scene
/// starts (before the controllers read positions) and again whenever the canvas size changes (a
/// resized window, a turned phone). `class MenuLayout : public rv::ComponentT<MenuLayout, kit::CanvasLayout>`.
class CanvasLayout : public rv::Component {
public:
    int ExecutionOrder() const override { return -50; }
    void Start() override { Apply(); }
    void Update() override;

protected:
    /// Places the screen's parts for a canvas of `size` canvas units.
    virtual void Layout(rv::Vec2 size) = 0;
    static rv::RectTransform* RectOf(const rv::Handle<rv::GameObject>& go);
    /// The size that covers a canvas of `size` at the 1920 x 1080 backdrop's own shape.
    static rv::Vec2 CoverSize(rv::Vec2 size);

private:
    void Apply();
    rv::Vec2 lastSize_{-1, -1};
};

}  // namespace rovanta::kit
