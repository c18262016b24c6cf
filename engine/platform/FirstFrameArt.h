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
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

namespace rv {

class World;

class FirstFrameArt {
public:
    FirstFrameArt() = default;
    ~FirstFrameArt() { Finish(); }
    FirstFrameArt(const FirstFrameArt&) = delete;
    FirstFrameArt& operator=(const FirstFrameArt&) = delete;

    /// Starts decoding the pictures of `world`'s active objects (images, sprites, meshes, particles)
    /// that are not decoded yet, and says how many (none in a browser, which has no threads to
    /// spare). The world is read now only; the helpers touch the textures alone.
    size_t Start(const World& world);
    /// Helpers at most: the backdrop alone is a good part of the work, so more would wait on it.
    static constexpr unsigned kMaxHelpers = 3;
    /// Waits until the helpers have decoded them all. Call before the world steps again.
    void Finish();
    /// After the first frame: frees the pictures it did not draw after all (a panel its scene hid as
    /// it started), so they cost memory only once they show, and lets go of the list. Says how many
    /// were freed.
    size_t Settle();

private:
    std::vector<TexturePtr> textures_;
    std::vector<std::thread> helpers_;
};

}  // namespace rv
