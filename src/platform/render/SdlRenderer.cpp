#include "platform/render/SdlRenderer.h"

#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/render/ViewportFit.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace plat {

// The draw list's vertices go to SDL as they are.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : _renderer(renderer), _surface(surface), _copies(renderer)
{
    _viewport = Rectangle(0, 0, outputWidth(), outputHeight());
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, bool vsync,
                                                    RendererChoice::Driver driver)
{
    SDL_Renderer* renderer = nullptr;
    if (driver == RendererChoice::Driver::Software) {
        // Without this SDL would show the software renderer's surface through a GL renderer of
        // its own, loading the very driver the software renderer is chosen to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // SDL's GL renderer keeps its shader programs: its fixed-function path (without them) came to
    // draw every textured quad of some screens as a plain white one, glyphs included.
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    }
    if (!renderer) {
        throw std::runtime_error(std::string("SdlRenderer::forWindow :: SDL_CreateRenderer failed >> ") +
                                 SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height)
{
    // ARGB8888 as a window's surface is: SDL has fast blitters onto it for tinted and faded
    // copies, while onto RGBA it falls back on its generic per-pixel one, some ten times slower.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        throw std::runtime_error(std::string("SdlRenderer::offscreen :: no surface >> ") + SDL_GetError());
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("SdlRenderer::offscreen :: no software renderer >> ") +
                                 SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer()
{
    for (auto& [id, upload] : _uploads) {
        SDL_DestroyTexture(upload.texture);
    }
    _copies.clear();
    SDL_DestroyRenderer(_renderer);
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
}

int SdlRenderer::outputWidth() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void SdlRenderer::fitViewport(double stageWidth, double stageHeight)
{
    _viewport = ViewportFit::showAll(stageWidth, stageHeight, outputWidth(), outputHeight());
}

std::string SdlRenderer::driverName() const
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(_renderer, &info) == 0 ? info.name : "unknown";
}

void SdlRenderer::deviceReset()
{
    for (auto& [id, upload] : _uploads) {
        SDL_DestroyTexture(upload.texture);
    }
    _uploads.clear();
    _copies.clear();
}

void SdlRenderer::dropStaleUploads()
{
    for (auto it = _uploads.begin(); it != _uploads.end();) {
        auto data = it->second.data.lock();
        if (!data || data->disposed()) {
            SDL_DestroyTexture(it->second.texture);
            it = _uploads.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::textureFor(const TextureData* data)
{
    auto it = _uploads.find(data->id());
    if (it != _uploads.end()) {
        return it->second.texture;
    }
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             data->width(), data->height());
    if (!texture) {
        return nullptr; // too large for this device, or out of memory: the quads are skipped
    }
    SDL_UpdateTexture(texture, nullptr, data->pixels().data(), data->width() * 4);
    SDL_SetTextureScaleMode(texture, data->smoothing() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    ++_uploadCount;
    _uploads.emplace(data->id(), Upload{const_cast<TextureData*>(data)->weak_from_this(), texture, -1});
    return texture;
}

int SdlRenderer::sdlBlend(int mode)
{
    switch (static_cast<BlendMode>(mode)) {
    case BlendMode::Add:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Screen:
        if (_screenBlend < 0) {
            _screenBlend = static_cast<int>(SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
        }
        return _screenBlend;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

void SdlRenderer::draw(const DrawList& list)
{
    _drawCalls = 0;
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices().data());
    if (_software) {
        // SDL's software renderer draws a quad that is an axis-aligned rectangle as a plain
        // (at most flipped) copy, which loses a turn by 90 or 270 degrees. A hair's offset on one
        // corner sends such quads down its triangle path instead.
        _scratch = list.vertices();
        for (std::size_t q = 0; q + 3 < _scratch.size(); q += 4) {
            Vertex* v = &_scratch[q];
            if (v[0].x == v[1].x && v[0].y != v[1].y) {
                v[1].x += 0.001f;
            }
        }
        vertices = reinterpret_cast<const SDL_Vertex*>(_scratch.data());
    }
    std::size_t maxQuads = 0;
    for (const DrawBatch& batch : list.batches()) {
        maxQuads = std::max<std::size_t>(maxQuads, batch.quadCount);
    }
    const std::vector<int>& indices = DrawList::indices(maxQuads);
    ClipRect current;
    for (const DrawBatch& batch : list.batches()) {
        SDL_Texture* texture = nullptr;
        int blend = sdlBlend(static_cast<int>(batch.blend));
        if (batch.texture) {
            texture = textureFor(batch.texture);
            if (!texture) {
                continue;
            }
            Upload& upload = _uploads[batch.texture->id()];
            if (upload.blend != blend) {
                // Custom modes are missing on some renderers: plain blending then.
                if (SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(blend)) != 0) {
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                }
                upload.blend = blend;
            }
        } else if (SDL_SetRenderDrawBlendMode(_renderer, static_cast<SDL_BlendMode>(blend)) != 0) {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        }
        if (!(batch.clip == current)) {
            current = batch.clip;
            if (current.enabled) {
                SDL_Rect rect{current.x, current.y, current.width, current.height};
                SDL_RenderSetClipRect(_renderer, &rect);
            } else {
                SDL_RenderSetClipRect(_renderer, nullptr);
            }
        }
        if (_software && texture) {
            drawSoftware(*batch.texture, texture, vertices + batch.firstVertex, batch.quadCount, indices,
                         blend);
        } else {
            SDL_RenderGeometry(_renderer, texture, vertices + batch.firstVertex,
                               static_cast<int>(batch.quadCount * 4), indices.data(),
                               static_cast<int>(batch.quadCount * 6));
        }
        ++_drawCalls;
    }
    if (current.enabled) {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

namespace {

// An upright quad of one colour whose picture is not turned or mirrored: a plain copy draws it.
bool isPlainCopy(const SDL_Vertex* v)
{
    const auto same = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
           v[0].position.x == v[2].position.x && v[1].position.x == v[3].position.x &&
           v[1].position.x > v[0].position.x && v[2].position.y > v[0].position.y &&
           v[0].tex_coord.y == v[1].tex_coord.y && v[2].tex_coord.y == v[3].tex_coord.y &&
           v[0].tex_coord.x == v[2].tex_coord.x && v[1].tex_coord.x == v[3].tex_coord.x &&
           v[1].tex_coord.x > v[0].tex_coord.x && v[2].tex_coord.y > v[0].tex_coord.y &&
           same(v[0].color, v[1].color) && same(v[0].color, v[2].color) && same(v[0].color, v[3].color);
}

} // namespace

void SdlRenderer::drawSoftware(const TextureData& data, SDL_Texture* texture, const SDL_Vertex* vertices,
                               std::uint32_t quadCount, const std::vector<int>& indices, int blend)
{
    // SDL's software renderer fills every quad of a geometry call triangle by triangle, some 20 to
    // 30 ns a pixel: a full-stage picture then costs over 15 ms. Its copies are blits, several
    // times faster, so the upright quads go out as copies and only the others as triangles.
    const auto width = static_cast<float>(data.width());
    const auto height = static_cast<float>(data.height());
    std::uint32_t run = 0;
    const auto flush = [&](std::uint32_t end) {
        if (end > run) {
            SDL_RenderGeometry(_renderer, texture, vertices + run * 4, static_cast<int>((end - run) * 4),
                               indices.data(), static_cast<int>((end - run) * 6));
        }
    };
    for (std::uint32_t q = 0; q < quadCount; ++q) {
        const SDL_Vertex* v = vertices + q * 4;
        if (!isPlainCopy(v)) {
            continue;
        }
        flush(q);
        run = q + 1;
        const float u0 = v[0].tex_coord.x * width;
        const float v0 = v[0].tex_coord.y * height;
        const SDL_Rect source{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                              static_cast<int>(std::lround(v[1].tex_coord.x * width - u0)),
                              static_cast<int>(std::lround(v[2].tex_coord.y * height - v0))};
        const SDL_FRect target{v[0].position.x, v[0].position.y, v[1].position.x - v[0].position.x,
                               v[2].position.y - v[0].position.y};
        const SDL_Color& color = v[0].color;
        const TintedCopyCache::Key key{data.id(),
                                       source.x,
                                       source.y,
                                       source.w,
                                       source.h,
                                       static_cast<int>(std::lround(target.w)),
                                       static_cast<int>(std::lround(target.h)),
                                       static_cast<std::uint32_t>(color.r) << 24 |
                                           static_cast<std::uint32_t>(color.g) << 16 |
                                           static_cast<std::uint32_t>(color.b) << 8 | color.a,
                                       blend};
        if (const TintedCopyCache::Copy* copy = _copies.find(data, key)) {
            // The copy is at the drawn size: its rows are the target's, scaled by a hair at most.
            const float scale = target.h / static_cast<float>(key.drawnHeight);
            for (const TintedCopyCache::Rows& rows : copy->rows) {
                const SDL_Rect part{0, rows.first, key.drawnWidth, rows.count};
                const SDL_FRect drawn{target.x, target.y + static_cast<float>(rows.first) * scale, target.w,
                                      static_cast<float>(rows.count) * scale};
                SDL_RenderCopyF(_renderer, copy->texture, &part, &drawn);
            }
            continue;
        }
        const bool tinted = color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255;
        if (tinted) {
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
        }
        SDL_RenderCopyF(_renderer, texture, &source, &target);
        if (tinted) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
    }
    flush(quadCount);
}

void SdlRenderer::render(Stage& stage)
{
    dropStaleUploads();
    _copies.nextFrame();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    std::uint32_t color = stage.color();
    auto red = static_cast<Uint8>(color >> 16), green = static_cast<Uint8>(color >> 8),
         blue = static_cast<Uint8>(color);
    // A viewport that fills the output needs neither bars nor a clip: one clear does it all.
    bool bars = _viewport.x > 0.0 || _viewport.y > 0.0 || _viewport.width < outputWidth() ||
                _viewport.height < outputHeight();
    if (bars) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_SetRenderDrawColor(_renderer, red, green, blue, 255);
        SDL_FRect area{static_cast<float>(_viewport.x), static_cast<float>(_viewport.y),
                       static_cast<float>(_viewport.width), static_cast<float>(_viewport.height)};
        SDL_RenderFillRectF(_renderer, &area);
    } else {
        SDL_SetRenderDrawColor(_renderer, red, green, blue, 255);
        SDL_RenderClear(_renderer);
    }

    double sx = stage.stageWidth() > 0 ? _viewport.width / stage.stageWidth() : 1.0;
    double sy = stage.stageHeight() > 0 ? _viewport.height / stage.stageHeight() : 1.0;
    Matrix base = Matrix{sx, 0, 0, sy, _viewport.x, _viewport.y} * stage.transformationMatrix();
    _list.clear();
    Painter painter(_list, base);
    if (!bars) {
        stage.render(painter);
    } else if (painter.pushClip(Rectangle(0, 0, stage.stageWidth(), stage.stageHeight()))) {
        // Nothing of the stage shows outside its viewport: the bars stay black.
        stage.render(painter);
        painter.popClip();
    }
    draw(_list);
}

void SdlRenderer::present()
{
    SDL_RenderPresent(_renderer);
}

RgbaImage SdlRenderer::readPixels() const
{
    RgbaImage image;
    image.width = outputWidth();
    image.height = outputHeight();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             image.width * 4) != 0) {
        throw std::runtime_error(std::string("SdlRenderer::readPixels :: failed >> ") + SDL_GetError());
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255; // the screen is opaque whatever its alpha channel holds
    }
    return image;
}

void SdlRenderer::writePng(const std::string& path) const
{
    ImageCodec::writePng(readPixels(), path);
}

} // namespace plat
