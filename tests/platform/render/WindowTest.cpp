// Window input on SDL's dummy video driver: mouse and finger events become touches in stage
// points, focus changes become deactivate/activate, and close, text and key events arrive.
#include "platform/render/Window.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/WheelEvent.h"

#include "support/TestClock.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Feeds hand-built SDL events to a Window and checks what comes out at the display list, the
// callbacks and the renderer. SetUp puts a 100 x 100 target at 400,300 on the stage, and its
// listener adds each touch to seen as "phase id x,y", so a test compares a whole gesture as a list
// of strings. The helpers mouse() and windowEvent() call handleEvent directly, so nothing waits in
// SDL's queue and results can be read right after each call.
struct WindowTest : ::testing::Test
{
    testing_support::TestClock clock;
    Stage stage{960, 640};
    // Made in SetUp and not here, so that a failing constructor can skip the test. Members are
    // destroyed in reverse order, so the window goes before the stage it was built on.
    std::unique_ptr<Window> window;
    std::shared_ptr<Quad> target = std::make_shared<Quad>(100, 100);
    std::vector<std::string> seen;

    void SetUp() override
    {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so no test
        // runs with a null window. Any std::exception from the constructor leads to a skip, not a
        // failure.
        try {
            window = std::make_unique<Window>(stage, options);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no video device: " << e.what();
        }
        target->setX(400);
        target->setY(300);
        stage.addChild(target);
        // The casts to int cut off fractions, so test positions must reach the stage as whole
        // points: 449.99 would be recorded as 449.
        target->addEventListener(TouchEvent::TOUCH, [this](Event& e) {
            for (const Touch& t : TouchEvent::from(e)->getTouches(target.get())) {
                seen.push_back(std::string(touchPhaseName(t.phase)) + " " + std::to_string(t.id) + " " +
                               std::to_string(static_cast<int>(t.globalX)) + "," +
                               std::to_string(static_cast<int>(t.globalY)));
            }
        });
    }

    // Any type other than SDL_MOUSEMOTION is filled in as a left-button event. The tests expect
    // stage points equal to the x and y given here.
    void mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        window->handleEvent(e);
    }

    void windowEvent(Uint8 kind)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        window->handleEvent(e);
    }
};

} // namespace

TEST_F(WindowTest, MouseBecomesTouchZeroInStagePoints)
{
    mouse(SDL_MOUSEMOTION, 410, 310);
    mouse(SDL_MOUSEBUTTONDOWN, 420, 320);
    mouse(SDL_MOUSEMOTION, 430, 330);
    mouse(SDL_MOUSEBUTTONUP, 430, 330);
    EXPECT_EQ(seen, (std::vector<std::string>{"hover 0 410,310", "began 0 420,320", "moved 0 430,330",
                                              "ended 0 430,330"}));
}

TEST_F(WindowTest, FingersBecomeTouchesWithTheirOwnIds)
{
    // Finger 5 is expected as touch 6, one higher, while the mouse is touch 0. Finger positions
    // are fractions of the window: 450/960 = 0.46875 and 350/640 = 0.546875 are both exact in a
    // float, so the truncated results are still 450,350.
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    e.tfinger.x = 450.0f / 960.0f;
    e.tfinger.y = 350.0f / 640.0f;
    window->handleEvent(e);
    e.type = SDL_FINGERUP;
    window->handleEvent(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 6 450,350", "ended 6 450,350"}));
}

TEST_F(WindowTest, FocusLossDeactivatesAndEndsTouches)
{
    int deactivated = 0, activated = 0;
    window->setOnDeactivate([&] { ++deactivated; });
    window->setOnActivate([&] { ++activated; });
    // Leaves one touch active, so that losing focus has something to end.
    mouse(SDL_MOUSEBUTTONDOWN, 420, 320);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(window->touches().activeTouchCount(), 0u);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "ended 0 420,320");
    mouse(SDL_MOUSEBUTTONUP, 420, 320); // the stray release after refocusing is ignored
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(activated, 1);
    // One "began" and the "ended" from the focus loss; a third entry would mean that the stray
    // release got through.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WindowTest, CloseTextAndKeys)
{
    std::string typed;
    int keys = 0;
    window->setOnTextInput([&](const std::string& text) { typed += text; });
    window->setOnKeyDown([&](const KeyEvent& key) { keys += key.keyCode == SDLK_BACKSPACE ? 1 : 0; });
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "h\xC3\xA9", sizeof(e.text.text));
    window->handleEvent(e);
    // SDL_Event is a union, so the text event shares its storage with the key event filled in
    // next.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    window->handleEvent(e);
    EXPECT_EQ(typed, "h\xC3\xA9");
    EXPECT_EQ(keys, 1);

    EXPECT_FALSE(window->closeRequested());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(window->closeRequested());
    // After a close request processEvents returns false, which can end a main loop.
    EXPECT_FALSE(window->processEvents());
}

TEST_F(WindowTest, TheWheelReachesWhatLiesUnderThePointer)
{
    std::vector<double> deltas;
    target->addEventListener(WheelEvent::WHEEL,
                             [&](Event& e) { deltas.push_back(WheelEvent::from(e)->deltaY()); });
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f; // turned away from the player: scrolls up
    e.wheel.mouseX = 450;
    e.wheel.mouseY = 350;
    window->handleEvent(e);
    // The same 1.5 with the direction flipped must give the opposite sign, so the expected deltas
    // are -1.5 and then 1.5.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    window->handleEvent(e);
    // The target covers x from 400 to 500, so this third event adds no delta.
    e.wheel.mouseX = 10; // not over the target
    window->handleEvent(e);
    EXPECT_EQ(deltas, (std::vector<double>{-1.5, 1.5}));
}

TEST_F(WindowTest, DeviceResetDropsUploads)
{
    // 4 x 4 pixels at four bytes each make the 64 bytes.
    auto image = Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255));
    stage.addChild(std::make_shared<Image>(image));
    window->render();
    EXPECT_EQ(window->renderer().uploadedTextures(), 1u);
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    window->handleEvent(e);
    EXPECT_EQ(window->renderer().uploadedTextures(), 0u);
    // The image is still on the stage, so drawing it again uploads its texture anew and the count
    // returns to 1.
    window->render();
    EXPECT_EQ(window->renderer().uploadedTextures(), 1u);
}
