#pragma once
// The drawings the first screen shows, decoded on helper threads while the window opens: opening it
// mostly waits on the display server, and decoding the scene's pictures was the largest part of the
// first frame. The first frame then finds them ready (or waits for the one still being decoded).
//
//   FirstFrameArt art;
//   art.Start(world);          // right after the opening scene is built
//   ... open the window ...
//   art.Finish();              // before the first frame steps the world
//   art.Settle();              // once the first frame is drawn
//
// A play scene also decodes ahead, after its first frame, the art it keeps hidden for later (its
// panels, cards and templates), so that a panel's first frame does not stop to decode it:
//
//   art.Start(world, FirstFrameArt::Reach::Everything);   // once the scene's first frame is drawn
//   art.Cancel();                                          // as the scene ends: frees what it never showed
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

namespace rv {

class World;

class FirstFrameArt {
public:
    FirstFrameArt() = default;
    ~FirstFrameArt() { Cancel(); }
    FirstFrameArt(const FirstFrameArt&) = delete;
    FirstFrameArt& operator=(const FirstFrameArt&) = delete;

    /// What Start decodes: what the screen shows now, or everything the world's objects could draw
    /// (hidden panels, switched-off parts and faded screens too).
    enum class Reach { Shown, Everything };
    /// Starts decoding the pictures of `world`'s active objects (images, sprites, meshes, particles)
    /// that are not decoded yet, and says how many (none in a browser, which has no threads to
    /// spare). The world is read now only; the helpers touch the textures alone. Everything is
    /// decoded by one helper, beside frames that go on being drawn.
    size_t Start(const World& world, Reach reach = Reach::Shown);
    /// Helpers at most: the backdrop alone is a good part of the work, so more would wait on it.
    static constexpr unsigned kMaxHelpers = 3;
    /// Waits until the helpers have decoded them all. Call before the world steps again.
    void Finish();
    /// After the first frame: frees the pictures it did not draw after all (a panel its scene hid as
    /// it started), so they cost memory only once they show, and lets go of the list. Says how many
    /// were freed.
    size_t Settle();
    /// Stops the helpers after the picture each is decoding, waits for that, and settles: what they
    /// decoded that nothing drew since is freed again (a scene that ends leaves only what it showed).
    /// Drawing thread only; safe to call at any time, also with nothing started.
    void Cancel();

private:
    std::vector<TexturePtr> textures_;
    std::vector<std::thread> helpers_;
    std::shared_ptr<std::atomic<size_t>> next_;  // the next picture a helper takes
};

}  // namespace rv
