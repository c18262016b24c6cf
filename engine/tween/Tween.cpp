#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace rv {

// --- Easing --------------------------------------------------------------------------------------

namespace {
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are exact, so a finished tween lands exactly on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - u * u * u * u;
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * (t - 1) * (t - 1) * (t - 1) + c1 * (t - 1) * (t - 1);
        case Ease::InOutBack: {
            const float a = 2 * t, b = 2 * t - 2;
            return t < 0.5f ? (a * a * ((c2 + 1) * a - c2)) / 2 : (b * b * ((c2 + 1) * b + c2) + 2) / 2;
        }
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

// --- Records -------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kNone = UINT32_MAX;

enum class Kind : uint8_t { Value, Shake, Sequence };

// What a tween writes. Object properties go straight to the transform, with no function objects.
enum class Prop : uint8_t {
    None,  // a wait
    CustomFloat, CustomVec2, CustomVec3, CustomColor,
    Position, PositionX, PositionY,
    LocalPosition, LocalX, LocalY,
    Scale, ScaleXY,
    Rotation, LocalRotation,
    ShakeLocalPosition, ShakeLocalRotation, PunchScale,
};

enum class Phase : uint8_t { Running, Complete, Killed };

bool IsRotation(Prop p) { return p == Prop::Rotation || p == Prop::LocalRotation; }

// Degrees from a to b the short way round, in (-180, 180].
float ShortestDelta(float a, float b) {
    float d = math::WrapDegrees(b - a);
    return d > 180 ? d - 360 : d;
}

// One entry of a sequence's timeline: a tween (child) or a callback, starting at `start` seconds.
struct Item {
    float start = 0;
    uint32_t child = kNone, childGen = 0;
    std::function<void()> fn;
};

struct Record {
    uint32_t self = kNone;  // its own index in the pool
    uint32_t gen = 1;      // moves on when the record is killed, so old handles read inactive
    uint32_t version = 0;  // moves on when the record is killed, restarted or moved from outside
    Phase phase = Phase::Killed;
    Kind kind = Kind::Value;
    Prop prop = Prop::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool started = false;  // start values taken
    bool paused = false;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool snapping = false;
    bool hasFrom = false;
    bool easeSet = false;
    bool fadeOut = true;
    bool hasTarget = false;
    int loops = 1;
    int loop = 0;  // current loop
    float delay = 0, delayLeft = 0;
    float duration = 0;  // one loop
    float pos = 0;       // seconds into the current loop
    float childT = -1;   // inside a sequence: seconds into its loops (delay excluded), -1 before it ran
    float seqTime = -1;  // a sequence: where its timeline stands, -1 before its start
    ObjectId targetId{};
    GameObject* obj = nullptr;  // the object of a transform property; used only while targetId is alive
    uint32_t parent = kNone, parentGen = 0;
    float from[4]{}, to[4]{}, start[4]{}, change[4]{};

    // Shakes and punches: the offsets they pass through, the last one zero.
    Vec3 strength{};
    int vibrato = 10;
    float randomness = 90;
    float elasticity = 1;
    std::vector<Vec3> points;

    // Sequences.
    std::vector<Item> items;  // sorted by start
    float lastStart = 0;      // where the last added item starts (Join puts its tween there)

    std::function<float()> getF;
    std::function<void(float)> setF;
    std::function<Vec2()> getV2;
    std::function<void(Vec2)> setV2;
    std::function<Vec3()> getV3;
    std::function<void(Vec3)> setV3;
    std::function<Color()> getC;
    std::function<void(Color)> setC;
    std::function<float(float)> curve;
    std::function<void()> onStart, onUpdate, onStep, onComplete, onKill;

