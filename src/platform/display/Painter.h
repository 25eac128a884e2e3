// Walks the display tree into a DrawList: carries the current transform, alpha, blend mode and
// clip rectangle down the tree and turns each drawn quad into output-pixel vertices.
#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/DrawList.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

#include <array>
#include <cstdint>
#include <vector>

namespace plat {

class Texture;

class Painter
{
public:
    // The state a display object draws in; containers save and restore it around each child.
    struct State
    {
        Matrix matrix;
        double alpha = 1.0;
        BlendMode blend = BlendMode::Normal;
    };

    // base maps stage points to output pixels (the viewport fit).
    explicit Painter(DrawList& list, const Matrix& base = Matrix::identity());

    const State& state() const { return _state; }
    void setState(const State& state) { _state = state; }
    // Enters a child: its transform, alpha and (unless Auto) blend mode combine with the current.
    void enter(const Matrix& local, double alpha, BlendMode blend);

    // Narrows clipping to a rectangle in the current local space (its axis-aligned bounds on
    // the output); false when nothing of it is visible, and then nothing was pushed.
    bool pushClip(const Rectangle& local);
    void popClip();
    // The current clip in output pixels, or an unbounded one.
    const ClipRect& clip() const { return _clip; }

    // A quad of the local rectangle, coloured 0xRRGGBB and multiplied by the current alpha;
    // textured with texture's region when texture is given. A disposed texture draws nothing.
    void drawQuad(const Rectangle& local, std::uint32_t color, const Texture* texture, double alpha = 1.0);
    // The same with explicit texture coordinates and texture data (glyphs, repeated regions).
    void drawQuad(const Rectangle& local, std::uint32_t color, const TextureData* data, float u0, float v0,
                  float u1, float v1, double alpha = 1.0);

    DrawList& list() { return _list; }

private:
    DrawList& _list;
    State _state;
    ClipRect _clip;
    // The clips to restore, innermost last. A painter is made every frame, so the usual nesting
    // depths stay in place and only deeper ones spill into the vector.
    static constexpr std::size_t INLINE_CLIPS = 8;
    std::array<ClipRect, INLINE_CLIPS> _clipStack{};
    std::vector<ClipRect> _deeperClips;
    std::size_t _clipDepth = 0;
};

} // namespace plat
