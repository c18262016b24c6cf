#pragma once
// A pool of reusable copies of one template. A copy handed out is inactive; the caller switches it
// on, and switches it off to give it back. The pool grows by one copy when all are in use and never
// shrinks. Copies that a scene unload removed drop out by themselves.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace rovanta {

class ObjectPool {
public:
    /// The one pool of the process, empty on first use.
    static ObjectPool& SharedInstance();

    /// Remembers the template and makes `capacity` inactive copies of it (none below 1).
    void SetupObject(rv::GameObject& originalGO, int capacity);
    /// The first inactive copy in list order; a new one when all are in use; nullptr without template.
    rv::GameObject* GetPoolObject();
    /// Copies alive now.
    int Count() const;
    /// Forgets the template and every copy (tests).
    void Reset();

    std::vector<rv::Handle<rv::GameObject>> objects;
    rv::Handle<rv::GameObject> originalPoolGO;

private:
    rv::GameObject* MakeCopy();
};

}  // namespace rovanta
