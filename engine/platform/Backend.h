#pragma once
// The thin layer between the main loop and the platform library: events in, pixels out.
#include <memory>
#include <string>

namespace rv {

class World;
struct RunOptions;

class Backend {
public:
    virtual ~Backend() = default;
    /// Reads pending platform events into Input. False when the player quit.
    virtual bool PollEvents(World& world) = 0;
    /// Draws the frame. Headless backends draw only when `lastFrame` and a screenshot is wanted.
    virtual void Draw(World& world, bool lastFrame) = 0;
    virtual void Present() = 0;
    /// Writes the last drawn frame as PNG. False on failure (logged).
    virtual bool SaveScreenshot(World& world, const std::string& path) = 0;
};

/// The backend for these options: MakeHeadlessBackend when headless, else MakeWindowBackend.
std::unique_ptr<Backend> MakeBackend(const RunOptions& options);
/// No video at all; an offscreen software renderer only for a requested screenshot.
std::unique_ptr<Backend> MakeHeadlessBackend(const RunOptions& options);
/// An SDL window with its renderer, events into Input. nullptr (logged) when no window can be made.
std::unique_ptr<Backend> MakeWindowBackend(const RunOptions& options);

}  // namespace rv
