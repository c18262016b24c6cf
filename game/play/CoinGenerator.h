#pragma once
// Lays coins in the course's three patterns (a line, a block, a zig-zag wave) as copies of a coin
// template, and registers each copy in Utilities::coins. Positions are world units; a pattern is
// centred on the x it is given and starts at its y.
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace rovanta {

class CoinGenerator {
public:
    /// Keeps the template; its rigid body falls under gravity when `isGravity`, else hangs still
    /// (kinematic). Every later copy inherits that.
    CoinGenerator(rv::GameObject& aCoinGameObject, bool isGravity);

    /// One coin at (pos.x, pos.y, 0), active, added to Utilities::coins.
    rv::GameObject* GenerateCoin(rv::Vec2 pos);
    /// `count` coins in a row centred on pos.x, `step` units apart (edge to edge); none below 1.
    void GenerateLineCoin(rv::Vec2 pos, float step, int count);
    /// `height` rows of `width` coins stacked upward from pos.y, each row centred on pos.x. No coin's
    /// top rises above `ceiling` (world units): a block taller than the room under it lays its rows
    /// closer, down to kMinRowGap apart, and leaves out the top rows that still do not fit.
    void GenerateBlockCoin(rv::Vec2 pos, float step, int width, int height,
                           float ceiling = std::numeric_limits<float>::infinity());
    /// 2 × length + 1 coins alternately low (pos.y) and high (one coin and a step higher),
    /// beginning and ending low, centred on pos.x.
    void GenerateWaveCoin(rv::Vec2 pos, float step, int length);

    /// Width and height of the template's rendered bounds, world units.
    rv::Vec2 CoinSize() const;

    rv::Handle<rv::GameObject> coinGameObject;

    /// The least gap between the rows of a block pressed under a ceiling, world units.
    static constexpr float kMinRowGap = 0.2f;
};

}  // namespace rovanta
