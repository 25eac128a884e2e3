// What the popup view tests share: the screen harness with the root stage and its popup view, the
// packaged language, the hub's records a test puts in, a signed-in character, and a note-taking
// callback.
#pragma once

#include "controller/Account.h"
#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/PopupView.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace popup_test {

using nlohmann::json;

// Member order matters: the log capture stands before the screen is built, and the view and the
// hub are looked up only once it is.
class PopupFixture : public ::testing::Test
{
protected:
    testing_support::LogCapture log;
    testing_support::ScreenHarness screen;
    vk::controller::Popup& popup = vk::controller::Popup::getInstance();
    vk::mobile::view::PopupView* view =
        dynamic_cast<vk::mobile::view::PopupView*>(screen.find("PopupLayer/PopupView"));
    vk::controller::GameManager* hub = vk::controller::GameManager::i();
    std::vector<std::string> calls;

    void SetUp() override
    {
        // A failed ASSERT here makes the test framework skip the test body, so tests may use both
        // pointers unchecked.
        ASSERT_NE(view, nullptr);
        ASSERT_NE(hub, nullptr);
        std::ifstream file(std::string(TESSAROC_SOURCE_DIR) + "/assets/lang/en.txt");
        std::stringstream text;
        text << file.rdbuf();
        lang().reset();
        lang().parse(text.str());
    }
    void TearDown() override
    {
        // These singletons outlive a single test, so what it put into them is cleared for the next
        // one.
        hub->mainChar.reset();
        hub->helpData() = nullptr;
        vk::controller::Account::getInstance().id = 0;
        vk::controller::PanelManager::getInstance().reset();
        lang().reset();
        vk::controller::EventManager::destroyInstance();
        vk::controller::AssetCore::destroyInstance();
        vk::mobile::utils::BlinkAndSpin::destroyInstance();
    }

    static vk::controller::LanguageManager& lang() { return vk::controller::LanguageManager::getInstance(); }
    static std::string text(const char* key) { return lang().get(key); }

    std::function<void()> note(const std::string& what)
    {
        // Captures the text by value but the fixture by pointer, so the callback must not run
        // after the test has ended.
        return [this, what] { calls.push_back(what); };
    }
    void put(int id, json record)
    {
        // The id is written into the record as well, so key and content agree. The asset type is
        // worked out from the id, which lets a test file any kind of asset through this one call.
        record["id"] = id;
        hub->putAssetRecord(vk::controller::GameManager::getAssetType(id), id, std::move(record));
    }
    vk::controller::character::CharacterMain& signIn(json record)
    {
        record["id"] = 100001005;
        // The hub holds the character. A second signIn replaces it, so take the new reference
        // rather than keep the old one.
        hub->mainChar = std::make_shared<vk::controller::character::CharacterMain>(
            100001005, std::make_shared<json>(std::move(record)));
        return *hub->mainChar;
    }
    // The modal popups on the view, masks left out.
    int boxes() const
    {
        // A popup adds a box and a mask to the view: two open popups make four children, but count
        // as two here.
        int n = 0;
        for (const auto& child : view->children()) {
            n += child->name() != vk::mobile::view::PopupView::MASK ? 1 : 0;
        }
        return n;
    }
};

} // namespace popup_test
