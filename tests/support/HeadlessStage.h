// A stage without a window for driving screens in tests: drawn by the null renderer, searched by
// name paths, tapped through real hit-testing, its texts read and its popups answered.
//
// Name paths are relative to the root (the root stage once built, else the stage): segments
// split at "/", each matching a child's name; "*" matches any one child and "**" any number of
// levels, none included ("PopupLayer/**/Yes"). When several objects match, the one drawn on top
// counts.
#pragma once

#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"
#include "platform/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vk::mobile::view {
class GameStage;
}

namespace testing_support {

class HeadlessStage
{
public:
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

    // Draws one frame, as a window would (no pixels).
    void render();
    const plat::NullRenderer& renderer() const { return _renderer; }

    // The object of a name path drawn on top, or null.
    plat::DisplayObject* find(const std::string& path) const;
    // Every object of a name path, in drawing order.
    std::vector<plat::DisplayObject*> findAll(const std::string& path) const;
    // The names from the root down to object, joined by "/".
    std::string pathOf(const plat::DisplayObject* object) const;

    // Touches the centre of the object of path (began, then ended, at one point). Fails, without
    // touching, when nothing matches, when the object is not on the stage or not visible, or when
    // hit-testing that point finds another object first (something covering it, or the object
    // not touchable).
    testing::AssertionResult tap(const std::string& path);
    testing::AssertionResult tap(plat::DisplayObject& object);

    // The text of a text field, or the label of a button, at path; "" with a test failure when
    // there is none.
    std::string text(const std::string& path) const;
    // Taps the button of that name in a popup on top ("PopupLayer/**/" + button).
    testing::AssertionResult answerPopup(const std::string& button);

private:
    std::shared_ptr<plat::Stage> _stage; // shared: touches on its empty area target it
    plat::NullRenderer _renderer;
    plat::TouchProcessor _touches;
    std::shared_ptr<plat::DisplayObject> _root;
    bool _ownsRoot = true;
};

} // namespace testing_support
