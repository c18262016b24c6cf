#pragma once
// The process-wide manager of tweens (internal to the tween module; the game uses Tween.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

namespace rv {

// The process-wide pool of tween records and the frame update over them.
//
// Records live in a deque (references stay valid while callbacks create more) and are updated in
// creation order, so of two tweens on one property the later one writes last. A killed record keeps
// its slot until the end of the next update, so a callback that kills its own tween never destroys
// the function that is running; the slot is then cleared and reused under a new generation.
class TweenManager {
public:
    using Record = tweening::Record;
    using Item = tweening::Item;
    using Kind = tweening::Kind;
    using Prop = tweening::Prop;
    using Phase = tweening::Phase;

    static TweenManager& Get() {
        static TweenManager m;
        return m;
    }

    // Counts the calls in progress that may run callbacks; slots are only recycled at depth 0.
    struct Busy {
        explicit Busy(TweenManager& m) : m(m) { ++m.depth_; }
        ~Busy() { --m.depth_; }
        TweenManager& m;
    };
    static Tween Handle(uint32_t id) { return Tween(id, Get().pool_[id].gen); }
    static Sequence SequenceHandle(uint32_t id) { return Sequence(id, Get().pool_[id].gen); }
    static uint32_t IdOf(const Tween& t) { return t.id_; }
    static uint32_t GenOf(const Tween& t) { return t.gen_; }

    Record* Find(uint32_t id, uint32_t gen) {
        if (id >= pool_.size()) return nullptr;
        Record& r = pool_[id];
        return r.gen == gen && r.phase != Phase::Killed ? &r : nullptr;
    }
    Record* Find(const Tween& t) { return Find(t.id_, t.gen_); }
    Record& At(uint32_t id) { return pool_[id]; }

    uint32_t Create(Kind kind, Prop prop, float duration);

    // --- Frame update ------------------------------------------------------------------------

    void Update(float dt, float unscaledDt);

    // Clears killed records out of the update order and frees their slots.
    void Compact();

    // --- Killing -----------------------------------------------------------------------------

    // Stops a tween where it stands (and the tweens of a sequence with it). OnKill runs when asked.
    void Kill(Record& r, bool callbacks);

    // The outermost sequence holding r, or r itself.
    Record& Root(Record& r);
    bool TargetsAlive(const Record& r);
    void ObjectDestroyed(ObjectId id);
    int KillTarget(ObjectId id, bool complete);
    void KillAll();
    int ActiveCount() const;

    // --- Control from handles ---------------------------------------------------------------

    void KillOrComplete(uint32_t id, bool complete);
    void Complete(uint32_t id);
    void Restart(uint32_t id);
    void Goto(uint32_t id, float seconds, bool andPlay);

    // --- Sequences ---------------------------------------------------------------------------

    // Seconds a tween takes inside a sequence: its delay and all its loops.
    static float Span(const Record& c) { return c.delay + c.duration * float(std::max(1, c.loops)); }

    // Checks that `t` can go into sequence `s`; a tween that already ran is taken back to its start.
    Record* Adopt(Record& s, const Tween& t);
    void AddItem(Record& s, float at, Record* child, std::function<void()> fn);
    void Shift(Record& s, float by);

private:
    // Runs a callback; false when it killed, restarted or moved the tween (the caller stops).
    bool Fire(Record& r, const std::function<void()>& fn, uint32_t ver);
    void ResetToStart(Record& r);

    // Steps a top-level tween by dt seconds of its clock.
    void Advance(uint32_t id, float dt);

    // Takes the start values (when the tween first runs, after its delay).
    void Startup(Record& r);
    float Curve(const Record& r, float t) const { return r.curve ? r.curve(t) : EaseValue(r.ease, t); }

    // Puts the tween at `pos` seconds into loop `loop`.
    void Render(Record& r, int loop, float pos, bool fire);

    // Moves a sequence's timeline to T seconds: its tweens follow and, with `fire`, the callbacks
    // passed on the way run, each with the tweens placed at its time. False when a callback or
    // setter killed or restarted the sequence.
    bool MoveSequence(Record& s, float T, bool fire);
    bool MoveChildren(Record& s, float T, bool forward);

    // Places a tween of a sequence at `local` seconds from where the sequence starts it.
    void SetChildTime(Record& c, float local);

    // --- Shakes ------------------------------------------------------------------------------

    void BuildShake(Record& r);
    Vec3 ShakeOffset(const Record& r, float p) const;

    // --- Property access ---------------------------------------------------------------------

    static float Snap(float v, bool on) { return on ? std::round(v) : v; }

    void Read(Record& r, float* out);
    void Write(Record& r, const float* v);
    std::deque<Record> pool_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // every record not yet freed, in creation order
    int depth_ = 0;
};

namespace tweening {
/// The one manager behind every handle.
inline TweenManager& Manager() { return TweenManager::Get(); }
}  // namespace tweening

}  // namespace rv
