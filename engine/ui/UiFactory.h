#pragma once
// Shorthands for building screens in code: each makes an object with a RectTransform and the usual
// components, placed with one anchor point, a position from it and a size (canvas units), pivot at
// the centre unless given. Everything they make can be changed afterwards like any object.
//
//   GameObject& canvas = UiFactory::Canvas(world, "RetryCanvas", 10);
//   GameObject& hud = UiFactory::Panel(canvas, "HUDPanel");                  // full size, with a group
//   Label& score = UiFactory::Text(hud, "ScoreText", "0", 96, {0.5f, 1}, {0, -90}, {400, 120});
//   Button& pause = UiFactory::ButtonWithImage(hud, "PauseButton", Sprites::Load("Icons/pause"),
//                                              {1, 1}, {-90, -90}, {120, 120});
//   pause.onClick.AddListener([this] { OnPauseButtonTapped(); });
#include <string>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace rv {

class UiFactory {
public:
    /// A root canvas scaled from 1920 x 1080, drawn at `sortingOrder` (overlay: above all others).
    static GameObject& Canvas(World& world, std::string name, int sortingOrder = 0, float matchWidthOrHeight = 0.5f,
                              bool overlay = false);
    /// An empty rectangle.
    static GameObject& Rect(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                            Vec2 pivot = {0.5f, 0.5f});
    /// A rectangle stretched over its parent with a group setting (shown: 1, true, true).
    static GameObject& Panel(GameObject& parent, std::string name);
    /// An image (a null sprite fills the rectangle with the colour).
    static Image& Picture(GameObject& parent, std::string name, SpritePtr sprite, Vec2 anchor, Vec2 position, Vec2 size,
                          Color color = Color::White());
    /// A plain "Dim" image over the whole parent and `reach` canvas units past each of its edges, in
    /// `color`: behind a panel's card it shades the screen and takes every touch meant for it.
    static Image& Dim(GameObject& parent, Color color, float reach = 0);
    /// A label; centred in its rectangle.
    static Label& Text(GameObject& parent, std::string name, std::string text, int fontSize, Vec2 anchor, Vec2 position,
                       Vec2 size, Color color = Color::White());
    /// A button on an image (its raycast target), with a group setting of its own for fades.
    static Button& ButtonWithImage(GameObject& parent, std::string name, SpritePtr sprite, Vec2 anchor, Vec2 position,
                                   Vec2 size, Color color = Color::White());
    /// A toggle: a background image, and a check mark image ("Checkmark") shown while on.
    static Toggle& ToggleWithImages(GameObject& parent, std::string name, SpritePtr background, SpritePtr checkmark,
                                    Vec2 anchor, Vec2 position, Vec2 size, ToggleGroup* group = nullptr);
    /// A scroll view: this object (with an optional background image) is the clipped viewport;
    /// its child "Content" carries a layout group in the scroll direction that fits the content to
    /// its children. Returns the scroll view; its content is scroll.content.
    static ScrollRect& ScrollView(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                                  bool horizontal, Color background = Color::Clear());
};

}  // namespace rv
