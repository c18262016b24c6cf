#pragma once
// A list of listeners raised by a control (a button's click, a toggle's change). Listeners are called
// in the order added; one added or removed while the event is raised takes effect from the next time.
// A copied control (a template's copy) keeps the listeners of its original, as set in the scene.
#include <functional>
#include <vector>

namespace rv {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    /// Adds a listener; returns its id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].id == id) {
                listeners_.erase(listeners_.begin() + long(i));
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return int(listeners_.size()); }
    /// Calls every listener.
    void Invoke(Args... args) {
        // A copy, so a listener may add or remove listeners (or destroy the control) safely.
        const std::vector<Entry> now = listeners_;
        for (const Entry& e : now)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace rv
