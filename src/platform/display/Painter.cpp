/*
 * Turns local rectangles into output-pixel quads, using a state that builds up on the way down the
 * tree. enter() folds a child's values into that state and cannot undo it, so the caller keeps a
 * copy of state() and puts it back with setState(). The clip is not part of State: it has its own
 * stack, and each pushClip() that returned true needs one popClip().
 */
#include "platform/display/Painter.h"

#include "platform/display/Texture.h"

#include <algorithm>
#include <cmath>

namespace plat {

Painter::Painter(DrawList& list, const Matrix& base) : _list(list)
{
    _state.matrix = base;
}

void Painter::enter(const Matrix& local, double alpha, BlendMode blend)
{
    // The child's matrix stands on the right so that it applies first, before its parents'
    // transforms.
    _state.matrix = _state.matrix * local;
    _state.alpha *= alpha;
    if (blend != BlendMode::Auto) {
        _state.blend = blend;
    }
}

bool Painter::pushClip(const Rectangle& local)
{
    Rectangle out = _state.matrix.transformRect(local);
    // Rounding edges rather than sizes lets clips that share an edge meet without a gap or
    // overlap.
    int l = static_cast<int>(std::lround(out.x));
    int t = static_cast<int>(std::lround(out.y));
    int r = static_cast<int>(std::lround(out.right()));
    int b = static_cast<int>(std::lround(out.bottom()));
    if (_clip.enabled) {
        l = std::max(l, _clip.x);
        t = std::max(t, _clip.y);
        r = std::min(r, _clip.x + _clip.width);
        b = std::min(b, _clip.y + _clip.height);
    }
    if (r <= l || b <= t) {
        return false;
    }
    // What is saved is the outer clip, so the first entry is the unclipped state.
    if (_clipDepth < INLINE_CLIPS) {
        _clipStack[_clipDepth] = _clip;
    } else {
        _deeperClips.push_back(_clip);
    }
    ++_clipDepth;
    _clip = {true, l, t, r - l, b - t};
    return true;
}

void Painter::popClip()
{
    if (_clipDepth == 0) {
        return;
    }
    // Counting down first makes the test pick the store that pushClip() used: depth 9 becomes 8,
    // which lies in the vector.
    --_clipDepth;
    if (_clipDepth < INLINE_CLIPS) {
        _clip = _clipStack[_clipDepth];
    } else {
        _clip = _deeperClips.back();
        _deeperClips.pop_back();
    }
}

void Painter::drawQuad(const Rectangle& local, std::uint32_t color, const Texture* texture, double alpha)
{
    if (!texture) {
        drawQuad(local, color, nullptr, 0, 0, 1, 1, alpha);
        return;
    }
    const TextureData* data = texture->drawableData();
    if (!data) {
        return;
    }
    drawQuad(local, color, data, texture->u0(), texture->v0(), texture->u1(), texture->v1(), alpha);
}

void Painter::drawQuad(const Rectangle& local, std::uint32_t color, const TextureData* data, float u0,
                       float v0, float u1, float v1, double alpha)
{
    double a = _state.alpha * alpha;
    if (a <= 0.0) {
        return;
    }
    const Matrix& m = _state.matrix;
    auto r = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    auto g = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    auto b = static_cast<std::uint8_t>(color & 0xFF);
    // Adding 0.5 rounds to nearest, so alpha 0.5 gives 128; the cap keeps the value within a byte.
    auto al = static_cast<std::uint8_t>(std::min(a, 1.0) * 255.0 + 0.5);
    double x0 = local.x, y0 = local.y, x1 = local.right(), y1 = local.bottom();
    // Each corner is transformed on its own, so rotation and skew survive, in the corner order
    // addQuad() expects.
    Vertex v[4] = {
        {static_cast<float>(m.a * x0 + m.c * y0 + m.tx), static_cast<float>(m.b * x0 + m.d * y0 + m.ty), r, g,
         b, al, u0, v0},
        {static_cast<float>(m.a * x1 + m.c * y0 + m.tx), static_cast<float>(m.b * x1 + m.d * y0 + m.ty), r, g,
         b, al, u1, v0},
        {static_cast<float>(m.a * x0 + m.c * y1 + m.tx), static_cast<float>(m.b * x0 + m.d * y1 + m.ty), r, g,
         b, al, u0, v1},
        {static_cast<float>(m.a * x1 + m.c * y1 + m.tx), static_cast<float>(m.b * x1 + m.d * y1 + m.ty), r, g,
         b, al, u1, v1},
    };
    _list.addQuad(v, data, _state.blend, _clip);
}

} // namespace plat
