// Developer-only ("--demo popups"): on the real root stage, with the packaged common set, movies
// and language loaded by the start-up loader, shows every kind of popup one after another (a
// weapon's tooltip, a reward window of seven rewards, the merge offer with two sample accounts,
// the story banner, a chain of messages and a help page served by the asset server), each once
// the previous one has been answered. Each step is logged ("PopupsDemo :: showing >> reward") so
// a screenshot script can wait for it.
#pragma once

#include "mobile/utils/AssetManifest.h"
#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"

#include <functional>
#include <string>
#include <vector>

namespace vk::mobile::view {

class PopupsDemo
{
public:
    // A help page of the package, served by the local server's asset root.
    static constexpr const char* HELP_PAGE = "textures/help/merge_account.png";
    static constexpr double STEP_GAP = 0.5;
    static constexpr const char* BACKDROP = "commonbg";

    // The backdrop behind the popups; the popups' own names are the popup view's.
    static const utils::AssetManifest& assets();

    PopupsDemo();
    ~PopupsDemo();
    PopupsDemo(const PopupsDemo&) = delete;
    PopupsDemo& operator=(const PopupsDemo&) = delete;

    // Puts the sample records in and shows the first popup.
    void start();

private:
    struct Step
    {
        std::string name;
        std::function<void()> show;
        std::function<bool()> over;
    };

    std::vector<Step> _steps;
    std::size_t _current = 0;
    bool _shown = false;
    bool _bannerOver = false;
    bool _messagesOver = false;
    plat::CallId _watch = 0;
    plat::Owner _owner;

    void putSamples();
    void showStep();
    void check();
};

} // namespace vk::mobile::view
