// The account screen of the web developer build: the developer types a game account id and its
// login secret (shown masked), pre-filled with the account used last, and logs in with them.
// Opened as a scene by the login choice of that build only; anywhere else it hands over to the
// login scene at once.
//
// Built in code (no symbol). Children, bottom to top:
//   bgmask         the full-stage dimming mask
//   content        an empty container
//   btnLink        "Login"
//   inputAccount   the account id
//   inputSecret    the secret, masked
#pragma once

#include "mobile/utils/AssetManifest.h"
#include "mobile/view/SceneCore.h"
#include "view/IPanelCore.h"

#include <memory>
#include <optional>
#include <string>

namespace plat::ui {
class TextInput;
}

namespace vk::mobile::view {

class AccountLink : public SceneCore, public vk::view::IPanelCore
{
public:
    static constexpr const char* SCENE_NAME = "AccountLink";
    static constexpr const char* CONTENT = "content";
    static constexpr const char* BTN_LINK = "btnLink";
    static constexpr const char* INPUT_ACCOUNT = "inputAccount";
    static constexpr const char* INPUT_SECRET = "inputSecret";
    static constexpr const char* LINK_LABEL = "Login";
    static constexpr int MAX_CHARS = 50;
    // The local server's secrets are 64 characters: the secret field takes them whole.
    static constexpr int SECRET_MAX_CHARS = 64;

    static const utils::AssetManifest& assets();

    // Only the web developer build has this screen.
    static bool isAvailable();
    // The account id a text names: a whole number above 0 (blanks around it allowed), else none.
    static std::optional<int> accountId(const std::string& text);

    AccountLink();

    void show() override;
    void close() override;

protected:
    void inputEvent(const plat::TouchEvent& event) override;

private:
    std::shared_ptr<plat::ui::TextInput> _account;
    std::shared_ptr<plat::ui::TextInput> _secret;

    std::shared_ptr<plat::ui::TextInput> makeInput(const char* name, double y);
    void onLinkTriggered();
};

} // namespace vk::mobile::view
