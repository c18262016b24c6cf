#pragma once
// Draws indexed triangles given in the object's local units, textured by a sprite or a texture and
// tinted per vertex. Soft bodies deform a sprite this way by rewriting the vertices each frame.
//
//   auto& m = go.AddComponent<MeshRenderer>();
//   m.sprite = Sprites::Load("Demo/bubble");
//   m.vertices = {{-1,-1},{1,-1},{1,1},{-1,1}}; m.uvs = {{0,0},{1,0},{1,1},{0,1}}; m.indices = {0,1,2, 0,2,3};
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace rv {

class MeshRenderer : public ComponentT<MeshRenderer, Drawable> {
public:
    /// Positions in local units (the transform moves, turns and scales them).
    std::vector<Vec2> vertices;
    /// Per vertex, 0..1 over the sprite's rect (or the whole texture), (0, 0) lower-left.
    /// Missing entries read as (0, 0).
    std::vector<Vec2> uvs;
    /// Per vertex, multiplied with `color`; missing entries read as white.
    std::vector<Color> colors;
    /// Three per triangle; out-of-range indices drop that triangle.
    std::vector<int> indices;
    /// The picture, when set; otherwise `texture`; with neither, vertex colours only.
    SpritePtr sprite;
    TexturePtr texture;
    /// Tint of the whole mesh (the opacity of a soft body is its alpha).
    Color color = Color::White();

    Rect GetBounds() const override;
    void Draw(Renderer& renderer, const WorldView& view) const override;

private:
    // Scratch space for drawing, kept so a frame allocates nothing once the mesh has been drawn.
    mutable std::vector<Vertex> scratchVertices_;
    mutable std::vector<int> scratchIndices_;
};

}  // namespace rv
