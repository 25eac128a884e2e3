// A developer's look at the screens that nothing opens yet: once a new guest is in the village, it
// shows the quest result with a sample reward, the cut scene, the prize reveal of a sample prize, or
// the skill page. Started by the desktop entry's --demo switch; never part of a player's game.
#pragma once

#include "platform/core/FrameClock.h"

#include <string>

namespace vk {

class ScreenDemo
{
public:
    // The screens it can show.
    static constexpr const char* RESULT = "result";
    static constexpr const char* CUTSCENE = "cutscene";
    static constexpr const char* DRAW = "draw";
    static constexpr const char* SKILLS = "skills";
    static bool knows(const std::string& screen);

    // Signs a new guest in from the login scene, then opens the screen in the village.
    explicit ScreenDemo(std::string screen);
    ~ScreenDemo();
    ScreenDemo(const ScreenDemo&) = delete;
    ScreenDemo& operator=(const ScreenDemo&) = delete;

private:
    std::string _screen;
    plat::CallId _watch = 0;
    bool _signingIn = false;

    void watch();
    void open();
};

} // namespace vk
