// A bag page played against the local server: opening a page by name, reading and tapping its
// grid's cells, and what a fresh login must read back (the bag, gold and jade).
#pragma once

#include "ScreenRunFixture.h"

#include "controller/Account.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "mobile/elements/IconRenderer.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "server/ServerData.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

#include <algorithm>

class BagPageFixture : public ScreenRunFixture
{
protected:
    // The bag (sorted by key, so the order of a refill does not count), gold and jade.
    struct Balances
    {
        nlohmann::json bag;
        int gold;
        int jade;
        bool operator==(const Balances&) const = default;
    };

    vk::controller::PanelManager& panels = vk::controller::PanelManager::getInstance();

    void startWith(nlohmann::json seed, const std::function<void(server::ServerOptions&)>& configure = {})
    {
        ASSERT_NO_FATAL_FAILURE(startPastTutorial(configure, std::move(seed)));
    }
    // Opens a page by name and waits until its list is in.
    void open(const std::string& page)
    {
        panels.showPanel(page);
        ASSERT_TRUE(screen->until([&] { return screen->find("**/" + page + "/**/list") != nullptr; }));
        screen->stepSeconds(0.6);
    }

    plat::ui::List* grid(const std::string& page) const
    {
        return dynamic_cast<plat::ui::List*>(screen->find("**/" + page + "/**/list"));
    }
    // The asset ids of the grid's rows, in order (pseudo ids for the empty and add-slots).
    std::vector<int> cells(const std::string& page) const
    {
        std::vector<int> ids;
        plat::ui::List* list = grid(page);
        for (int i = 0; list && i < list->length(); ++i) {
            const nlohmann::json& row = list->itemAt(i);
            ids.push_back(plat::Json::intField(row.contains("src") ? row["src"] : row, "id"));
        }
        return ids;
    }
    vk::mobile::elements::IconRenderer* cell(const std::string& page, int id) const
    {
        const std::vector<int> ids = cells(page);
        const auto at = std::find(ids.begin(), ids.end(), id);
        return at == ids.end() ? nullptr
                               : dynamic_cast<vk::mobile::elements::IconRenderer*>(
                                     grid(page)->rendererAt(static_cast<int>(at - ids.begin())));
    }
    testing::AssertionResult tapCell(const std::string& page, int id)
    {
        plat::DisplayObject* shown = cell(page, id);
        if (!shown) {
            return testing::AssertionFailure() << "no cell of " << id;
        }
        return screen->tap(*shown);
    }
    // The same on the page shown now (a tab may have put another one up).
    std::string shownPage() const
    {
        const auto* page = dynamic_cast<const plat::DisplayObject*>(panels.curPanel().get());
        return page ? page->name() : "";
    }
    std::vector<int> cells() const { return cells(shownPage()); }
    vk::mobile::elements::IconRenderer* cell(int id) const { return cell(shownPage(), id); }
    testing::AssertionResult tapCell(int id) { return tapCell(shownPage(), id); }
    static std::string lang(const std::string& key, const std::string& arg = "")
    {
        return vk::controller::LanguageManager::getInstance().get(key, arg);
    }

    static nlohmann::json sortedBag(nlohmann::json bag)
    {
        std::sort(bag.begin(), bag.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
            return std::make_pair(plat::Json::intField(a, "id"),
                                  plat::Json::toText(plat::Json::field(a, "u"))) <
                   std::make_pair(plat::Json::intField(b, "id"),
                                  plat::Json::toText(plat::Json::field(b, "u")));
        });
        return bag;
    }
    Balances balances() const
    {
        return {sortedBag(main().inv()), vk::controller::Account::getInstance().gold(),
                vk::controller::Account::getInstance().jade()};
    }
    // The bag's entries of one asset id.
    std::vector<nlohmann::json> entries(int id) const
    {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& entry : main().inv()) {
            if (plat::Json::intField(entry, "id") == id) {
                found.push_back(entry);
            }
        }
        return found;
    }
    Balances afterFreshLogin()
    {
        signInAfresh();
        return balances();
    }
};
