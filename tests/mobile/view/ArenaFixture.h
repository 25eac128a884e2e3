// The arena screens over the village of a seeded player (level 10 by default, past the lessons):
// the panel shown, its layout ready, taps on its children by name, and the player's record as
// the server keeps it.
#pragma once

#include "ScreenRunFixture.h"

#include "controller/ArenaManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <string>

class ArenaFixture : public ScreenRunFixture
{
protected:
    vk::controller::PanelManager& panels = vk::controller::PanelManager::getInstance();
    static vk::controller::ArenaManager& arena() { return vk::controller::ArenaManager::getInstance(); }

    void startArena(nlohmann::json seed = nlohmann::json::object(),
                    const std::function<void(server::ServerOptions&)>& configure = {})
    {
        if (!seed.contains("level")) {
            seed["level"] = 10;
        }
        ASSERT_NO_FATAL_FAILURE(startPastTutorial(configure, seed));
    }

    static std::string lang(const std::string& key)
    {
        return vk::controller::LanguageManager::getInstance().get(key);
    }

    // The current panel's view name.
    std::string panelName() const
    {
        const auto* shown = dynamic_cast<plat::DisplayObject*>(panels.curPanel().get());
        return shown ? shown->name() : "";
    }
    template <class T> T* panel() const { return dynamic_cast<T*>(panels.curPanel().get()); }
    // A child of the panel on the panel layer, by name anywhere under it.
    static std::string in(const std::string& panelView, const std::string& child)
    {
        return "PanelLayer/" + panelView + "/**/" + child;
    }
    // The text of a field, or "" while there is none.
    std::string textOf(const std::string& path) const { return screen->find(path) ? screen->text(path) : ""; }
    // Waits until the panel shows and takes taps (its slide-in done).
    bool shown(const std::string& panelView, const std::string& child, int frames = 600)
    {
        const bool found = pump(
            [&] {
                auto* core = dynamic_cast<plat::DisplayObject*>(panels.curPanel().get());
                return core && core->name() == panelView && screen->find(in(panelView, child)) != nullptr &&
                       core->hasEventListener(plat::Event::TRIGGERED);
            },
            frames);
        // The slide-in over.
        this->frames(60);
        return found;
    }
    void open(const std::string& panelView, const std::string& child, const std::string& tab = "")
    {
        panels.showPanel(panelView, tab);
        ASSERT_TRUE(shown(panelView, child)) << log.text();
    }
    // The signed-in player's record as the server keeps it, read through another player (no
    // login of the signed-in one, whose token stays good).
    nlohmann::json serverRecord() { return serverReply()["character"]; }
    // The same call's whole reply: the record and its extra {arenaRecord}.
    nlohmann::json serverReply()
    {
        if (!_reader.id) {
            _reader = server->newPlayer("Reader");
        }
        return server->call(_reader, "character/get/" + std::to_string(main().id()));
    }
    // Answers every popup open: the reward window's OK, OK, No, or the close button of a price
    // question.
    void answerAll()
    {
        for (int guard = 0; guard < 10; ++guard) {
            if (screen->find("PopupLayer/**/reward/btnOK")) {
                // The reward window takes its OK once its last icon is in.
                ASSERT_TRUE(
                    pump([&] { return static_cast<bool>(screen->tap("PopupLayer/**/reward/btnOK")); }, 300));
                frames(2);
                continue;
            }
            const char* open = nullptr;
            for (const char* button : {"OK", "No", "btnClose"}) {
                if (!open && screen->find("PopupLayer/**/" + std::string(button))) {
                    open = button;
                }
            }
            if (!open) {
                break;
            }
            ASSERT_TRUE(screen->answer(open));
            frames(2);
        }
        // The answered popups fade out before the next one is read.
        frames(30);
    }

private:
    testing_support::LocalServer::Player _reader;
};