    // Back to a fresh tween; vectors keep their memory so a reused record allocates nothing.
    void Clear() {
        phase = Phase::Killed;
        kind = Kind::Value;
        prop = Prop::None;
        ease = Ease::OutQuad;
        loopType = LoopType::Restart;
        started = paused = unscaled = relative = snapping = hasFrom = easeSet = hasTarget = false;
        autoKill = fadeOut = true;
        loops = 1;
        loop = 0;
        delay = delayLeft = duration = pos = 0;
        childT = seqTime = -1;
        targetId = {};
        obj = nullptr;
        parent = kNone;
        parentGen = 0;
        for (int i = 0; i < 4; ++i) from[i] = to[i] = start[i] = change[i] = 0;
        strength = {};
        vibrato = 10;
        randomness = 90;
        elasticity = 1;
        points.clear();
        items.clear();
        lastStart = 0;
        getF = nullptr;
        setF = nullptr;
        getV2 = nullptr;
        setV2 = nullptr;
        getV3 = nullptr;
        setV3 = nullptr;
        getC = nullptr;
        setC = nullptr;
        curve = nullptr;
        onStart = onUpdate = onStep = onComplete = onKill = nullptr;
    }
};

}  // namespace

// The process-wide pool of tween records and the frame update over them.
//
// Records live in a deque (references stay valid while callbacks create more) and are updated in
// creation order, so of two tweens on one property the later one writes last. A killed record keeps
// its slot until the end of the next update, so a callback that kills its own tween never destroys
// the function that is running; the slot is then cleared and reused under a new generation.
class TweenManager {
public:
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

    uint32_t Create(Kind kind, Prop prop, float duration) {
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
        if (kind == Kind::Sequence) r.ease = Ease::Linear;
        order_.push_back(id);
        return id;
    }

    // --- Frame update ------------------------------------------------------------------------

