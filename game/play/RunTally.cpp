/*
 * Handles one frame of a game over: the run is counted and the best score raised on the first call
 * only, while the panel and marker calls repeat.
 */
#include "game/play/RunTally.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/Utilities.h"
#include "game/play/RetryCanvas.h"

namespace rovanta {

void RunTally::GameOverFrame(int score, RetryCanvas* canvas, rv::GameObject* newScoreMarker) {
    if (!counted_) {
        counted_ = true;
        CourseState& course = Utilities::state.course;
        ++course.runsEnded;
        course.bestScoreOfProcess = std::max(course.bestScoreOfProcess, score);
    }
    // May repeat on every frame, as ShowRetryPanel ignores calls while its panel is up.
    if (canvas) canvas->ShowRetryPanel();
    if (newScoreMarker) newScoreMarker->SetActive(false);
}

}  // namespace rovanta
