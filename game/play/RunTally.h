#pragma once
// How both modes end a run: on every frame of a game over the game-over panel is asked for (it
// reveals itself once) and the new-best marker is put away, and the first frame counts the run
// for the process (the runs and best score of the stats line).
namespace rv {
class GameObject;
}

namespace rovanta {

class RetryCanvas;

class RunTally {
public:
    /// One frame of a game over with `score` points: the first since NewRun counts the run.
    void GameOverFrame(int score, RetryCanvas* canvas, rv::GameObject* newScoreMarker);
    /// A run starts: its game over will be counted.
    void NewRun() { counted_ = false; }

private:
    bool counted_ = false;
};

}  // namespace rovanta