    void Update(float dt, float unscaledDt) {
        {
            Busy busy(*this);
            // Tweens made during this update start with the next one.
            const size_t n = order_.size();
            for (int pass = 0; pass < 2; ++pass) {
                const bool unscaled = pass == 1;
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t id = order_[i];
                    Record& r = pool_[id];
                    if (r.phase == Phase::Running && r.parent == kNone && r.unscaled == unscaled)
                        Advance(id, unscaled ? unscaledDt : dt);
                }
            }
        }
        if (depth_ == 0) Compact();
    }

    // Clears killed records out of the update order and frees their slots.
    void Compact() {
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

    // --- Killing -----------------------------------------------------------------------------

    // Stops a tween where it stands (and the tweens of a sequence with it). OnKill runs when asked.
    void Kill(Record& r, bool callbacks) {
        if (r.phase == Phase::Killed) return;
        r.phase = Phase::Killed;
        ++r.gen;
        ++r.version;
        for (Item& it : r.items)
            if (it.child != kNone && pool_[it.child].gen == it.childGen) Kill(pool_[it.child], false);
        if (callbacks && r.onKill) {
            Busy busy(*this);
            r.onKill();
        }
    }

    // The outermost sequence holding r, or r itself.
    Record& Root(Record& r) {
        Record* p = &r;
        while (p->parent != kNone && pool_[p->parent].gen == p->parentGen) p = &pool_[p->parent];
        return *p;
    }

    bool TargetsAlive(const Record& r) {
        if (r.hasTarget && !IsObjectAlive(r.targetId)) return false;
        for (const Item& it : r.items)
            if (it.child != kNone && pool_[it.child].gen == it.childGen && !TargetsAlive(pool_[it.child])) return false;
        return true;
    }

    void ObjectDestroyed(ObjectId id) {
        for (size_t i = 0; i < order_.size(); ++i) {
            Record& r = pool_[order_[i]];
            if (r.phase != Phase::Killed && r.hasTarget && r.targetId == id) Kill(Root(r), false);
        }
    }

    int KillTarget(ObjectId id, bool complete) {
        Busy busy(*this);
        int n = 0;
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

    void KillAll() {
        for (uint32_t id : order_) Kill(pool_[id], false);
        if (depth_ == 0) Compact();
    }

    int ActiveCount() const {
        int n = 0;
        for (uint32_t id : order_)
            if (pool_[id].phase != Phase::Killed && pool_[id].parent == kNone) ++n;
        return n;
    }

    // --- Control from handles ---------------------------------------------------------------

    void KillOrComplete(uint32_t id, bool complete) {
        Busy busy(*this);
        Record& r = pool_[id];
        if (complete && r.phase == Phase::Running) Complete(id);
        Kill(r, true);
    }

    void Complete(uint32_t id) {
        Busy busy(*this);
        Record& r = pool_[id];
        if (r.phase != Phase::Running || r.parent != kNone) return;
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

    void Restart(uint32_t id) {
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
        ResetToStart(r);
        r.phase = Phase::Running;
        r.paused = false;
        r.delayLeft = r.delay;
    }

    void Goto(uint32_t id, float seconds, bool andPlay) {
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
        r.phase = Phase::Running;
        r.paused = !andPlay;
        Render(r, r.loop, r.pos, false);
    }

    // --- Sequences ---------------------------------------------------------------------------

    // Seconds a tween takes inside a sequence: its delay and all its loops.
    static float Span(const Record& c) { return c.delay + c.duration * float(std::max(1, c.loops)); }

    // Checks that `t` can go into sequence `s`; a tween that already ran is taken back to its start.
    Record* Adopt(Record& s, const Tween& t) {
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
        if (c->loops < 0) {
            RV_LOG_WARN("TWEEN", "endless loops inside a sequence play once");
            c->loops = 1;
        }
        c->parent = s.self;
        c->parentGen = s.gen;
        ResetToStart(*c);
        c->phase = Phase::Running;
        c->paused = false;
        return c;
    }

    void AddItem(Record& s, float at, Record* child, std::function<void()> fn) {
        Item item;
        item.start = std::max(0.0f, at);
        if (child) {
            item.child = child->self;
            item.childGen = child->gen;
        }
        item.fn = std::move(fn);
        s.lastStart = item.start;
        s.duration = std::max(s.duration, item.start + (child ? Span(*child) : 0.0f));
        auto pos = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                                    [](float v, const Item& it) { return v < it.start; });
        s.items.insert(pos, std::move(item));
    }

    void Shift(Record& s, float by) {
        for (Item& it : s.items) it.start += by;
        s.duration += by;
        s.lastStart += by;
    }

private:
    // Runs a callback; false when it killed, restarted or moved the tween (the caller stops).
    bool Fire(Record& r, const std::function<void()>& fn, uint32_t ver) {
        if (fn) fn();
        return r.version == ver && r.phase != Phase::Killed;
    }

    void ResetToStart(Record& r) {
        r.started = false;
        r.loop = 0;
        r.pos = 0;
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

    // Steps a top-level tween by dt seconds of its clock.
    void Advance(uint32_t id, float dt) {
        Record& r = pool_[id];
        if (r.paused) return;
        if (!TargetsAlive(r)) {
            Kill(r, false);  // untouched, and no callback that might reach the dead object
            return;
        }
        if (r.delayLeft > 0) {
            r.delayLeft -= dt;
            if (r.delayLeft > 0) return;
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
        for (int guard = 0;; ++guard) {
            if (r.pos < r.duration) {
                Render(r, r.loop, r.pos, true);
                if (r.version == ver) Fire(r, r.onUpdate, ver);
                return;
            }
            const bool last = r.loops >= 0 && r.loop + 1 >= std::max(1, r.loops);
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
                r.seqTime = -1;
            }
            if (r.duration <= 0) {  // an endless loop of nothing: one loop a frame
                r.pos = 0;
                return;
            }
            if (guard > 1000) r.pos = std::fmod(r.pos, r.duration);
        }
    }

    // Takes the start values (when the tween first runs, after its delay).
    void Startup(Record& r) {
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
        for (int i = 0; i < 4; ++i) r.change[i] = r.relative ? r.to[i] : r.to[i] - r.start[i];
        if (IsRotation(r.prop) && !r.relative) r.change[0] = ShortestDelta(r.start[0], r.to[0]);
    }

    float Curve(const Record& r, float t) const { return r.curve ? r.curve(t) : EaseValue(r.ease, t); }

    // Puts the tween at `pos` seconds into loop `loop`.
    void Render(Record& r, int loop, float pos, bool fire) {
        float p = r.duration > 0 ? math::Clamp01(pos / r.duration) : 1.0f;
        if (r.loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
        switch (r.kind) {
            case Kind::Value: {
                if (r.prop == Prop::None) return;
                const float e = Curve(r, p);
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
                MoveSequence(r, std::clamp(k * r.duration, 0.0f, r.duration), fire);
                return;
            }
        }
    }

    // Moves a sequence's timeline to T seconds: its tweens follow and, with `fire`, the callbacks
    // passed on the way run, each with the tweens placed at its time. False when a callback or
    // setter killed or restarted the sequence.
    bool MoveSequence(Record& s, float T, bool fire) {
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
                if (forward ? (c <= a || c > T) : (c < T || c >= a)) continue;
                if (!MoveChildren(s, c, forward)) return false;
                s.seqTime = c;
                if (!Fire(s, s.items[i].fn, ver)) return false;
            }
        }
        if (!MoveChildren(s, T, forward)) return false;
        s.seqTime = T;
        return true;
    }

    bool MoveChildren(Record& s, float T, bool forward) {
        const uint32_t ver = s.version;
        const size_t n = s.items.size();
        for (size_t k = 0; k < n; ++k) {
            const Item& it = s.items[forward ? k : n - 1 - k];
            if (it.child == kNone || pool_[it.child].gen != it.childGen) continue;
            SetChildTime(pool_[it.child], T - it.start);
            if (s.version != ver || s.phase == Phase::Killed) return false;
        }
        return true;
    }

    // Places a tween of a sequence at `local` seconds from where the sequence starts it.
    void SetChildTime(Record& c, float local) {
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
        t = std::min(t, body);
        const uint32_t ver = c.version;
        if (!c.started) {
            Startup(c);
            if (!Fire(c, c.onStart, ver)) return;
        } else if (t == c.childT) {
            return;
        }
        const int loop = c.duration > 0 ? std::min(int(t / c.duration), loops - 1) : loops - 1;
        c.childT = t;
        c.loop = loop;
        c.pos = t - float(loop) * c.duration;
        Render(c, c.loop, c.pos, true);
        if (!Fire(c, c.onUpdate, ver)) return;
        if (t >= body) {
            if (c.phase != Phase::Complete) {
                c.phase = Phase::Complete;
                if (!Fire(c, c.onStep, ver)) return;
                Fire(c, c.onComplete, ver);
            }
        } else {
            c.phase = Phase::Running;
        }
    }

    // --- Shakes ------------------------------------------------------------------------------

    void BuildShake(Record& r) {
        r.points.clear();
        const int n = std::max(2, int(std::lround(float(r.vibrato) * r.duration)));
        if (r.prop == Prop::PunchScale) {
            // Out along the punch, back past the start by `elasticity`, dying down to rest.
            for (int i = 0; i < n - 1; ++i) {
                const float fade = 1 - float(i) / float(n - 1);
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
                const float z = r.strength.z != 0 ? random::Range(-1.0f, 1.0f) * r.strength.z : 0.0f;
                r.points.push_back(Vec3{c * r.strength.x, s * r.strength.y, z} * fade);
            }
        }
        r.points.push_back(Vec3{});
    }

    Vec3 ShakeOffset(const Record& r, float p) const {
        const int n = int(r.points.size());
        if (n == 0) return {};
        const float f = p * float(n);
        const int seg = std::min(int(f), n - 1);
        const Vec3 a = seg == 0 ? Vec3{} : r.points[size_t(seg - 1)];
        const Vec3 b = r.points[size_t(seg)];
        return math::Lerp(a, b, Curve(r, f - float(seg)));
    }

    // --- Property access ---------------------------------------------------------------------

    static float Snap(float v, bool on) { return on ? std::round(v) : v; }

    void Read(Record& r, float* out) {
        const bool custom = r.prop >= Prop::CustomFloat && r.prop <= Prop::CustomColor;
        if (!custom && (!r.obj || !IsObjectAlive(r.targetId))) return;
        switch (r.prop) {
            case Prop::None: return;
            case Prop::CustomFloat: out[0] = r.getF ? r.getF() : 0.0f; return;
            case Prop::CustomVec2: {
                const Vec2 v = r.getV2 ? r.getV2() : Vec2{};
                out[0] = v.x, out[1] = v.y;
                return;
            }
            case Prop::CustomVec3: {
                const Vec3 v = r.getV3 ? r.getV3() : Vec3{};
                out[0] = v.x, out[1] = v.y, out[2] = v.z;
                return;
            }
            case Prop::CustomColor: {
                const Color c = r.getC ? r.getC() : Color{};
                out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
                return;
            }
            default: break;
        }
        const Transform& tr = r.obj->transform();
        Vec3 v{};
        switch (r.prop) {
            case Prop::Position: case Prop::PositionX: case Prop::PositionY: v = tr.position(); break;
            case Prop::LocalPosition: case Prop::LocalX: case Prop::LocalY: case Prop::ShakeLocalPosition:
                v = tr.localPosition();
                break;
            case Prop::Scale: case Prop::ScaleXY: case Prop::PunchScale: v = tr.localScale(); break;
            case Prop::Rotation: v.x = tr.rotation(); break;
            case Prop::LocalRotation: case Prop::ShakeLocalRotation: v.x = tr.localRotation(); break;
            default: break;
        }
        if (r.prop == Prop::PositionY || r.prop == Prop::LocalY) v.x = v.y;
        out[0] = v.x, out[1] = v.y, out[2] = v.z;
    }

    void Write(Record& r, const float* v) {
        // Checked before every write: a destroyed target is never touched.
        if (r.hasTarget && !IsObjectAlive(r.targetId)) return;
        const bool sn = r.snapping;
        switch (r.prop) {
            case Prop::None: return;
            case Prop::CustomFloat: if (r.setF) r.setF(v[0]); return;
            case Prop::CustomVec2: if (r.setV2) r.setV2({v[0], v[1]}); return;
            case Prop::CustomVec3: if (r.setV3) r.setV3({v[0], v[1], v[2]}); return;
            case Prop::CustomColor: if (r.setC) r.setC({v[0], v[1], v[2], v[3]}); return;
            default: break;
        }
        if (!r.obj || !r.hasTarget) return;
        Transform& tr = r.obj->transform();
        switch (r.prop) {
            case Prop::Position: tr.SetPosition({Snap(v[0], sn), Snap(v[1], sn), Snap(v[2], sn)}); return;
            case Prop::PositionX: {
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
            case Prop::LocalPosition: case Prop::ShakeLocalPosition:
                tr.SetLocalPosition({Snap(v[0], sn), Snap(v[1], sn), Snap(v[2], sn)});
                return;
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
            case Prop::Scale: case Prop::PunchScale: tr.SetLocalScale({v[0], v[1], v[2]}); return;
            case Prop::ScaleXY: tr.SetLocalScale({v[0], v[1], tr.localScale().z}); return;
            case Prop::Rotation: tr.SetRotation(v[0]); return;
            case Prop::LocalRotation: case Prop::ShakeLocalRotation: tr.SetLocalRotation(v[0]); return;
            default: return;
        }
    }

    std::deque<Record> pool_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // every record not yet freed, in creation order
    int depth_ = 0;
};

namespace {
TweenManager& M() { return TweenManager::Get(); }
}  // namespace

// --- Tween handle ---------------------------------------------------------------------------------

bool Tween::IsActive() const { return M().Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const Record* r = M().Find(*this);
    return r && !r->paused && r->phase == Phase::Running;
}

bool Tween::IsComplete() const {
    const Record* r = M().Find(*this);
    return r && r->phase == Phase::Complete;
}

float Tween::Duration() const {
    const Record* r = M().Find(*this);
    return r ? r->duration : 0.0f;
}

float Tween::Elapsed() const {
    const Record* r = M().Find(*this);
    return r ? r->pos : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (Record* r = M().Find(*this)) {
        r->ease = ease;
        r->curve = nullptr;
        r->easeSet = true;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (Record* r = M().Find(*this)) {
        r->curve = std::move(curve);
        r->easeSet = true;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Record* r = M().Find(*this)) {
        r->delay = std::max(0.0f, seconds);
        if (!r->started) r->delayLeft = r->delay;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Record* r = M().Find(*this)) {
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (Record* r = M().Find(*this)) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const GameObject& target) {
    if (Record* r = M().Find(*this)) {
        r->hasTarget = true;
        r->targetId = target.Id();
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (Record* r = M().Find(*this)) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Record* r = M().Find(*this)) r->relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (Record* r = M().Find(*this)) r->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Record* r = M().Find(*this)) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (Record* r = M().Find(*this)) r->onStep = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Record* r = M().Find(*this)) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (Record* r = M().Find(*this)) r->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (M().Find(*this)) M().KillOrComplete(id_, complete);
}

void Tween::Restart() {
    if (M().Find(*this)) M().Restart(id_);
}

void Tween::Pause() {
    if (Record* r = M().Find(*this)) r->paused = true;
}

void Tween::Play() {
    if (Record* r = M().Find(*this)) r->paused = false;
}

void Tween::Complete() {
    if (M().Find(*this)) M().Complete(id_);
}

void Tween::Goto(float seconds, bool andPlay) {
    if (M().Find(*this)) M().Goto(id_, seconds, andPlay);
}

// --- Sequence -------------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween t) {
    Record* s = M().Find(*this);
    if (!s) return *this;
    if (Record* c = M().Adopt(*s, t)) M().AddItem(*s, s->duration, c, {});
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    Record* s = M().Find(*this);
    if (!s) return *this;
    if (Record* c = M().Adopt(*s, t)) M().AddItem(*s, s->lastStart, c, {});
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
    Record* s = M().Find(*this);
    if (!s) return *this;
    if (Record* c = M().Adopt(*s, t)) M().AddItem(*s, atSeconds, c, {});
    return *this;
}

Sequence& Sequence::Prepend(Tween t) {
    Record* s = M().Find(*this);
    if (!s) return *this;
    if (Record* c = M().Adopt(*s, t)) {
        M().Shift(*s, TweenManager::Span(*c));
        M().AddItem(*s, 0, c, {});
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Record* s = M().Find(*this);
    if (!s || s->started) return *this;
    s->lastStart = s->duration;
    s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Record* s = M().Find(*this);
    if (!s || s->started) return *this;
    M().Shift(*s, std::max(0.0f, seconds));
    s->lastStart = 0;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Record* s = M().Find(*this);
    if (!s || s->started) return *this;
    M().AddItem(*s, s->duration, nullptr, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    Record* s = M().Find(*this);
    if (!s || s->started) return *this;
    M().AddItem(*s, atSeconds, nullptr, std::move(fn));
    return *this;
}

// --- Makers ---------------------------------------------------------------------------------------

namespace tween {
namespace {

// A tween of a transform property of `go`, which is also its target.
Record& NewOn(GameObject& go, Prop prop, float duration, uint32_t& id) {
    id = M().Create(prop >= Prop::ShakeLocalPosition ? Kind::Shake : Kind::Value, prop, duration);
    Record& r = M().At(id);
    r.hasTarget = true;
    r.targetId = go.Id();
    r.obj = &go;
    return r;
}

Tween ValueOn(GameObject& go, Prop prop, float duration, Vec3 to) {
    uint32_t id;
    Record& r = NewOn(go, prop, duration, id);
    r.to[0] = to.x, r.to[1] = to.y, r.to[2] = to.z;
    return TweenManager::Handle(id);
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    const uint32_t id = M().Create(Kind::Value, Prop::CustomFloat, duration);
    Record& r = M().At(id);
    r.getF = std::move(getter);
    r.setF = std::move(setter);
    r.to[0] = to;
    return TweenManager::Handle(id);
}

Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    const uint32_t id = M().Create(Kind::Value, Prop::CustomVec2, duration);
    Record& r = M().At(id);
    r.getV2 = std::move(getter);
    r.setV2 = std::move(setter);
    r.to[0] = to.x, r.to[1] = to.y;
    return TweenManager::Handle(id);
}

Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    const uint32_t id = M().Create(Kind::Value, Prop::CustomVec3, duration);
    Record& r = M().At(id);
    r.getV3 = std::move(getter);
    r.setV3 = std::move(setter);
    r.to[0] = to.x, r.to[1] = to.y, r.to[2] = to.z;
    return TweenManager::Handle(id);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    const uint32_t id = M().Create(Kind::Value, Prop::CustomColor, duration);
    Record& r = M().At(id);
    r.getC = std::move(getter);
    r.setC = std::move(setter);
    r.to[0] = to.r, r.to[1] = to.g, r.to[2] = to.b, r.to[3] = to.a;
    return TweenManager::Handle(id);
}

Tween Float(float from, float to, float duration, std::function<void(float)> setter) {
    const uint32_t id = M().Create(Kind::Value, Prop::CustomFloat, duration);
    Record& r = M().At(id);
    r.setF = std::move(setter);
    r.hasFrom = true;
    r.from[0] = from;
    r.to[0] = to;
    return TweenManager::Handle(id);
}

Tween Delay(float seconds, std::function<void()> then) {
    const uint32_t id = M().Create(Kind::Value, Prop::None, seconds);
    M().At(id).onComplete = std::move(then);
    return TweenManager::Handle(id);
}

Sequence NewSequence() { return TweenManager::SequenceHandle(M().Create(Kind::Sequence, Prop::None, 0)); }

Tween Move(GameObject& go, Vec3 to, float duration, bool snapping) {
    Tween t = ValueOn(go, Prop::Position, duration, to);
    M().At(t.Id()).snapping = snapping;
    return t;
}
Tween MoveX(GameObject& go, float to, float duration) { return ValueOn(go, Prop::PositionX, duration, {to, 0, 0}); }
Tween MoveY(GameObject& go, float to, float duration) { return ValueOn(go, Prop::PositionY, duration, {to, 0, 0}); }
Tween LocalMove(GameObject& go, Vec3 to, float duration) { return ValueOn(go, Prop::LocalPosition, duration, to); }
Tween LocalMoveX(GameObject& go, float to, float duration) { return ValueOn(go, Prop::LocalX, duration, {to, 0, 0}); }
Tween LocalMoveY(GameObject& go, float to, float duration) { return ValueOn(go, Prop::LocalY, duration, {to, 0, 0}); }
Tween Scale(GameObject& go, Vec3 to, float duration) { return ValueOn(go, Prop::Scale, duration, to); }
Tween Scale(GameObject& go, float to, float duration) { return ValueOn(go, Prop::ScaleXY, duration, {to, to, 0}); }
Tween Rotate(GameObject& go, float toDegrees, float duration) {
    return ValueOn(go, Prop::Rotation, duration, {toDegrees, 0, 0});
}
Tween LocalRotate(GameObject& go, float toDegrees, float duration) {
    return ValueOn(go, Prop::LocalRotation, duration, {toDegrees, 0, 0});
}

Tween ObjectFloat(GameObject& go, std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration) {
    Tween t = To(std::move(getter), std::move(setter), to, duration);
    t.SetTarget(go);
    return t;
}

Tween ObjectColor(GameObject& go, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                  float duration) {
    Tween t = To(std::move(getter), std::move(setter), to, duration);
    t.SetTarget(go);
    return t;
}

Tween ShakePosition(GameObject& go, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    uint32_t id;
    Record& r = NewOn(go, Prop::ShakeLocalPosition, duration, id);
    r.strength = strength;
    r.vibrato = std::max(1, vibrato);
    r.randomness = std::clamp(randomness, 0.0f, 180.0f);
    r.snapping = snapping;
    r.fadeOut = fadeOut;
    return TweenManager::Handle(id);
}

Tween ShakeRotation(GameObject& go, float duration, float strengthDegrees, int vibrato, float randomness,
                    bool fadeOut) {
    uint32_t id;
    Record& r = NewOn(go, Prop::ShakeLocalRotation, duration, id);
    r.strength = {strengthDegrees, 0, 0};
    r.vibrato = std::max(1, vibrato);
    r.randomness = std::clamp(randomness, 0.0f, 180.0f);
    r.fadeOut = fadeOut;
    return TweenManager::Handle(id);
}

Tween PunchScale(GameObject& go, Vec3 punch, float duration, int vibrato, float elasticity) {
    uint32_t id;
    Record& r = NewOn(go, Prop::PunchScale, duration, id);
    r.strength = punch;
    r.vibrato = std::max(1, vibrato);
    r.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return TweenManager::Handle(id);
}

int Kill(const GameObject& target, bool complete) { return M().KillTarget(target.Id(), complete); }

void KillAll() { M().KillAll(); }

int ActiveCount() { return M().ActiveCount(); }

}  // namespace tween

// --- System ---------------------------------------------------------------------------------------

void TweenSystem::AfterUpdate(float dt, float unscaledDt) { M().Update(dt, unscaledDt); }

void TweenSystem::ObjectDestroyed(GameObject& go) { M().ObjectDestroyed(go.Id()); }

}  // namespace rv
