// Draws the display tree with SDL2: batches of textured, vertex-coloured quads go out through
// SDL_RenderGeometry, one call per batch; textures are uploaded from their CPU copies on first
// use and again after a device reset. Works on a window or offscreen on a memory surface.
#pragma once

#include "platform/display/DrawList.h"
#include "platform/display/Rectangle.h"
#include "platform/io/ImageCodec.h"
#include "platform/render/RendererChoice.h"
#include "platform/render/TintedCopyCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Texture;
struct SDL_Window;

namespace plat {

class Stage;

class SdlRenderer
{
public:
    // A renderer for a window: SDL's pick, or its software renderer when asked (without vsync,
    // which it does not have); throws std::runtime_error.
    static std::unique_ptr<SdlRenderer>
    forWindow(SDL_Window* window, bool vsync = false,
              RendererChoice::Driver driver = RendererChoice::Driver::Default);
    // A software renderer drawing into memory: no window or video device needed.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Output size in pixels.
    int outputWidth() const;
    int outputHeight() const;
    // Where the stage is drawn, in output pixels; by default the "showAll" fit of the output.
    Rectangle viewport() const { return _viewport; }
    void setViewport(const Rectangle& viewport) { _viewport = viewport; }
    // Fits the stage into the current output size ("showAll").
    void fitViewport(double stageWidth, double stageHeight);

    // Clears the output black (the letterbox bars), fills the viewport with the stage colour and
    // draws the tree.
    void render(Stage& stage);
    // Shows the frame (windows only).
    void present();
    // The output as RGBA pixels; call after render and before present.
    RgbaImage readPixels() const;
    // Writes the output as PNG (after render, before present); throws on failure.
    void writePng(const std::string& path) const;

    // Forgets every upload: textures go up again from their CPU copies when next drawn. Called
    // for SDL_RENDER_DEVICE_RESET and SDL_RENDER_TARGETS_RESET.
    void deviceReset();

    // Figures of the last frame.
    std::size_t drawCalls() const { return _drawCalls; }
    std::size_t quadCount() const { return _list.quadCount(); }
    std::size_t uploadedTextures() const { return _uploads.size(); }
    std::size_t uploadCount() const { return _uploadCount; }
    // Tinted or faded regions the software renderer keeps ready-made copies of.
    std::size_t tintedCopies() const { return _copies.size(); }
    std::string driverName() const;
    SDL_Renderer* sdl() const { return _renderer; }

    // Sends a draw list as it is (the viewport transform already applied).
    void draw(const DrawList& list);

private:
    struct Upload
    {
        std::weak_ptr<TextureData> data;
        SDL_Texture* texture = nullptr;
        int blend = -1;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);

    SDL_Renderer* _renderer;
    SDL_Surface* _surface; // offscreen target, owned; null for windows
    Rectangle _viewport;
    std::unordered_map<std::uint64_t, Upload> _uploads;
    DrawList _list;
    std::size_t _drawCalls = 0;
    std::size_t _uploadCount = 0;
    int _screenBlend = -1; // the custom blend mode for "screen", or -1 before it is made
    bool _software = false;
    std::vector<Vertex> _scratch;
    TintedCopyCache _copies;

    SDL_Texture* textureFor(const TextureData* data);
    int sdlBlend(int mode);
    void dropStaleUploads();
    // A batch of textured quads on the software renderer.
    void drawSoftware(const TextureData& data, SDL_Texture* texture, const SDL_Vertex* vertices,
                      std::uint32_t quadCount, const std::vector<int>& indices, int blend);
};

} // namespace plat
