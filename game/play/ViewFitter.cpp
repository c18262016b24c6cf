#include "game/play/ViewFitter.h"

#include "game/core/Utilities.h"

namespace rovanta {

void ViewFitter::Start() {
    fittedView_ = Utilities::GetScreenSize();
    Fit(fittedView_);
}

void ViewFitter::Update() {
    const rv::Vec2 view = Utilities::GetScreenSize();
    if (view == fittedView_) return;
    fittedView_ = view;
    Fit(view);
}

}  // namespace rovanta
