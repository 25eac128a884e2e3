// A developer's look at the screen kit in the running game (the "--demo kit" switch): it signs in
// a new guest at the login scene, takes it past the lessons on the game's side, then, once the
// village is built, shows the real status bar on "MenuLayer" over a plain
// backdrop; a tap on the backdrop brings a message of three texts, and its last OK the story
// dialog with two speakers. Each stage writes a log line ("KitDemo :: ...") that the screenshot
// script waits for. Not part of the game: nothing else creates it.
#pragma once

#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"

#include <memory>
#include <string>

namespace plat {
class DisplayObject;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class KitDemo
{
public:
    static constexpr const char* GUEST_NAME = "Aiko";
    // The speakers of the dialog: two story characters of the NPC table.
    static constexpr int FIRST_SPEAKER = 20003;
    static constexpr int SECOND_SPEAKER = 20004;

    // The texts it shows.
    static const utils::AssetManifest& assets();

    // Starts watching the game's scenes on the main frame clock.
    KitDemo();
    ~KitDemo();
    KitDemo(const KitDemo&) = delete;
    KitDemo& operator=(const KitDemo&) = delete;

private:
    enum class Stage
    {
        Login,
        Village,
        Messages,
        Dialog
    };

    Stage _stage = Stage::Login;
    bool _loginAsked = false;
    bool _pastLessons = false;
    plat::CallId _watch = 0;
    std::shared_ptr<plat::DisplayObject> _backdrop;
    plat::Owner _owner;

    void watch();
    void showStatusBar();
    void showMessages();
    void showDialog();
};

} // namespace vk::mobile::view
