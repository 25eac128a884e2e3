// A developer's look at the screens of a quest's road that nothing opens yet: once a new guest is in
// the village, it shows the quest result with a sample reward, the cut scene, the prize reveal of
// a sample prize, ("road") the quest board for a character taken past the tutorial, with a server
// player of the arena's top list offered as an ally, ("battle") starts the first quest through
// the quest runner (its opening words, then its battle), or ("village") only signs in (a stored
// account again) and leaves the village as it is, or opens the profile viewer ("profile") or the
// treasure shop ("shop") or the skill page ("skills"), the gear page ("gear") or the battle
// preparation of the first quest ("preparation", its gear and guardian overlays). Started by the desktop
// entry's --demo switch; never part of a player's game.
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
    static constexpr const char* PROFILE = "profile";
    static constexpr const char* SHOP = "shop";
    static constexpr const char* ROAD = "road";
    static constexpr const char* BATTLE = "battle";
    // Only the sign-in: the village as the game leaves it.
    static constexpr const char* VILLAGE = "village";
    static constexpr const char* SKILLS = "skills";
    static constexpr const char* GEAR = "gear";
    static constexpr const char* PREPARATION = "preparation";
    // The guardian screen and the guardian page, for the stored account when there is one (a
    // script seeds it on the server first), else for a new guest.
    static constexpr const char* GUARDIANS = "guardians";
    static constexpr const char* GUARDIAN_PAGE = "guardian-page";
    static constexpr const char* MARKET = "market";
    static bool knows(const std::string& screen);

    // Signs a new guest in from the login scene, takes it past the lessons on the game's side
    // (but for the village and the battle lesson), then opens the screen in the built village.
    explicit ScreenDemo(std::string screen);
    ~ScreenDemo();
    ScreenDemo(const ScreenDemo&) = delete;
    ScreenDemo& operator=(const ScreenDemo&) = delete;

private:
    std::string _screen;
    plat::CallId _watch = 0;
    bool _signingIn = false;
    bool _pastLessons = false;

    void watch();
    void open();
    void openRoad();
};

} // namespace vk
