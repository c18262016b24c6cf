#pragma once
// Lays out the active children of its object in a row, a column or a grid, with padding and spacing,
// and can size its own rectangle to fit them (the content of a scroll view). Children keep their own
// sizes unless the group controls them; their scale and rotation are left alone, so a pressed tile can
// still grow. The UI pass applies it before touches and drawing whenever the layout changed: a child
// came, went or changed size, a setting of the group changed, or the screen did.
//
//   auto& lg = content.AddComponent<LayoutGroup>();
//   lg.kind = LayoutKind::Horizontal; lg.spacing = {24, 0}; lg.padding = {40, 40, 20, 20};
//   lg.fitWidth = true;     // the content grows with its tiles, so the scroll view can scroll
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rv {

enum class LayoutKind : uint8_t { Horizontal, Vertical, Grid };
enum class GridConstraint : uint8_t { Flexible, FixedColumns, FixedRows };

struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const LayoutPadding&) const = default;
};

class LayoutGroup : public ComponentT<LayoutGroup> {
public:
    LayoutKind kind = LayoutKind::Vertical;
    /// Gap between neighbours, canvas units (x between columns, y between rows).
    Vec2 spacing{0, 0};
    LayoutPadding padding;
    /// Where the children sit in the free space across the flow: 0..1 from the left and from the
    /// bottom ((0, 1) upper-left, (0.5, 0.5) centred).
    Vec2 childAlignment{0, 1};
    /// Rows and columns stretch children across the flow to the group's inner size.
    bool controlChildWidth = false, controlChildHeight = false;
    /// Grid cell size, canvas units; rows fill left to right, top to bottom (column by column with
    /// FixedRows).
    Vec2 cellSize{100, 100};
    GridConstraint constraint = GridConstraint::Flexible;
    /// A grid's rows fill from the right (a language read right to left).
    bool rightToLeft = false;
    int constraintCount = 1;
    /// Size the group's own rectangle to its content along x / y.
    bool fitWidth = false, fitHeight = false;

    /// The size the children need, padding included, canvas units.
    Vec2 PreferredSize() const;
    /// Places the children now (and fits the own size). The UI pass calls it after a change.
    void Apply();

    /// Whether a setting of any enabled group changed since the last call of NoteSettingsSeen.
    static bool AnySettingsChanged();
    /// Takes the present settings of every enabled group as the ones laid out.
    static void NoteSettingsSeen();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The settings above, as one value that can be compared.
    struct Settings {
        LayoutKind kind;
        Vec2 spacing;
        LayoutPadding padding;
        Vec2 childAlignment;
        bool controlChildWidth, controlChildHeight;
        Vec2 cellSize;
        GridConstraint constraint;
        bool rightToLeft;
        int constraintCount;
        bool fitWidth, fitHeight;
        bool operator==(const Settings&) const = default;
    };
    Settings Current() const;
    int Columns(int count, float innerWidth) const;

    Settings seen_{};
};

}  // namespace rv
