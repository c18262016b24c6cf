/*
 * Flies a modelled hopper over the pieces ahead to find a first press that carries it to the
 * horizon. PressPlan picks candidate frames for that press; one that survives its own frame is
 * handed to Search, which branches over the presses after it, and the verdict lands in rows_,
 * which Best and choice read. Both Continue loops keep their progress in members so they can
 * resume, and check flights only between flights, so it can end below zero.
 */
#include "game/drive/DrivePlan.h"

#include <bit>

namespace rovanta::driveplan {

bool Useful(const Flight& f, bool up) {
    if (f.diveDrop) return false;
    if (!up) return !(f.diving && f.type == JumpingTypeNone);
    if (f.type == JumpingTypeNone) return true;
    // Control takes kDt off predicted before testing it, so the same step is taken here: with
    // predicted at 0.01, 0.01 - 1/60 is below zero and a press up already counts as a double jump,
    // if the hopper is high enough.
    return f.type == JumpingTypeJump && f.predicted - kDt <= 0 && std::fabs(f.y - f.road) >= kDoubleJumpMinDistance;
}

bool Fly(Moment& m, const CourseAhead& w, bool up, bool down, bool* hitWater) {
    m.f.Control(up, down);
    m.f.Advance();
    const int k = m.frame++;
    const float shift = w.speed * kDt * float(k + 1);
    const bool shielded = w.defenceLeft > kDt * float(k + 1) + 0.2f;
    const uint64_t beside = w.Beside(k);
    // The loop below visits only the pieces beside the hopper, so the touching bits of the others
    // have to be cleared here.
    m.touching &= beside;
    for (uint64_t left = beside; left != 0; left &= left - 1) {
        const size_t i = size_t(std::countr_zero(left));
        const uint64_t bit = uint64_t(1) << i;
        const bool now = w.Overlaps(i, shift, m.f.y);
        if (now && !(m.touching & bit)) {
            if (hitWater) *hitWater = w.pieces[i].water;
            if (w.pieces[i].water) {
                if (!m.f.diving && !m.f.rising && !shielded) return false;
                m.f.diveLeft = kDiveSeconds;
            } else if (!shielded) {
                return false;
            }
        }
        m.touching = now ? m.touching | bit : m.touching & ~bit;
    }
    return true;
}

bool Coast(Moment m, const CourseAhead& w, int horizon, std::vector<Moment>& path, bool* hitWater) {
    path.clear();
    while (m.frame < horizon) {
        // Stored before Fly, so path[n] is the moment before frame start + n and the last entry
        // belongs to the crash frame.
        path.push_back(m);
        if (!Fly(m, w, false, false, hitWater)) return false;
    }
    return true;
}

bool WorthTrying(const Flight& f, bool up, bool hitWater) {
    return Useful(f, up) && (up || hitWater || f.type != JumpingTypeNone);
}

bool Search::Continue(long& flights) {
    while (size_ > 0) {
        if (flights <= 0) return false;
        const size_t depth = size_ - 1;
        Branch& b = stack_[depth];
        std::vector<Moment>& path = paths_[std::min(depth, kMaxDepth - 1)];
        // A branch is coasted once; later passes reuse its path, which stays intact because deeper
        // branches write to their own.
        if (!b.entered) {
            b.entered = true;
            if (steps_ > kStepBudget || depth >= kMaxDepth) {
                Close(false);
                continue;
            }
            const bool through = Coast(b.start, w_, horizon_, path, &b.hitWater);
            steps_ += long(path.size());
            flights -= long(path.size());
            if (through || b.presses <= 0) {
                Close(through);
                continue;
            }
            b.key = Key(b.start, b.earliest);
            // A moment that failed with 3 presses also fails with 2, but with 4 it has to be
            // searched again.
            if (auto it = dead_.find(b.key); it != dead_.end() && it->second >= b.presses) {
                Close(false);
                continue;
            }
            // A press after the frame of the crash comes too late; one long before it is not needed.
            const int crash = b.start.frame + int(path.size()) - 1;
            // With a start at 0, earliest 10 and a crash at 100, first is 34 and the frames tried
            // are 100, 97 and so on down to 34.
            b.first = std::max({b.earliest, b.start.frame, crash - kActWithinFrames});
            b.next = crash;
        }
        // The next press from this branch that leaves the hopper flying opens a branch above it.
        bool opened = false;
        while (!opened && b.next >= b.first) {
            const int j = b.next;
            const bool up = b.nextUp;
            b.nextUp = !up;
            // Each frame is tried up, then down, so the frame moves on only after the down press.
            if (!up) b.next -= kGrid;
            Moment m = path[size_t(j - b.start.frame)];
            if (!WorthTrying(m.f, up, b.hitWater)) continue;
            ++steps_;
            --flights;
            if (Fly(m, w_, up, !up)) {
                Push(m, j + minGap_, b.presses - 1);
                opened = true;
            }
        }
        if (opened) continue;
        // Past the budget a failure may only mean that branches were cut short, so it is not
        // remembered.
        if (steps_ <= kStepBudget) dead_[b.key] = std::max(dead_[b.key], b.presses);
        Close(false);
    }
    return true;
}

void PressPlan::Try(int j) {
    if (tried_[size_t(j)]) return;
    // Marked before the tests, so a useless or crashing press is not flown again as a neighbour.
    tried_[size_t(j)] = 1;
    Moment m = path_[size_t(j)];
    const bool up = action_ == DriveAutopilot::kUp;
    if (!WorthTrying(m.f, up, hitWater_) || !Fly(m, w_, up, !up)) return;
    search_.Begin(m, j + minGap_, presses_ - 1);
    open_ = true;
    openFrame_ = j;
    openMoment_ = m;
}

void PressPlan::Settle(long& flights) {
    open_ = false;
    const int j = openFrame_;
    rows_[size_t(Row())][size_t(j)] = search_.through();
    if (!search_.through() && presses_ == 1) {
        // The press that keeps the hopper going longest, should nothing get through.
        Coast(openMoment_, w_, kHorizonFrames, after_);
        flights -= long(after_.size());
        // The coast starts at frame j + 1, so j plus its length is the crash frame: a press at 40
        // followed by 25 flown frames reaches 65.
        if (int(after_.size()) + j > longest_.reach) longest_ = {action_, j, 0, int(after_.size()) + j};
    }
}

void PressPlan::EndRow() {
    if (action_ == DriveAutopilot::kUp) {
        action_ = DriveAutopilot::kDown;
        StartRow();
        return;
    }
    action_ = DriveAutopilot::kUp;
    // Asked only once both rows of this count are finished, so up and down compete on room before
    // another press is allowed.
    if (Best(first_).action != DriveAutopilot::kNone || ++presses_ > kMaxPresses)
        stage_ = kMade;
    else
        StartRow();
}

PressPlan::Choice PressPlan::Best(int first) const {
    Choice best{DriveAutopilot::kNone, 0, -1, -1};
    for (DriveAutopilot::Action a : {DriveAutopilot::kUp, DriveAutopilot::kDown}) {
        const std::vector<char>& through = rows_[a == DriveAutopilot::kUp ? 0 : 1];
        if (through.empty()) continue;
        for (int j = std::max(first, 0); j <= crash_; ++j) {
            if (!through[size_t(j)]) continue;
            int lo = j, hi = j;
            while (lo > first && through[size_t(lo - 1)]) --lo;
            while (hi < crash_ && through[size_t(hi + 1)]) ++hi;
            // A run that reaches the first frame could have begun earlier: its room is what is left.
            const int room = lo == first ? hi - j : std::min(j - lo, hi - j);
            // For a run from 20 to 30 with first at 10, frame 25 wins with room 5; with first at
            // 20, frame 20 wins with room 10. Starting from -1 lets a lone frame with room 0 win,
            // and the strict comparison keeps the earlier find on a tie.
            if (room > best.room) best = {a, j, room, 0};
        }
    }
    return best;
}

PressPlan::Choice PressPlan::choice(int soonest) const {
    // A press whose frame went by while the plan was made is no choice any more: the best of those
    // left, with the room they have now.
    if (const Choice best = Best(first_); best.action != DriveAutopilot::kNone && best.frame >= soonest) return best;
    // If the run 20 to 30 is cut by soonest 27, frame 27 is chosen with room 3.
    if (const Choice best = Best(std::max(first_, soonest)); best.action != DriveAutopilot::kNone) return best;
    if (longest_.action != DriveAutopilot::kNone && longest_.frame >= soonest) return longest_;
    return {DriveAutopilot::kNone, 0, -1, -1};
}

bool PressPlan::Continue(long& flights) {
    while (stage_ != kMade || open_) {
        if (open_) {
            if (!search_.Continue(flights)) return false;
            Settle(flights);
            continue;
        }
        if (flights <= 0) return false;
        if (stage_ == kSpaced) {
            if (next_ >= first_) {
                next_ -= kFirstPressGrid;
                Try(next_ + kFirstPressGrid);
                continue;
            }
            stage_ = kNeighbours;
            next_ = first_;
        } else if (around_ >= 0) {
            // The neighbours of a frame that gets through, a few frames either side.
            if (around_ <= aroundEnd_) {
                Try(around_++);
                continue;
            }
            around_ = -1;
            ++next_;
        } else if (next_ > crash_) {
            EndRow();
        } else if (rows_[size_t(Row())][size_t(next_)] && tried_[size_t(next_)] == 1) {
            // Fills the gaps of the spaced pass: a success at 41 tries 39 to 43, within first_ and
            // crash_. Neighbours ahead that get through are widened in turn when next_ reaches
            // them.
            around_ = std::max(first_, next_ - kFirstPressGrid + 1);
            aroundEnd_ = std::min(crash_, next_ + kFirstPressGrid - 1);
        } else {
            ++next_;
        }
    }
    return true;
}

}  // namespace rovanta::driveplan
