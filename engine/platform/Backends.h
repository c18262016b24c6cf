#pragma once
// The two backends MakeBackend chooses between (internal to the platform layer).
#include <memory>

#include "engine/platform/Backend.h"

namespace rv {
/// No video at all; an offscreen software renderer only for a requested screenshot.
std::unique_ptr<Backend> MakeHeadlessBackend(const RunOptions& options);
/// An SDL window with its renderer, events into Input. nullptr (logged) when no window can be made.
std::unique_ptr<Backend> MakeWindowBackend(const RunOptions& options);
}  // namespace rv
