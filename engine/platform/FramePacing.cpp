#include "engine/platform/FramePacing.h"

namespace rv {

void FramePacing::Restart(double now) {
    since_ = now;
    frames_ = 0;
    late_ = 0;
    longestGap_ = 0;
}

void FramePacing::FrameBegan(double t, double period) {
    ++frames_;
    if (hasLast_) {
        const double gap = t - last_;
        if (gap > longestGap_) longestGap_ = gap;
        if (period > 0 && gap > kLateGap * period) ++late_;
    }
    last_ = t;
    hasLast_ = true;
}

}  // namespace rv
