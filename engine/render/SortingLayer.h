#pragma once
// The named layers world drawings are sorted by, back to front. Within a layer a higher sorting
// order draws on top; equal orders keep the order the components were made in.
//
//   Background  sky, far scenery
//   Midground   hills, water behind the road
//   Default     the road, vehicles, coins, obstacles
//   Foreground  spray, water in front, pick-up effects
//   Overlay     world drawings above everything else (world-space hints)
#include <string_view>

namespace rv {

enum class SortingLayer : int { Background, Midground, Default, Foreground, Overlay, Count };

/// "Background" ... "Overlay".
const char* SortingLayerName(SortingLayer layer);
/// The layer of that name; false (and `out` untouched) when unknown.
bool ParseSortingLayer(std::string_view name, SortingLayer& out);

}  // namespace rv
