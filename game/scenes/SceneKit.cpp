/*
 * Scene builders call these functions to assemble a world: the camera, the process-wide objects,
 * the music starter, sprites and particle sprays. OpenModeScene chains the camera and
 * process-object helpers, then leaves the music to a component that acts at Start. CanvasLayout
 * works later, at run time: its Start and Update both lead to Apply, which records the canvas size
 * and hands it to the derived class's Layout.
 */
#include "game/scenes/SceneKit.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MusicBox.h"
#include "game/core/Utilities.h"
#include "game/drive/MainCameraController.h"
#include "game/services/SocialBox.h"

namespace rovanta::kit {

namespace {
// Starts a mode's music as its scene starts; the music box keeps music that already plays.
class ModeMusicStarter : public rv::ComponentT<ModeMusicStarter> {
public:
    std::string musicKey;
    void Start() override { MusicBox::PlayMusic(musicKey, true); }
};
}  // namespace

rv::Camera& AddMainCamera(rv::World& world, const CameraSettings& settings) {
    rv::GameObject& go = world.CreateObject("Main Camera");
    go.SetTag(rv::Camera::kMainTag);
    rv::Camera& cam = go.AddComponent<rv::Camera>();
    cam.orthographicSize = settings.orthographicSize;
    cam.backgroundColor = settings.background;
    go.transform().SetPosition({settings.position.x, settings.position.y, -10});
    return cam;
}

void AddProcessObjects(rv::World& world) {
    MusicBox::AddToScene(world);
    world.CreateObject("SocialBox").AddComponent<SocialBox>();
}

rv::Camera& OpenModeScene(rv::World& world, const ModeSceneSettings& settings) {
    // Only an unset state is replaced, so a state chosen before the scene opened survives.
    if (Utilities::currentGameState == GameStateNone) Utilities::currentGameState = GameStateNewGame;
    // Centring the view at its own half-height puts its bottom edge at y 0: with 5.4 it spans 0 to
    // 10.8.
    rv::Camera& camera = AddMainCamera(world, {.orthographicSize = settings.orthographicSize,
                                               .background = settings.background,
                                               .position = {0, settings.orthographicSize}});
    camera.gameObject().AddComponent<MainCameraController>();
    AddProcessObjects(world);
    world.CreateObject(settings.musicObject).AddComponent<ModeMusicStarter>().musicKey = settings.musicKey;
    return camera;
}

rv::SpritePtr ArtFolder::operator()(std::string_view name) const {
    std::string path(folder_);
    path += '/';
    path += name;
    return rv::Sprites::Load(path);
}

// `size` and the colour matter only for the placeholder. A loaded drawing keeps its own world size
// and texture rectangle, and only its pivot changes.
rv::SpritePtr ArtFolder::Sized(std::string_view name, rv::Vec2 size, rv::Vec2 pivot, uint32_t placeholderRgba) const {
    rv::SpritePtr s = (*this)(name);
    if (!s) return rv::Sprite::CreateSized(rv::Texture::Solid(2, 2, placeholderRgba), size, {}, pivot);
    return rv::Sprite::CreateSized(s->texture(), s->worldSize(), s->rect(), pivot);
}

rv::ParticleSystem& AddSpray(rv::World& world, rv::GameObject& parent, const char* name, const SpraySettings& spray) {
    rv::GameObject& go = world.CreateObject(name, &parent);
    go.transform().SetLocalPosition({spray.at.x, spray.at.y, 0});
    auto& ps = go.AddComponent<rv::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.looping = spray.looping;
    ps.main.startLifetime = spray.lifetime;
    ps.main.startSpeed = spray.speed;
    ps.main.startSize = spray.size;
    ps.main.startColor = spray.colour;
    ps.main.gravity = {0, spray.gravity};
    ps.main.maxParticles = spray.maxParticles;
    ps.emission.rateOverTime = spray.rate;
    ps.shape.direction = spray.direction;
    ps.shape.spread = spray.spread;
    ps.shape.radius = spray.radius;
    // The end colour keeps the birth colour's red, green and blue, so drops fade without shifting
    // hue.
    ps.colorOverLifetimeEnd = spray.colour.WithAlpha(0);
    ps.sizeOverLifetimeEnd = spray.sizeAtEnd;
    ps.sprite = spray.sprite;
    ps.sortingLayer = spray.layer;
    ps.sortingOrder = spray.order;
    return ps;
}

void CanvasLayout::Update() {
    if (rv::Canvas* c = gameObject().GetComponent<rv::Canvas>())
        if (c->Size() != lastSize_) Apply();
}

void CanvasLayout::Apply() {
    rv::Canvas* c = gameObject().GetComponent<rv::Canvas>();
    if (!c) return;
    // The refresh comes before the size is read, so that Layout and the later comparison in Update
    // use the current size.
    c->Refresh();
    lastSize_ = c->Size();
    Layout(lastSize_);
}

// Returns null for an empty handle as well as for an object without a RectTransform, so callers
// must check.
rv::RectTransform* CanvasLayout::RectOf(const rv::Handle<rv::GameObject>& go) {
    return go ? go->GetComponent<rv::RectTransform>() : nullptr;
}

rv::Vec2 CanvasLayout::CoverSize(rv::Vec2 size) {
    // The larger ratio wins, so neither side falls short: 2400 x 1080 gives max(1.25, 1) and a
    // size of 2400 x 1350, overflowing in height.
    const float cover = std::max(size.x / 1920.0f, size.y / 1080.0f);
    return {1920 * cover, 1080 * cover};
}

}  // namespace rovanta::kit
