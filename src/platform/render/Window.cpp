/*
 * Opens an SDL window with its renderer and turns SDL events into touches, hovers, wheel turns and
 * callbacks. Pointer positions pass from window units to output pixels and then, through the
 * renderer's viewport, to stage points, so the viewport is refitted whenever the window size
 * changes. The mouse is touch 0 and shares one pressed flag across its events: motion drags while
 * it is set and hovers otherwise. A close request only sets a flag, which processEvents reports
 * once the queue is empty.
 */
#include "platform/render/Window.h"

#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/render/RendererChoice.h"
#include "platform/render/ViewportFit.h"

#include <SDL.h>

#include <stdexcept>

namespace plat {

// Key codes from SDL are handed to the key callback unconverted, so these constants must equal
// SDL's own.
static_assert(KeyEvent::KEY_BACKSPACE == SDLK_BACKSPACE && KeyEvent::KEY_RETURN == SDLK_RETURN &&
              KeyEvent::KEY_KEYPAD_ENTER == SDLK_KP_ENTER);

Window::Window(Stage& stage, const WindowOptions& options) : _stage(stage), _touches(stage)
{
    // Video is shut down later only if it was started here, so a program that already had it
    // running keeps it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error(std::string("Window :: SDL video init failed >> ") + SDL_GetError());
        }
        _ownsVideo = true;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!_window) {
        // Copied before the subsystem is shut down, since later SDL calls can overwrite the error
        // text.
        std::string error = SDL_GetError();
        if (_ownsVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        throw std::runtime_error("Window :: SDL_CreateWindow failed >> " + error);
    }
    try {
        _renderer = SdlRenderer::forWindow(_window, options.vsync, RendererChoice::forWindow(_window));
    } catch (...) {
        // The destructor does not run when a constructor throws, so the window and video must be
        // released by hand before rethrowing.
        SDL_DestroyWindow(_window);
        if (_ownsVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        throw;
    }
    // Either cursor may come back null; updateCursor then leaves the pointer as it is.
    _handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    _arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    refit();
}

Window::~Window()
{
    // Released explicitly while its window still exists: members are otherwise destroyed only
    // after this body, when the window is gone.
    _renderer.reset();
    if (_handCursor) {
        SDL_FreeCursor(_handCursor);
    }
    if (_arrowCursor) {
        SDL_FreeCursor(_arrowCursor);
    }
    SDL_DestroyWindow(_window);
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::refit()
{
    _renderer->fitViewport(_stage.stageWidth(), _stage.stageHeight());
}

Point Window::toStage(double windowX, double windowY) const
{
    // Mouse positions come in window units, which differ from output pixels on high-DPI screens.
    int windowWidth = 1, windowHeight = 1;
    // With a 960 wide window and 1920 output pixels, x 480 becomes pixel 960. The max with 1 below
    // avoids dividing by zero when the window has no size.
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    double px = windowX * _renderer->outputWidth() / std::max(1, windowWidth);
    double py = windowY * _renderer->outputHeight() / std::max(1, windowHeight);
    return ViewportFit::toStage(_renderer->viewport(), _stage.stageWidth(), _stage.stageHeight(), px, py);
}

bool Window::processEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
    return !_closeRequested;
}

void Window::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        _closeRequested = true;
        _touches.cancelAll();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _closeRequested = true;
            _touches.cancelAll();
            break;
        // One resize can raise both events; refitting twice is harmless because it works from the
        // current output size.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            refit();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _touches.cancelAll();
            // The release may never arrive after focus is lost. With the flag cleared, later
            // motion hovers instead of dragging a cancelled touch, and a late release is ignored.
            _mouseDown = false;
            if (_onDeactivate) {
                _onDeactivate();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (_onActivate) {
                _onActivate();
            }
            break;
        case SDL_WINDOWEVENT_LEAVE:
            _touches.hoverOut();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        _renderer->deviceReset();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; the finger events below already cover them.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            Point p = toStage(event.button.x, event.button.y);
            _mouseDown = true;
            _touches.began(0, p.x, p.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            Point p = toStage(event.motion.x, event.motion.y);
            if (_mouseDown) {
                _touches.moved(0, p.x, p.y);
            } else {
                _touches.hover(p.x, p.y);
                updateCursor();
            }
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // Needs a press seen earlier, so a release whose press was cancelled by focus loss, or
        // never arrived here, ends no touch.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            Point p = toStage(event.button.x, event.button.y);
            _mouseDown = false;
            _touches.ended(0, p.x, p.y);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
            Point p = toStage(event.wheel.mouseX, event.wheel.mouseY);
#else
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            Point p = toStage(mx, my);
#endif
            // A flipped direction negates both axes: a preciseY of 1 is passed on as -1 normally
            // and as 1 when flipped.
            double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
            // SDL counts a turn away from the user as positive y; ours scrolls down when positive.
            _touches.wheel(p.x, p.y, flip * event.wheel.preciseX, -flip * event.wheel.preciseY);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // units for toStage: 0.5 across a 960 wide window is 480.
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
        Point p = toStage(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight);
        // Finger ids are any 64-bit numbers; ours count from 1 (0 is the mouse).
        int id = static_cast<int>((event.tfinger.fingerId & 0x3FFFFFFF) + 1);
        if (event.type == SDL_FINGERDOWN) {
            _touches.began(id, p.x, p.y);
        } else if (event.type == SDL_FINGERMOTION) {
            _touches.moved(id, p.x, p.y);
        } else {
            _touches.ended(id, p.x, p.y);
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (_onTextInput) {
            _onTextInput(event.text.text);
        }
        break;
    case SDL_KEYDOWN:
        if (_onKeyDown) {
            KeyEvent key;
            key.keyCode = event.key.keysym.sym;
            key.scanCode = event.key.keysym.scancode;
            key.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            key.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            key.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            key.repeat = event.key.repeat != 0;
            _onKeyDown(key);
        }
        break;
    default:
        break;
    }
}

void Window::updateCursor()
{
    bool hand = false;
    // Climbs from the hovered object to its nearest Button, which alone decides: a disabled button
    // inside an enabled one still shows the arrow. Locking each parent keeps it alive while it is
    // examined, and an expired or missing parent ends the climb.
    for (auto target = _touches.hoverTarget(); target;
         target = target->parent() ? target->parent()->weak_from_this().lock() : nullptr) {
        if (auto* button = dynamic_cast<Button*>(target.get())) {
            hand = button->useHandCursor() && button->enabled();
            break;
        }
    }
    // Runs on every hover motion, so SDL is called only when the shape changes; the flag must
    // record what was last set.
    if (hand != _showingHand && _handCursor && _arrowCursor) {
        SDL_SetCursor(hand ? _handCursor : _arrowCursor);
        _showingHand = hand;
    }
}

void Window::render()
{
    _renderer->render(_stage);
}

void Window::present()
{
    _renderer->present();
}

void Window::screenshot(const std::string& path) const
{
    _renderer->writePng(path);
}

void Window::startTextInput()
{
    SDL_StartTextInput();
}

void Window::stopTextInput()
{
    SDL_StopTextInput();
}

} // namespace plat
