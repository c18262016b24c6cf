#pragma once
// A line of text in the world, drawn as the sprite of this object's renderer: the word on the
// course's new-best marker. It follows the selected language and re-renders only when its text changes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rovanta {

class WorldLabel : public rv::ComponentT<WorldLabel> {
public:
    /// The text key shown.
    std::string textKey;
    /// Height of the line, world units; the width follows the text.
    float lineHeight = 0.5f;
    rv::Color color = rv::Color::White();
    /// The drawing order of the text over what it labels.
    int sortingOrder = 4;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    std::string shown_;
};

}  // namespace rovanta
