// The game window: an SDL window of the device screen size with its renderer, the stage fitted
// into it ("showAll", black bars), and its input turned into touches and wheel turns in stage
// points, text input, keys, close requests and focus changes (deactivate / activate).
#pragma once

#include "platform/display/TouchProcessor.h"
#include "platform/render/KeyEvent.h"
#include "platform/render/SdlRenderer.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Cursor;
struct SDL_Window;
union SDL_Event;

namespace plat {

class Stage;

struct WindowOptions
{
    std::string title = "Tessaroc";
    int width = 960;
    int height = 640;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
};

class Window
{
public:
    // Opens the window (initialising SDL video when needed); throws std::runtime_error.
    explicit Window(Stage& stage, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event; false once the window has been asked to close.
    bool processEvents();
    // Handles one event (processEvents feeds them here).
    void handleEvent(const SDL_Event& event);
    bool closeRequested() const { return _closeRequested; }

    // Draws the stage; present() shows it. A screenshot is taken between the two.
    void render();
    void present();
    void screenshot(const std::string& path) const;

    // Called when the window loses focus (deactivate) and gets it back (activate).
    void setOnDeactivate(std::function<void()> fn) { _onDeactivate = std::move(fn); }
    void setOnActivate(std::function<void()> fn) { _onActivate = std::move(fn); }
    // Text typed while text input is on (UTF-8), and key presses.
    void setOnTextInput(std::function<void(const std::string&)> fn) { _onTextInput = std::move(fn); }
    void setOnKeyDown(std::function<void(const KeyEvent&)> fn) { _onKeyDown = std::move(fn); }
    void startTextInput();
    void stopTextInput();

    SdlRenderer& renderer() { return *_renderer; }
    TouchProcessor& touches() { return _touches; }
    SDL_Window* sdl() const { return _window; }

private:
    Stage& _stage;
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    TouchProcessor _touches;
    bool _closeRequested = false;
    bool _mouseDown = false;
    bool _ownsVideo = false;
    SDL_Cursor* _handCursor = nullptr;
    SDL_Cursor* _arrowCursor = nullptr;
    bool _showingHand = false;
    std::function<void()> _onDeactivate;
    std::function<void()> _onActivate;
    std::function<void(const std::string&)> _onTextInput;
    std::function<void(const KeyEvent&)> _onKeyDown;

    void refit();
    Point toStage(double windowX, double windowY) const;
    void updateCursor();
};

} // namespace plat
