#pragma once
// Clips the drawing and the touches of everything below its object to its rectangle (a scroll view's
// window). With rotation the clip is the rectangle's screen bounding box.
#include "engine/core/Component.h"

namespace rv {

class RectMask : public ComponentT<RectMask> {};

}  // namespace rv
