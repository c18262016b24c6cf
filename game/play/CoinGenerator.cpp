/*
 * Turns a pattern into single coin positions and lays each through GenerateCoin, which copies the
 * template and registers the copy. A block is built from lines and a line from coins, with all
 * spacing derived from CoinSize, so a change of the template's sprite or scale changes the
 * patterns too.
 */
#include "game/play/CoinGenerator.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Utilities.h"

namespace rovanta {

// The body type is set on the template itself, so it has to be right before the first copy is
// made.
CoinGenerator::CoinGenerator(rv::GameObject& aCoinGameObject, bool isGravity) : coinGameObject(&aCoinGameObject) {
    if (auto* rb = aCoinGameObject.GetComponent<rv::Rigidbody2D>())
        rb->SetBodyType(isGravity ? rv::RigidbodyType2D::Dynamic : rv::RigidbodyType2D::Kinematic);
}

rv::Vec2 CoinGenerator::CoinSize() const {
    const rv::GameObject* t = coinGameObject.Get();
    const auto* sr = t ? t->GetComponent<rv::SpriteRenderer>() : nullptr;
    // Without a sprite the size is zero, and the patterns are then spaced by `step` alone.
    if (!sr || !sr->sprite) return {};
    const rv::Vec3 s = t->transform().lossyScale();
    return {sr->sprite->worldSize().x * s.x, sr->sprite->worldSize().y * s.y};
}

rv::GameObject* CoinGenerator::GenerateCoin(rv::Vec2 pos) {
    rv::GameObject* t = coinGameObject.Get();
    if (!t) return nullptr;
    rv::GameObject& coin = t->world().Instantiate(*t, rv::Vec3{pos.x, pos.y, 0});
    coin.SetActive(true);
    Utilities::coins.Add(coin);
    return &coin;
}

void CoinGenerator::GenerateLineCoin(rv::Vec2 pos, float step, int count) {
    if (count < 1) return;
    const float w = CoinSize().x;
    // Centre of the leftmost coin: 3 coins 1 wide with step 0.5 span 4 units, so x0 is pos.x − 1.5
    // and the others follow at pos.x and pos.x + 1.5.
    const float x0 = count == 1 ? pos.x : pos.x - ((count - 1) * step + count * w) / 2 + w / 2;
    for (int i = 0; i < count; ++i) GenerateCoin({x0 + (w + step) * float(i), pos.y});
}

void CoinGenerator::GenerateBlockCoin(rv::Vec2 pos, float step, int width, int height, float ceiling) {
    const float h = CoinSize().y;
    float pitch = h + step;
    // Room for the rows' centres between the first row and the ceiling.
    const float room = ceiling - h / 2 - pos.y;
    if (height > 0 && pitch * float(height - 1) > room) {
        if (room < 0) return;  // not even the first row fits
        // With h = 1, step 0.5, 5 rows and room 4.5, an even spread would need a pitch of 1.125;
        // the least is 1.2, so 4 rows stay. The 1e-4 keeps a quotient just under a whole number
        // from losing a row.
        pitch = std::max(h + std::min(step, kMinRowGap), room / float(std::max(1, height - 1)));
        height = std::min(height, 1 + int(room / pitch + 1e-4f));
    }
    for (int i = 0; i < height; ++i) GenerateLineCoin({pos.x, pos.y + pitch * float(i)}, step, width);
}

void CoinGenerator::GenerateWaveCoin(rv::Vec2 pos, float step, int length) {
    const rv::Vec2 size = CoinSize();
    const float pitch = size.x + step;
    const float x0 = pos.x - pitch * float(2 * length + 1) / 2;
    for (int i = 0; i < length; ++i) {
        GenerateCoin({x0 + pitch * float(2 * i), pos.y});
        GenerateCoin({x0 + pitch * float(2 * i + 1), pos.y + size.y + step});
    }
    GenerateCoin({x0 + pitch * float(2 * length), pos.y});
}

}  // namespace rovanta
