#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace rv {

using namespace tweening;

// --- Sequence -------------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween t) {
    Record* s = Manager().Find(*this);
    if (!s) return *this;
    if (Record* c = Manager().Adopt(*s, t)) Manager().AddItem(*s, s->duration, c, {});
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    Record* s = Manager().Find(*this);
    if (!s) return *this;
    if (Record* c = Manager().Adopt(*s, t)) Manager().AddItem(*s, s->lastStart, c, {});
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
    Record* s = Manager().Find(*this);
    if (!s) return *this;
    if (Record* c = Manager().Adopt(*s, t)) Manager().AddItem(*s, atSeconds, c, {});
    return *this;
}

Sequence& Sequence::Prepend(Tween t) {
    Record* s = Manager().Find(*this);
    if (!s) return *this;
    if (Record* c = Manager().Adopt(*s, t)) {
        Manager().Shift(*s, TweenManager::Span(*c));
        Manager().AddItem(*s, 0, c, {});
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Record* s = Manager().Find(*this);
    if (!s || s->started) return *this;
    s->lastStart = s->duration;
    s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Record* s = Manager().Find(*this);
    if (!s || s->started) return *this;
    Manager().Shift(*s, std::max(0.0f, seconds));
    s->lastStart = 0;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Record* s = Manager().Find(*this);
    if (!s || s->started) return *this;
    Manager().AddItem(*s, s->duration, nullptr, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    Record* s = Manager().Find(*this);
    if (!s || s->started) return *this;
    Manager().AddItem(*s, atSeconds, nullptr, std::move(fn));
    return *this;
}

}  // namespace rv
