/*
 * Runs the tweens: keeps their records in a pool, moves them each frame and writes the results to
 * objects or custom setters. Update calls Advance for each running top-level record, which goes
 * through Startup once and then Render; for a sequence, Render leads to MoveSequence and
 * SetChildTime, which render the children in turn. Callbacks may kill or restart the very tween
 * that is running, so the code compares r.version with a saved copy after calling out and stops if
 * it changed. Killed records stay in order_ until Compact recycles them, which waits until depth_
 * is 0.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace rv {

using namespace tweening;

namespace {

// Startup uses this to send absolute rotations the short way round. Shaken rotations are left out
// because they add offsets to a start angle.
bool IsRotation(Prop p) { return p == Prop::Rotation || p == Prop::LocalRotation; }

// Degrees from a to b the short way round, in (-180, 180].
float ShortestDelta(float a, float b) {
    // From 10 to 350 the result is -20, not 340.
    float d = math::WrapDegrees(b - a);
    return d > 180 ? d - 360 : d;
}

// Writes through a custom accessor that has a setter.
template <class T>
void Set(const Accessor<T>* a, T v) {
    if (a && a->set) a->set(v);
}

}  // namespace

// An id is an index into pool_, and ids that Compact has freed are used again before the pool
// grows. A negative duration becomes 0.
uint32_t TweenManager::Create(Kind kind, Prop prop, float duration) {
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = uint32_t(pool_.size());
        pool_.emplace_back();
    }
    Record& r = pool_[id];
    r.Clear();
    r.self = id;
    r.kind = kind;
    r.prop = prop;
    r.phase = Phase::Running;
    r.duration = std::max(0.0f, duration);
    // An even clock lets children run at the times they were placed; Render bends it only when
    // easeSet is true.
    if (kind == Kind::Sequence) r.ease = Ease::Linear;
    order_.push_back(id);
    return id;
}

void TweenManager::Update(float dt, float unscaledDt) {
    {
        // The inner block closes before depth_ is tested below. Compacting while the loop runs
        // would shift order_ under its index and recycle records still in use.
        Busy busy(*this);
        // Tweens made during this update start with the next one.
        const size_t n = order_.size();
        // Tweens on scaled time go first, then those on unscaled time, each group in order of
        // creation.
        for (int pass = 0; pass < 2; ++pass) {
            const bool unscaled = pass == 1;
            for (size_t i = 0; i < n; ++i) {
                const uint32_t id = order_[i];
                Record& r = pool_[id];
                // A child with a parent is skipped because its sequence sets its time; advancing
                // it here too would move it twice.
                if (r.phase == Phase::Running && r.parent == kNone && r.unscaled == unscaled)
                    Advance(id, unscaled ? unscaledDt : dt);
            }
        }
    }
    if (depth_ == 0) Compact();
}

// Closes the gaps in place and keeps the order of the survivors. This is where killed ids return
// to free_, so a record that a callback has just killed keeps its contents until then.
void TweenManager::Compact() {
    size_t w = 0;
    for (uint32_t id : order_) {
        Record& r = pool_[id];
        if (r.phase == Phase::Killed) {
            r.Clear();
            free_.push_back(id);
        } else {
            order_[w++] = id;
        }
    }
    order_.resize(w);
}

void TweenManager::Kill(Record& r, bool callbacks) {
    if (r.phase == Phase::Killed) return;
    // The phase is set before anything else, so a Kill from within onKill returns at once. Raising
    // gen makes links from parents and items stale, and raising version tells a running Advance or
    // Complete to stop.
    r.phase = Phase::Killed;
    ++r.gen;
    ++r.version;
    // Children die with their sequence, but without their own onKill.
    for (Item& it : r.items)
        if (it.child != kNone && pool_[it.child].gen == it.childGen) Kill(pool_[it.child], false);
    if (callbacks && r.onKill) {
        Busy busy(*this);
        r.onKill();
    }
}

// A parent link counts only while the generations match, so a child whose sequence was killed is
// its own root.
Record& TweenManager::Root(Record& r) {
    Record* p = &r;
    while (p->parent != kNone && pool_[p->parent].gen == p->parentGen) p = &pool_[p->parent];
    return *p;
}

// Looks through nested sequences as well: one dead target anywhere below makes the whole sequence
// count as dead.
bool TweenManager::TargetsAlive(const Record& r) {
    if (r.hasTarget && !IsObjectAlive(r.targetId)) return false;
    for (const Item& it : r.items)
        if (it.child != kNone && pool_[it.child].gen == it.childGen && !TargetsAlive(pool_[it.child])) return false;
    return true;
}

void TweenManager::ObjectDestroyed(ObjectId id) {
    for (size_t i = 0; i < order_.size(); ++i) {
        Record& r = pool_[order_[i]];
        // Killing the root ends the whole sequence when the object of just one child goes away.
        // Callbacks are left out, as in Advance.
        if (r.phase != Phase::Killed && r.hasTarget && r.targetId == id) Kill(Root(r), false);
    }
}

int TweenManager::KillTarget(ObjectId id, bool complete) {
    Busy busy(*this);
    int n = 0;
    // The count is taken first, so tweens that callbacks create for the same target are not killed
    // by this call.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t rid = order_[i];
        Record& r = pool_[rid];
        if (r.phase == Phase::Killed || r.parent != kNone || !r.hasTarget || !(r.targetId == id)) continue;
        ++n;
        KillOrComplete(rid, complete);
    }
    return n;
}

// Runs no callbacks, neither onKill nor onComplete.
void TweenManager::KillAll() {
    for (uint32_t id : order_) Kill(pool_[id], false);
    if (depth_ == 0) Compact();
}

// A sequence counts as one, whatever it holds. Paused tweens count, and so do finished ones that
// were kept because autoKill is off.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t id : order_)
        if (pool_[id].phase != Phase::Killed && pool_[id].parent == kNone) ++n;
    return n;
}

void TweenManager::KillOrComplete(uint32_t id, bool complete) {
    Busy busy(*this);
    Record& r = pool_[id];
    if (complete && r.phase == Phase::Running) Complete(id);
    // Complete may already have killed the record through autoKill; the phase test in Kill makes
    // this second call do nothing, so onKill runs once.
    Kill(r, true);
}

void TweenManager::Complete(uint32_t id) {
    Busy busy(*this);
    Record& r = pool_[id];
    if (r.phase != Phase::Running || r.parent != kNone) return;
    // Raising the version stops an Advance further up the call stack, and the copy shows whether a
    // callback below changed this tween in turn.
    const uint32_t ver = ++r.version;
    r.delayLeft = 0;
    if (!r.started) {
        Startup(r);
        if (!Fire(r, r.onStart, ver)) return;
    }
    // Endless loops end with the loop they are in.
    r.loop = r.loops < 0 ? r.loop : std::max(1, r.loops) - 1;
    r.pos = r.duration;
    Render(r, r.loop, r.pos, true);
    if (r.version != ver) return;
    r.phase = Phase::Complete;
    if (!Fire(r, r.onUpdate, ver) || !Fire(r, r.onComplete, ver)) return;
    if (r.autoKill) Kill(r, true);
}

void TweenManager::Restart(uint32_t id) {
    Busy busy(*this);
    Record& r = pool_[id];
    if (r.parent != kNone) {
        RV_LOG_WARN("TWEEN", "a tween inside a sequence restarts with its sequence");
        return;
    }
    const uint32_t ver = ++r.version;
    // Back to the start values first, so that the values taken anew are the first ones.
    if (r.started) {
        r.loop = 0;
        Render(r, 0, 0, false);
        if (r.version != ver) return;
    }
    // Clears started, so the next Advance runs Startup again, takes new start values and fires
    // onStart once more. Doing this before the Render above would lose the need to go back.
    ResetToStart(r);
    r.phase = Phase::Running;
    r.paused = false;
    r.delayLeft = r.delay;
}

// Moves within the current loop: seconds is limited to one duration and r.loop stays as it is. Any
// delay still to run is dropped, and a tween not yet started is started first so that there are
// values to render.
void TweenManager::Goto(uint32_t id, float seconds, bool andPlay) {
    Busy busy(*this);
    Record& r = pool_[id];
    if (r.parent != kNone) return;
    const uint32_t ver = ++r.version;
    r.delayLeft = 0;
    if (!r.started) {
        Startup(r);
        if (!Fire(r, r.onStart, ver)) return;
    }
    r.pos = std::clamp(seconds, 0.0f, r.duration);
    // A finished tween becomes Running again, so it can play on from the new position.
    r.phase = Phase::Running;
    r.paused = !andPlay;
    // Without fire, a sequence skips the functions placed between the old time and the new one.
    Render(r, r.loop, r.pos, false);
}

// Checks that a tween may join the sequence and links it as a child. Returns null, with a warning,
// when it may not; the sequence is unchanged then.
Record* TweenManager::Adopt(Record& s, const Tween& t) {
    if (s.started) {
        RV_LOG_WARN("TWEEN", "a sequence that has started takes nothing more");
        return nullptr;
    }
    Record* c = Find(t);
    if (!c) {
        RV_LOG_WARN("TWEEN", "a killed tween cannot go into a sequence");
        return nullptr;
    }
    if (c == &s || c->parent != kNone) {
        RV_LOG_WARN("TWEEN", "a tween can be in one sequence only, once");
        return nullptr;
    }
    // The sequence needs a finite length, and SetChildTime multiplies duration by loops.
    if (c->loops < 0) {
        RV_LOG_WARN("TWEEN", "endless loops inside a sequence play once");
        c->loops = 1;
    }
    c->parent = s.self;
    c->parentGen = s.gen;
    // Progress made on its own is dropped; the child will read its start values when the sequence
    // reaches it.
    ResetToStart(*c);
    c->phase = Phase::Running;
    c->paused = false;
    return c;
}

void TweenManager::AddItem(Record& s, float at, Record* child, std::function<void()> fn) {
    Item item;
    item.start = std::max(0.0f, at);
    if (child) {
        item.child = child->self;
        item.childGen = child->gen;
    }
    item.fn = std::move(fn);
    s.lastStart = item.start;
    // A child with a Span of 2 placed at 1.5 makes the sequence at least 3.5 long. A lone function
    // reaches only to its start time.
    s.duration = std::max(s.duration, item.start + (child ? Span(*child) : 0.0f));
    // Items stay sorted by start, which MoveSequence relies on to fire functions in time order.
    // Using upper_bound puts a new item after those with the same start, so ties keep the order in
    // which they were added.
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                                [](float v, const Item& it) { return v < it.start; });
    s.items.insert(pos, std::move(item));
}

// Moves all items by the same amount, so their sorting holds.
void TweenManager::Shift(Record& s, float by) {
    for (Item& it : s.items) it.start += by;
    s.duration += by;
    s.lastStart += by;
}

// Returns whether the caller may carry on. False means the callback killed, restarted or moved the
// tween, and the caller must leave the record alone. An empty function still gets the check.
bool TweenManager::Fire(Record& r, const std::function<void()>& fn, uint32_t ver) {
    if (fn) fn();
    return r.version == ver && r.phase != Phase::Killed;
}

void TweenManager::ResetToStart(Record& r) {
    r.started = false;
    r.loop = 0;
    r.pos = 0;
    // -1 lies before any valid time. With 0 instead, MoveSequence would take time 0 as already
    // reached and skip functions placed there.
    r.childT = -1;
    r.seqTime = -1;
    r.delayLeft = r.delay;
    for (Item& it : r.items)
        if (it.child != kNone && pool_[it.child].gen == it.childGen) {
            Record& c = pool_[it.child];
            ResetToStart(c);
            c.phase = Phase::Running;
        }
}

void TweenManager::Advance(uint32_t id, float dt) {
    Record& r = pool_[id];
    if (r.paused) return;
    if (!TargetsAlive(r)) {
        Kill(r, false);  // untouched, and no callback that might reach the dead object
        return;
    }
    if (r.delayLeft > 0) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0) return;
        // Time left over from the delay goes to the tween: with 0.1 of delay left and a step of
        // 0.25, it moves by 0.15.
        dt = -r.delayLeft;
        r.delayLeft = 0;
    }
    const uint32_t ver = r.version;
    if (!r.started) {
        Startup(r);
        if (!Fire(r, r.onStart, ver)) return;
    } else if (dt <= 0 && r.duration > 0) {
        return;  // frozen (time scale 0): nothing moves, so nothing is written over
    }
    r.pos += dt;
    // One long step may cross several loops. With a duration of 1 and pos at 2.5, two loops end
    // here, each with its onStep, and the third is rendered at 0.5.
    for (int guard = 0;; ++guard) {
        if (r.pos < r.duration) {
            Render(r, r.loop, r.pos, true);
            if (r.version == ver) Fire(r, r.onUpdate, ver);
            return;
        }
        // A loops value of 0 counts as 1, and a negative one never ends.
        const bool last = r.loops >= 0 && r.loop + 1 >= std::max(1, r.loops);
        // The end is rendered exactly before the loop is left, so setters see the final value
        // however large the step was.
        Render(r, r.loop, r.duration, true);
        if (r.version != ver) return;
        if (last) {
            r.pos = r.duration;
            r.phase = Phase::Complete;
            if (!Fire(r, r.onUpdate, ver) || !Fire(r, r.onStep, ver) || !Fire(r, r.onComplete, ver)) return;
            if (r.autoKill) Kill(r, true);
            return;
        }
        if (!Fire(r, r.onStep, ver)) return;
        r.pos -= r.duration;
        ++r.loop;
        if (r.kind == Kind::Sequence && r.loopType != LoopType::Yoyo) {
            // A new loop of a sequence starts from everything at its start.
            if (!MoveSequence(r, 0, false)) return;
            // Puts the clock before 0 again, so functions at time 0 fire in the new loop too. The
            // rewind above ran with fire off and called none of them.
            r.seqTime = -1;
        }
        if (r.duration <= 0) {  // an endless loop of nothing: one loop a frame
            r.pos = 0;
            return;
        }
        // Limits the work when a tiny duration meets a large step: past this many loops the rest
        // is cut to less than one duration, and the loops cut away are not counted.
        if (guard > 1000) r.pos = std::fmod(r.pos, r.duration);
    }
}

// Runs when the delay is over, so a tween starts from wherever its property is by then.
void TweenManager::Startup(Record& r) {
    r.started = true;
    if (r.kind == Kind::Sequence || r.prop == Prop::None) return;
    if (r.hasFrom)
        std::copy(r.from, r.from + 4, r.start);
    else
        Read(r, r.start);
    if (r.kind == Kind::Shake) {
        BuildShake(r);
        return;
    }
    // From 5 with a goal of 3, a relative tween changes by 3 and ends at 8; an absolute one
    // changes by -2 and ends at 3.
    for (int i = 0; i < 4; ++i) r.change[i] = r.relative ? r.to[i] : r.to[i] - r.start[i];
    // A relative rotation keeps its full number, so 720 makes two whole turns.
    if (IsRotation(r.prop) && !r.relative) r.change[0] = ShortestDelta(r.start[0], r.to[0]);
}

void TweenManager::Render(Record& r, int loop, float pos, bool fire) {
    // A duration of 0 has no progress to divide, so it renders as finished.
    float p = r.duration > 0 ? math::Clamp01(pos / r.duration) : 1.0f;
    if (r.loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
    switch (r.kind) {
        case Kind::Value: {
            if (r.prop == Prop::None) return;
            const float e = Curve(r, p);
            // Incremental loops go on from where the last one ended: in loop 2 at half way k is
            // 2.5, so a change of 10 has added 25.
            const float k = e + (r.loopType == LoopType::Incremental ? float(loop) : 0.0f);
            float v[4];
            for (int i = 0; i < 4; ++i) v[i] = r.start[i] + r.change[i] * k;
            Write(r, v);
            return;
        }
        case Kind::Shake: {
            const Vec3 o = ShakeOffset(r, p);
            const float v[4] = {r.start[0] + o.x, r.start[1] + o.y, r.start[2] + o.z, 0};
            Write(r, v);
            return;
        }
        case Kind::Sequence: {
            float k = r.easeSet ? Curve(r, p) : p;
            // An ease may overshoot, so the time is held within the sequence.
            MoveSequence(r, std::clamp(k * r.duration, 0.0f, r.duration), fire);
            return;
        }
    }
}

// Takes the sequence from seqTime to T, in either direction. Returns false when a callback changed
// or killed it, and the caller must then stop.
bool TweenManager::MoveSequence(Record& s, float T, bool fire) {
    const uint32_t ver = s.version;
    const float a = s.seqTime;
    if (T == a) return true;
    const bool forward = T > a;
    const size_t n = s.items.size();
    if (fire) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = forward ? k : n - 1 - k;
            if (!s.items[i].fn) continue;
            const float c = s.items[i].start;
            // The time just left is outside the range and the new one inside, so stepping from 1
            // to 2 fires a function at 2 now and not again on the next step. Going back from 2 to
            // 1 fires one at 1 but not one at 2.
            if (forward ? (c <= a || c > T) : (c < T || c >= a)) continue;
            // Children are brought to the function's own time first, so it sees the state that
            // belongs to that moment even when the step is longer.
            if (!MoveChildren(s, c, forward)) return false;
            s.seqTime = c;
            if (!Fire(s, s.items[i].fn, ver)) return false;
        }
    }
    if (!MoveChildren(s, T, forward)) return false;
    s.seqTime = T;
    return true;
}

bool TweenManager::MoveChildren(Record& s, float T, bool forward) {
    const uint32_t ver = s.version;
    const size_t n = s.items.size();
    for (size_t k = 0; k < n; ++k) {
        // Backward runs go through the items in reverse, so where two children share a property
        // the earlier one writes last.
        const Item& it = s.items[forward ? k : n - 1 - k];
        if (it.child == kNone || pool_[it.child].gen != it.childGen) continue;
        SetChildTime(pool_[it.child], T - it.start);
        if (s.version != ver || s.phase == Phase::Killed) return false;
    }
    return true;
}

// Places a child at a time counted from its item's start, its delay included. The position is
// worked out afresh rather than added up, so the sequence can move both ways.
void TweenManager::SetChildTime(Record& c, float local) {
    const int loops = std::max(1, c.loops);
    const float body = c.duration * float(loops);
    float t = local - c.delay;
    if (t < 0) {
        // Before it: a tween that has run goes back to its start.
        if (c.started && c.childT != 0) {
            c.childT = 0;
            c.loop = 0;
            c.pos = 0;
            c.phase = Phase::Running;
            Render(c, 0, 0, true);
        }
        return;
    }
    // Held at the end, a finished child gets the same t on later steps and returns below without
    // writing. Otherwise it would overwrite a later child that moves the same property.
    t = std::min(t, body);
    const uint32_t ver = c.version;
    if (!c.started) {
        Startup(c);
        if (!Fire(c, c.onStart, ver)) return;
    } else if (t == c.childT) {
        return;
    }
    // With a duration of 1 and 3 loops, t at 2.5 is loop 2, pos 0.5. At t 3 the limit keeps loop 2
    // with pos 1 instead of opening a fourth loop.
    const int loop = c.duration > 0 ? std::min(int(t / c.duration), loops - 1) : loops - 1;
    c.childT = t;
    c.loop = loop;
    c.pos = t - float(loop) * c.duration;
    Render(c, c.loop, c.pos, true);
    if (!Fire(c, c.onUpdate, ver)) return;
    if (t >= body) {
        // The end callbacks fire on arrival only; moving back before the end sets Running and lets
        // them fire again.
        if (c.phase != Phase::Complete) {
            c.phase = Phase::Complete;
            if (!Fire(c, c.onStep, ver)) return;
            Fire(c, c.onComplete, ver);
        }
    } else {
        c.phase = Phase::Running;
    }
}

void TweenManager::BuildShake(Record& r) {
    r.points.clear();
    // At least 2 points, one swing and the rest position, which also keeps n - 1 from being 0 in
    // the divisions below.
    const int n = std::max(2, int(std::lround(float(r.vibrato) * r.duration)));
    if (r.prop == Prop::PunchScale) {
        // Out along the punch, back past the start by `elasticity`, dying down to rest.
        for (int i = 0; i < n - 1; ++i) {
            const float fade = 1 - float(i) / float(n - 1);
            // With 5 points and an elasticity of 0.5, the swings are 1, -0.375, 0.5 and -0.125
            // times the punch.
            const float side = (i % 2 == 0) ? 1.0f : -r.elasticity;
            r.points.push_back(r.strength * (fade * side));
        }
    } else {
        // Each shake turns roughly back on the last one, `randomness` degrees either way.
        float angle = random::Range(0.0f, 360.0f);
        for (int i = 0; i < n - 1; ++i) {
            if (i > 0) angle += 180 + random::Range(-r.randomness, r.randomness);
            const float fade = r.fadeOut ? 1 - float(i) / float(n - 1) : 1.0f;
            const float c = std::cos(angle * kDeg2Rad), s = std::sin(angle * kDeg2Rad);
            // Without z strength no depth is added, so a flat shake stays in its plane.
            const float z = r.strength.z != 0 ? random::Range(-1.0f, 1.0f) * r.strength.z : 0.0f;
            r.points.push_back(Vec3{c * r.strength.x, s * r.strength.y, z} * fade);
        }
    }
    // The zero offset at the end brings the property back to its start value.
    r.points.push_back(Vec3{});
}

Vec3 TweenManager::ShakeOffset(const Record& r, float p) const {
    const int n = int(r.points.size());
    if (n == 0) return {};
    // Each point takes an equal share of the time and the ease works within each share. With 5
    // points and p at 0.5, f is 2.5, so the result lies between points[1] and points[2]. At p 1
    // the limit on seg selects the last point.
    const float f = p * float(n);
    const int seg = std::min(int(f), n - 1);
    const Vec3 a = seg == 0 ? Vec3{} : r.points[size_t(seg - 1)];
    const Vec3 b = r.points[size_t(seg)];
    return math::Lerp(a, b, Curve(r, f - float(seg)));
}

void TweenManager::Read(Record& r, float* out) {
    // Relies on the custom values standing together in Prop. They need no object, while the others
    // leave out untouched when theirs is gone.
    const bool custom = r.prop >= Prop::CustomFloat && r.prop <= Prop::CustomColor;
    if (!custom && (!r.obj || !IsObjectAlive(r.targetId))) return;
    switch (r.prop) {
        case Prop::None: return;
        case Prop::CustomFloat: {
            const Accessor<float>* a = r.Custom<float>();
            out[0] = a && a->get ? a->get() : 0.0f;
            return;
        }
        case Prop::CustomVec2: {
            const Accessor<Vec2>* a = r.Custom<Vec2>();
            const Vec2 v = a && a->get ? a->get() : Vec2{};
            out[0] = v.x, out[1] = v.y;
            return;
        }
        case Prop::CustomVec3: {
            const Accessor<Vec3>* a = r.Custom<Vec3>();
            const Vec3 v = a && a->get ? a->get() : Vec3{};
            out[0] = v.x, out[1] = v.y, out[2] = v.z;
            return;
        }
        case Prop::CustomColor: {
            const Accessor<Color>* a = r.Custom<Color>();
            const Color c = a && a->get ? a->get() : Color{};
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
            return;
        }
        default: break;
    }
    const Transform& tr = r.obj->transform();
    Vec3 v{};
    switch (r.prop) {
        case Prop::Position:
        case Prop::PositionX:
        case Prop::PositionY: v = tr.position(); break;
        case Prop::LocalPosition:
        case Prop::LocalX:
        case Prop::LocalY:
        case Prop::ShakeLocalPosition: v = tr.localPosition(); break;
        case Prop::Scale:
        case Prop::ScaleXY:
        case Prop::PunchScale: v = tr.localScale(); break;
        case Prop::Rotation: v.x = tr.rotation(); break;
        case Prop::LocalRotation:
        case Prop::ShakeLocalRotation: v.x = tr.localRotation(); break;
        default: break;
    }
    if (r.prop == Prop::PositionY || r.prop == Prop::LocalY) v.x = v.y;
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

void TweenManager::Write(Record& r, const float* v) {
    // Checked before every write: a destroyed target is never touched.
    if (r.hasTarget && !IsObjectAlive(r.targetId)) return;
    const bool sn = r.snapping;
    switch (r.prop) {
        case Prop::None: return;
        case Prop::CustomFloat: Set(r.Custom<float>(), v[0]); return;
        case Prop::CustomVec2: Set(r.Custom<Vec2>(), Vec2{v[0], v[1]}); return;
        case Prop::CustomVec3: Set(r.Custom<Vec3>(), Vec3{v[0], v[1], v[2]}); return;
        case Prop::CustomColor: Set(r.Custom<Color>(), Color{v[0], v[1], v[2], v[3]}); return;
        default: break;
    }
    // Custom properties have returned by now; what remains writes to a transform and needs the
    // object.
    if (!r.obj || !r.hasTarget) return;
    Transform& tr = r.obj->transform();
    switch (r.prop) {
        case Prop::Position: tr.SetPosition({Snap(v[0], sn), Snap(v[1], sn), Snap(v[2], sn)}); return;
        case Prop::PositionX: {
            // The position is read afresh and one axis replaced, so separate X and Y tweens can
            // run on the same object together.
            Vec3 p = tr.position();
            p.x = Snap(v[0], sn);
            tr.SetPosition(p);
            return;
        }
        case Prop::PositionY: {
            Vec3 p = tr.position();
            p.y = Snap(v[0], sn);
            tr.SetPosition(p);
            return;
        }
        case Prop::LocalPosition:
        case Prop::ShakeLocalPosition: tr.SetLocalPosition({Snap(v[0], sn), Snap(v[1], sn), Snap(v[2], sn)}); return;
        case Prop::LocalX: {
            Vec3 p = tr.localPosition();
            p.x = Snap(v[0], sn);
            tr.SetLocalPosition(p);
            return;
        }
        case Prop::LocalY: {
            Vec3 p = tr.localPosition();
            p.y = Snap(v[0], sn);
            tr.SetLocalPosition(p);
            return;
        }
        case Prop::Scale:
        case Prop::PunchScale: tr.SetLocalScale({v[0], v[1], v[2]}); return;
        case Prop::ScaleXY: tr.SetLocalScale({v[0], v[1], tr.localScale().z}); return;
        case Prop::Rotation: tr.SetRotation(v[0]); return;
        case Prop::LocalRotation:
        case Prop::ShakeLocalRotation: tr.SetLocalRotation(v[0]); return;
        default: return;
    }
}

}  // namespace rv
