// Names of the root stage's layers and of the seven scenes the scene switch accepts.
#pragma once

#include <array>
#include <string_view>

namespace vk::data {

// Names the stage layers and the scenes, and tells whether a text is one of those scenes. The two
// arrays reuse the constants, so a name is spelled only once, and isScene walks ALL_SCENES. A new
// scene therefore has to be added to that array, with its size raised, before isScene accepts it.
struct SceneData
{
    static constexpr std::string_view L_SCENE = "SceneLayer";
    static constexpr std::string_view L_PANEL = "PanelLayer";
    static constexpr std::string_view L_MENU = "MenuLayer";
    static constexpr std::string_view L_LOADING = "LoadingLayer";
    static constexpr std::string_view L_POPUP = "PopupLayer";
    static constexpr std::string_view L_INFO = "InfoLayer";
    static constexpr std::string_view L_DEBUG = "DebugLayer";

    static constexpr std::string_view LANDING = "LandingScene";
    static constexpr std::string_view MAIN = "MainScene";
    static constexpr std::string_view BATTLE = "BattleScene";
    static constexpr std::string_view CUTSCENE = "CutScene";
    static constexpr std::string_view QUEST_RESULT = "QuestResult";
    static constexpr std::string_view ACCOUNT_LINK = "AccountLink";
    static constexpr std::string_view ARENA_RESULT = "ArenaResult";

    // Bottom to top.
    static constexpr std::array<std::string_view, 6> LAYERS = {L_SCENE,   L_PANEL, L_MENU,
                                                               L_LOADING, L_POPUP, L_INFO};
    static constexpr std::array<std::string_view, 7> ALL_SCENES = {
        LANDING, MAIN, BATTLE, CUTSCENE, QUEST_RESULT, ACCOUNT_LINK, ARENA_RESULT};

    // The match is exact and case-sensitive: "MainScene" passes, while "mainscene", the layer name
    // "SceneLayer" and an empty text give false.
    static bool isScene(std::string_view name)
    {
        for (std::string_view scene : ALL_SCENES) {
            if (scene == name) {
                return true;
            }
        }
        return false;
    }
};

} // namespace vk::data
