#pragma once
// What both game scenes hold alike: the coin, its splash and the perk templates, the perk aura's
// states, and the small helpers their builders share. The drawings are the Drive Scene folder's.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace rovanta::pickups {

/// A sprite on `go` in `layer` at `order`.
rv::SpriteRenderer& Draw(rv::GameObject& go, rv::SpritePtr sprite, rv::SortingLayer layer, int order);
/// An empty clip `length` seconds long.
std::shared_ptr<rv::AnimationClip> Clip(float length, bool loop);
/// The aura's five states: hidden, and the idle and blinking looks of Magnet and Defence.
void AddAuraStates(rv::Animator& anim, rv::SpritePtr magnet, rv::SpritePtr defence);
/// Draws a vehicle's exhaust on `go`: three puffs of smoke in turn ("SmokeIdle", a loop).
void AddSmokePuffs(rv::GameObject& go);
/// Draws the "+1" of a point scored on `go`, clear until it plays, and adds its one-shot state
/// "PlusOneAppearance": it comes in at 0.6 of its size, swells to `peakScale`, settles at
/// `settleScale` and rises 0.9 units as it fades, over 0.7 s; then `next` (none: it stays clear).
rv::Animator& AddPlusOne(rv::GameObject& go, float peakScale, float settleScale, std::string next = {});
/// The splash where a coin is collected ("CoinSplashIdle1" to "3"), under `templates`.
rv::GameObject& BuildCoinSplash(rv::World& w, rv::GameObject& templates);
/// A coin ("coin" tag, on `layer`): kinematic until its generator says it falls.
rv::GameObject& BuildCoin(rv::World& w, rv::GameObject& templates, rv::GameObject& splash, int layer);
/// A perk (on `layer`) with its three looks.
rv::GameObject& BuildPerk(rv::World& w, rv::GameObject& templates, int layer);

}  // namespace rovanta::pickups
