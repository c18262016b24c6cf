#include "engine/ui/UiFactory.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"

namespace rv {

GameObject& UiFactory::Canvas(World& world, std::string name, int sortingOrder, float match, bool overlay) {
    GameObject& go = world.CreateObject(std::move(name));
    auto& rt = go.AddComponent<RectTransform>();
    auto& c = go.AddComponent<rv::Canvas>();
    c.sortingOrder = sortingOrder;
    c.matchWidthOrHeight = match;
    c.overlay = overlay;
    rt.SetSizeDelta(c.Size());
    c.Refresh();
    return go;
}

GameObject& UiFactory::Rect(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    GameObject& go = parent.world().CreateObject(std::move(name), &parent);
    go.AddComponent<RectTransform>().Place(anchor, pivot, position, size);
    return go;
}

GameObject& UiFactory::Panel(GameObject& parent, std::string name) {
    GameObject& go = parent.world().CreateObject(std::move(name), &parent);
    go.AddComponent<RectTransform>().Stretch();
    go.AddComponent<CanvasGroup>();
    return go;
}

Image& UiFactory::Picture(GameObject& parent, std::string name, SpritePtr sprite, Vec2 anchor, Vec2 position, Vec2 size,
                          Color color) {
    GameObject& go = Rect(parent, std::move(name), anchor, position, size);
    return go.AddComponent<Image>(std::move(sprite), color);
}

Image& UiFactory::Dim(GameObject& parent, Color color, float reach) {
    Image& dim = Picture(parent, "Dim", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100}, color);
    dim.gameObject().GetComponent<RectTransform>()->Stretch(-reach, -reach, -reach, -reach);
    return dim;
}

Label& UiFactory::Text(GameObject& parent, std::string name, std::string text, int fontSize, Vec2 anchor, Vec2 position,
                       Vec2 size, Color color) {
    GameObject& go = Rect(parent, std::move(name), anchor, position, size);
    Label& l = go.AddComponent<Label>(std::move(text), fontSize, color);
    l.align = TextAlign::Center;
    l.verticalAlign = TextVerticalAlign::Middle;
    return l;
}

Button& UiFactory::ButtonWithImage(GameObject& parent, std::string name, SpritePtr sprite, Vec2 anchor, Vec2 position,
                                   Vec2 size, Color color) {
    Image& img = Picture(parent, std::move(name), std::move(sprite), anchor, position, size, color);
    img.gameObject().AddComponent<CanvasGroup>();
    return img.gameObject().AddComponent<Button>();
}

Toggle& UiFactory::ToggleWithImages(GameObject& parent, std::string name, SpritePtr background, SpritePtr checkmark,
                                    Vec2 anchor, Vec2 position, Vec2 size, ToggleGroup* group) {
    Image& bg = Picture(parent, std::move(name), std::move(background), anchor, position, size);
    GameObject& go = bg.gameObject();
    Image& check = Picture(go, "Checkmark", std::move(checkmark), {0.5f, 0.5f}, {0, 0}, size);
    check.gameObject().GetComponent<RectTransform>()->Stretch();
    check.raycastTarget = false;
    Toggle& t = go.AddComponent<Toggle>();
    t.graphic = &check;
    t.SetIsOnWithoutNotify(false);
    if (group) t.SetGroup(group);
    return t;
}

ScrollRect& UiFactory::ScrollView(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                                  bool horizontal, Color background) {
    GameObject& view = Rect(parent, std::move(name), anchor, position, size);
    // The background catches drags that start between the tiles.
    view.AddComponent<Image>(nullptr, background);
    view.AddComponent<RectMask>();
    auto& rt = *view.GetComponent<RectTransform>();
    GameObject& content = view.world().CreateObject("Content", &view);
    auto& crt = content.AddComponent<RectTransform>();
    auto& lg = content.AddComponent<LayoutGroup>();
    if (horizontal) {
        // Pinned to the left edge, full height; grows to the right.
        crt.SetAnchors({0, 0}, {0, 1});
        crt.SetPivot({0, 0.5f});
        crt.SetSizeDelta({size.x, 0});
        crt.SetAnchoredPosition({0, 0});
        lg.kind = LayoutKind::Horizontal;
        lg.childAlignment = {0, 0.5f};
        lg.fitWidth = true;
    } else {
        // Pinned to the top edge, full width; grows downwards.
        crt.SetAnchors({0, 1}, {1, 1});
        crt.SetPivot({0.5f, 1});
        crt.SetSizeDelta({0, size.y});
        crt.SetAnchoredPosition({0, 0});
        lg.kind = LayoutKind::Vertical;
        lg.childAlignment = {0.5f, 1};
        lg.fitHeight = true;
    }
    auto& sr = view.AddComponent<ScrollRect>();
    sr.viewport = &rt;
    sr.content = &crt;
    sr.horizontal = horizontal;
    sr.vertical = !horizontal;
    return sr;
}

}  // namespace rv
