#include "engine/platform/FirstFrameArt.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace rv {
namespace {

// Fainter than this a screen part is not drawn at all.
constexpr float kFaintest = 0.001f;

void Add(std::vector<TexturePtr>& out, const TexturePtr& texture) {
    if (texture && !texture->IsDecoded() && std::find(out.begin(), out.end(), texture) == out.end())
        out.push_back(texture);
}
void Add(std::vector<TexturePtr>& out, const SpritePtr& sprite) {
    if (sprite) Add(out, sprite->texture());
}

// Depth first, in drawing order, so the helpers decode what is drawn first first. What the screen
// would not show is left alone, as the drawing passes leave it: objects switched off, components
// switched off, and screen parts under a group (or of a colour) too faint to see.
void Collect(const GameObject& go, float alpha, std::vector<TexturePtr>& out) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components())
        if (c->enabled() && c->TypeId() == TypeIdOf<CanvasGroup>())
            alpha *= static_cast<const CanvasGroup*>(c.get())->alpha;
    if (alpha <= kFaintest) return;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            if (image->color.a * alpha > kFaintest) Add(out, image->sprite);
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) {
            Add(out, sprite->sprite);
        } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c.get())) {
            Add(out, mesh->sprite);
            Add(out, mesh->texture);
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(c.get())) {
            Add(out, particles->sprite);
        }
    }
    for (const GameObject* child : go.children()) Collect(*child, alpha, out);
}

}  // namespace

size_t FirstFrameArt::Start(const World& world) {
    Settle();
#ifdef __EMSCRIPTEN__
    // A page has no threads to spare (and its window is there from the start): the first frame
    // decodes what it draws.
    (void)world;
    return 0;
#endif
    for (const GameObject* root : world.Roots()) Collect(*root, 1, textures_);
    if (textures_.empty()) return 0;
    // The helpers only read through the list, taking the next picture in turn; the textures stay
    // owned here until Finish, so none is ever freed on a helper's thread.
    auto list = std::make_shared<std::vector<const Texture*>>();
    for (const TexturePtr& texture : textures_) list->push_back(texture.get());
    auto next = std::make_shared<std::atomic<size_t>>(0);
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>({kMaxHelpers, cores - 1, list->size()});
    try {
        for (size_t i = 0; i < helpers; ++i) {
            helpers_.emplace_back([list, next] {
                for (size_t at; (at = next->fetch_add(1)) < list->size();) (*list)[at]->DecodeAhead();
            });
        }
    } catch (const std::system_error& e) {
        // No thread to spare: what no helper takes, the first frame decodes itself, as it would anyway.
        RV_LOG_WARN("PLATFORM", "cannot start a helper thread (%s); pictures are decoded as they are drawn", e.what());
    }
    return textures_.size();
}

void FirstFrameArt::Finish() {
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
}

size_t FirstFrameArt::Settle() {
    Finish();
    size_t freed = 0;
    for (const TexturePtr& texture : textures_) freed += texture->ForgetUnasked() ? 1 : 0;
    textures_.clear();
    return freed;
}

}  // namespace rv
