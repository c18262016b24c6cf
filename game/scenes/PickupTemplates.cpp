#include "game/scenes/PickupTemplates.h"

#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Tags.h"
#include "game/play/CoinController.h"
#include "game/play/PerkController.h"
#include "game/scenes/SceneKit.h"

namespace rovanta::pickups {

using namespace rv;

namespace {
constexpr kit::ArtFolder kArt{"Drive Scene"};
constexpr Vec2 kCentre{0.5f, 0.5f}, kBottomCentre{0.5f, 0};
}  // namespace

SpriteRenderer& Draw(GameObject& go, SpritePtr sprite, SortingLayer layer, int order) {
    auto& sr = go.AddComponent<SpriteRenderer>(std::move(sprite));
    sr.sortingLayer = layer;
    sr.sortingOrder = order;
    return sr;
}

std::shared_ptr<AnimationClip> Clip(float length, bool loop) { return std::make_shared<AnimationClip>(length, loop); }

void AddAuraStates(Animator& anim, SpritePtr magnet, SpritePtr defence) {
    auto hidden = Clip(0.1f, true);
    hidden->Alpha(0, 0);
    anim.AddState("PerkEffectHidden", hidden);
    auto idle = [](SpritePtr s) {
        auto c = Clip(0.8f, true);
        c->Sprite(0, s).Alpha(0, 0.85f).Scale(0, {1, 1}).Scale(0.4f, {1.06f, 1.06f}).Scale(0.8f, {1, 1});
        return c;
    };
    auto blink = [](SpritePtr s) {
        auto c = Clip(0.3f, true);
        c->Sprite(0, s).Scale(0, {1, 1}).Alpha(0, 0.85f).Alpha(0.15f, 0.1f).Alpha(0.3f, 0.85f);
        return c;
    };
    anim.AddState("MagnetEffectIdle", idle(magnet));
    anim.AddState("MagnetEffectBlink", blink(magnet));
    anim.AddState("DefenceEffectIdle", idle(defence));
    anim.AddState("DefenceEffectBlink", blink(defence));
    anim.defaultState = "PerkEffectHidden";
}

void AddSmokePuffs(GameObject& go) {
    std::vector<SpritePtr> puffs;
    for (int i = 0; i < 3; ++i)
        puffs.push_back(kArt.Sized("smoke_" + std::to_string(i), {1.2f, 1.2f}, kBottomCentre, 0x5A6270C0));
    Draw(go, puffs[0], SortingLayer::Default, 7);
    auto clip = Clip(0.45f, true);
    clip->Frames(puffs);
    auto& anim = go.AddComponent<Animator>();
    anim.AddState("SmokeIdle", clip);
    anim.defaultState = "SmokeIdle";
}

Animator& AddPlusOne(GameObject& go, float peakScale, float settleScale, std::string next) {
    Draw(go, kArt.Sized("plusOne", {0.8f, 0.5f}, kCentre, 0xFFD23FFF), SortingLayer::Default, 12).color.a = 0;
    auto& anim = go.AddComponent<Animator>();
    auto show = Clip(0.7f, false);
    show->Alpha(0, 1)
        .Alpha(0.45f, 1)
        .Alpha(0.7f, 0)
        .Offset(0, {0, 0})
        .Offset(0.7f, {0, 0.9f})
        .Scale(0, {0.6f, 0.6f})
        .Scale(0.15f, {peakScale, peakScale})
        .Scale(0.3f, {settleScale, settleScale});
    anim.AddState("PlusOneAppearance", show, std::move(next));
    return anim;
}

GameObject& BuildCoinSplash(World& w, GameObject& templates) {
    GameObject& splash = w.CreateObject("CoinSplash", &templates);
    SpritePtr first;
    auto& anim = splash.AddComponent<Animator>();
    for (int n = 1; n <= 3; ++n) {
        SpritePtr s = kArt.Sized("coinSplash_" + std::to_string(n), {1, 1}, kCentre, 0xFFD23FFF);
        if (!first) first = s;
        auto c = Clip(0.4f, false);
        c->Sprite(0, s).Scale(0, {0.6f, 0.6f}).Scale(0.4f, {1.3f, 1.3f}).Alpha(0, 1).Alpha(0.4f, 0);
        anim.AddState("CoinSplashIdle" + std::to_string(n), c);
    }
    Draw(splash, first, SortingLayer::Default, 11);
    return splash;
}

GameObject& BuildCoin(World& w, GameObject& templates, GameObject& splash, int layer) {
    GameObject& coin = w.CreateObject("Coin", &templates);
    coin.SetTag(Tags::kCoin);
    coin.SetLayer(layer);
    SpritePtr plain = kArt.Sized("coin", {0.6f, 0.6f}, kCentre, 0xF5B700FF);
    SpritePtr doubled = kArt.Sized("coinX2", {0.6f, 0.6f}, kCentre, 0xF15BB5FF);
    Draw(coin, plain, SortingLayer::Default, 10);
    auto& anim = coin.AddComponent<Animator>();
    auto idle = Clip(1, true);
    idle->Sprite(0, plain);
    auto x2 = Clip(1, true);
    x2->Sprite(0, doubled);
    auto blink = Clip(0.24f, true);
    blink->Sprite(0, doubled).Sprite(0.12f, plain);
    anim.AddState("CoinIdle", idle);
    anim.AddState("CoinX2", x2);
    anim.AddState("CoinX2Blink", blink);
    coin.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    coin.AddComponent<CircleCollider2D>(0.28f).SetIsTrigger(true);
    coin.AddComponent<CoinController>().coinSplashGO = &splash;
    return coin;
}

GameObject& BuildPerk(World& w, GameObject& templates, int layer) {
    GameObject& perk = w.CreateObject("Perk", &templates);
    perk.SetTag(Tags::kPerk);
    perk.SetLayer(layer);
    SpritePtr magnet = kArt.Sized("perkMagnet", {0.9f, 0.9f}, kCentre, 0x9B5DE5FF);
    SpritePtr defence = kArt.Sized("perkDefence", {0.9f, 0.9f}, kCentre, 0x7FE0D8FF);
    SpritePtr x2 = kArt.Sized("perkX2", {0.9f, 0.9f}, kCentre, 0xF15BB5FF);
    Draw(perk, magnet, SortingLayer::Default, 10);
    auto& anim = perk.AddComponent<Animator>();
    auto bob = [](SpritePtr s) {
        auto c = Clip(1, true);
        c->Sprite(0, s).Offset(0, {0, 0}).Offset(0.5f, {0, 0.12f}).Offset(1, {0, 0});
        return c;
    };
    anim.AddState("MagnetPerkIdle", bob(magnet));
    anim.AddState("DefencePerkIdle", bob(defence));
    anim.AddState("X2PerkIdle", bob(x2));
    perk.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    perk.AddComponent<CircleCollider2D>(0.4f).SetIsTrigger(true);
    perk.AddComponent<PerkController>();
    return perk;
}

}  // namespace rovanta::pickups
