// What the tests of the panel base, the story dialog and the status bar stand on: the screen
// harness, the movies their layouts come from, the asset service, a few language lines and a
// signed-in character; all of it gone again at the end of each test.
#pragma once

#include "controller/Account.h"
#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameCharacterContext.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/view/PopupView.h"
#include "platform/movie/MovieLibrary.h"
#include "support/ClassRegistryScope.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace screen_test {

using nlohmann::json;
using vk::controller::GameManager;

class ScreenTest : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    testing_support::ClassRegistryScope classes;
    std::unique_ptr<testing_support::ScreenHarness> screen;
    // Off for tests whose screens read symbols of the test movies, which no asset list names.
    bool checkAssets = true;

    void SetUp() override
    {
        screen = std::make_unique<testing_support::ScreenHarness>(
            testing_support::ScreenHarness::Options{.checkAssets = checkAssets});
        vk::controller::LanguageManager::getInstance().reset();
        vk::controller::LanguageManager::getInstance().parse("btn4|Profile\nbtn41|Skills\nbtn42|Gear\n"
                                                             "btn43|Items\nbtn12|Guardians\nbtn18|OK\n"
                                                             "t2_3|Open skills\nt2_6|Materials and gold\n"
                                                             "t2_7|You own the scroll\nt2_7_1|Tap Train");
        vk::controller::PanelManager::getInstance().reset();
        vk::controller::TutorialManager::getInstance().reset();
        // The characters reach the hub's records and the account as in the game.
        vk::controller::GameCharacterContext::install();
    }
    void TearDown() override
    {
        vk::controller::PanelManager::getInstance().reset();
        if (GameManager* hub = GameManager::i()) {
            hub->mainChar.reset();
        }
        screen.reset();
        vk::controller::GameCharacterContext::uninstall();
        vk::controller::TutorialManager::getInstance().reset();
        vk::controller::AssetCore::destroyInstance();
        vk::controller::EventManager::destroyInstance();
        vk::controller::Account::destroyInstance();
        vk::controller::LanguageManager::getInstance().reset();
    }

    static void loadMovie(const std::filesystem::path& file)
    {
        const plat::MovieLoadResult result =
            plat::MovieLibrary::load(testing_support::TempDir::read(file), file.filename().string());
        ASSERT_TRUE(result.ok()) << file;
    }
    static std::filesystem::path packagedMovie(const std::string& name)
    {
        return std::filesystem::path(TESSAROC_SOURCE_DIR) / "assets" / "swf" / (name + ".svg");
    }
    static std::filesystem::path testMovie(const std::string& name)
    {
        return std::filesystem::path(TESSAROC_TEST_FIXTURES) / "ui" / (name + ".svg");
    }

    // A character past the tutorial; fields of changes replace or add to its record.
    static json player(const json& changes = json::object())
    {
        json record = {{"id", 100001},
                       {"name", "Aiko"},
                       {"level", 1},
                       {"xp", 0},
                       {"gold", 100},
                       {"cur_stamina", 30},
                       {"max_stamina", 30},
                       {"completed", {1, 2, 3, 4, 5}},
                       {"head", {{"id", 1510001}, {"u", "h1"}}},
                       {"inv", json::array()},
                       {"inv_skill", json::array()}};
        record.update(changes);
        return record;
    }
    vk::controller::character::CharacterMain& signIn(const json& record = player())
    {
        GameManager::i()->setMainChar(record);
        return *GameManager::i()->mainChar;
    }

    // Lets a layout build and its slide-in (0.3 s) end.
    void settle(double seconds = 0.4) { screen->stepSeconds(seconds); }
    // The message box on top once it has come in, or null.
    plat::DisplayObject* shownMessage()
    {
        screen->stepSeconds(vk::mobile::view::PopupView::SLIDE_SECONDS + 0.05);
        return screen->find("PopupLayer/**/message");
    }
};

} // namespace screen_test
