#pragma once
// How steadily frames follow each other since a fresh start: how many began, over how long, and how
// many came late. A frame is late when it began more than one and a half periods after the frame
// before it: on a display refreshing at the frame rate, the player saw a refresh with no new frame.
// A few numbers, whatever the length of the run.
//
//   FramePacing p;
//   p.Restart(now);               // seconds on any steady clock
//   p.FrameBegan(t, 1.0 / 60);    // at each frame's start, with the period aimed at
//   p.Frames(); p.Seconds(now); p.Late();
namespace rv {

class FramePacing {
public:
    /// A gap of more than this many periods between two frames' starts makes the later one late.
    static constexpr double kLateGap = 1.5;

    /// Forgets the frames so far; the figures count from `now` (seconds). The frame before stays the
    /// one the next frame is measured from.
    void Restart(double now);
    /// A frame began at `t` (seconds); `period` is the time a frame is meant to take (0 or less: no
    /// frame rate is aimed at, so none is late).
    void FrameBegan(double t, double period);
    /// Frames begun since the restart.
    long Frames() const { return frames_; }
    /// Seconds from the restart to `now`.
    double Seconds(double now) const { return now > since_ ? now - since_ : 0; }
    /// Frames begun late since the restart.
    long Late() const { return late_; }
    /// The longest gap between two frames' starts since the restart, in seconds (0 before two frames).
    double LongestGap() const { return longestGap_; }

private:
    double since_ = 0, last_ = 0, longestGap_ = 0;
    bool hasLast_ = false;
    long frames_ = 0, late_ = 0;
};

}  // namespace rv
