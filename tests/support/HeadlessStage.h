// A stage without a window for driving screens in tests: drawn by the null renderer, searched by
// name paths, touched the way a finger does (through real hit-testing and the stage's touch
// processor, frame by frame), its texts and states read and its popups answered.
//
// Name paths are relative to the root (the root stage once built, else the stage): segments
// split at "/", each matching a child's name; "*" matches any one child and "**" any number of
// levels, none included ("PopupLayer/**/Yes"). When several objects match, the one drawn on top
// counts. Readers fail the test, naming the nearest paths that exist, when nothing matches.
#pragma once

#include "platform/display/Point.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"
#include "platform/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk::mobile::view {
class GameStage;
}

namespace testing_support {

class HeadlessStage
{
public:
    static constexpr double FRAME = 1.0 / 60.0;
    // Frames a popup gets to come in before it is answered anyway.
    static constexpr int POPUP_FRAMES = 120;

    HeadlessStage();
    // Drives a stage that something else built (the game's entry); its first child is the root.
    explicit HeadlessStage(std::shared_ptr<plat::Stage> stage);
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    plat::Stage& stage() { return *_stage; }
    plat::TouchProcessor& touches() { return _touches; }

    // Builds the root stage on the stage (it reads its packaged files below Config::STATIC_SERVER).
    vk::mobile::view::GameStage& buildGameStage();
    // Puts another root on the stage instead.
    void setRoot(std::shared_ptr<plat::DisplayObject> root);
    plat::DisplayObject& root() const;
    vk::mobile::view::GameStage* gameStage() const;

    // One frame of whatever drives the stage. Unset, the main frame clock moves 1/60 s and the
    // stage is drawn; a whole game run sets it to its own frame (the server's replies taken in).
    std::function<void()> onFrame;
    void frame();
    // Draws one frame, as a window would (no pixels).
    void render();
    const plat::NullRenderer& renderer() const { return _renderer; }

    // ---- finding ----
    // The object of a name path drawn on top, or null.
    plat::DisplayObject* find(const std::string& path) const;
    // Every object of a name path, in drawing order.
    std::vector<plat::DisplayObject*> findAll(const std::string& path) const;
    // The names from the root down to object, joined by "/".
    std::string pathOf(const plat::DisplayObject* object) const;
    // "nothing matches <path>; nearest: ..." with the existing paths closest to it.
    std::string describeMissing(const std::string& path) const;

    // ---- touching ----
    // Touches the centre of the object of path: began, one frame, ended, through the touch
    // processor. Fails, without touching, when nothing matches, when the object is not on the
    // stage or not visible, or when hit-testing that point finds another object first (something
    // covering it, or the object not touchable); the message names what was hit instead.
    testing::AssertionResult tap(const std::string& path);
    testing::AssertionResult tap(plat::DisplayObject& object);
    // A touch at a stage point, whatever lies there.
    void tapAt(double x, double y);
    // Drags a finger by (dx, dy) in steps moves, one frame apart, and lifts it at the end point.
    // From an object of a path, its centre must be hit first (as for a tap).
    testing::AssertionResult drag(const std::string& path, double dx, double dy, int steps = 8);
    void drag(plat::Point from, double dx, double dy, int steps = 8);
    // Lets the popup button of that name come to rest (a slide-in), then taps it
    // ("PopupLayer/**/" + button).
    testing::AssertionResult answerPopup(const std::string& button);

    // ---- reading ----
    // The text of a text field, or the label of a button, at path.
    std::string text(const std::string& path) const;
    // The object and all its parents visible, and on the stage (alpha is read apart).
    testing::AssertionResult isVisible(const std::string& path) const;
    // The alpha it shows with: its own times every parent's.
    double alpha(const std::string& path) const;
    double ownAlpha(const std::string& path) const;
    // A button that is enabled (a disabled one still takes touches: the screen answers them).
    testing::AssertionResult isEnabled(const std::string& path) const;
    // The object and all its parents touchable.
    testing::AssertionResult isTouchable(const std::string& path) const;
    // The id an icon widget shows: its name "AssetIcon_" + id or "icon" + id, or the first such
    // name below it (a placeholder holding an icon); none when there is no icon there.
    std::optional<int> iconId(const std::string& path) const;
    // Every icon id below path (itself included), in drawing order.
    std::vector<int> iconIds(const std::string& path) const;

private:
    std::shared_ptr<plat::Stage> _stage; // shared: touches on its empty area target it
    plat::NullRenderer _renderer;
    plat::TouchProcessor _touches;
    std::shared_ptr<plat::DisplayObject> _root;
    bool _ownsRoot = true;

    // The object of path, or null with a test failure naming the nearest paths.
    plat::DisplayObject* require(const std::string& path) const;
    // Success when the object's centre hits it; the point goes into at.
    testing::AssertionResult reachable(plat::DisplayObject& object, plat::Point& at) const;
};

} // namespace testing_support
