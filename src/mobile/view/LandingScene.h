// The login scene, the game's front door: the village at dusk behind the logo and the version,
// with the guest start and the social connect; opened with the scene action "input" it is the
// name entry of the tutorial's naming step instead (a name typed or drawn from the suggestions).
//
// Built in code (no symbol). Children, bottom to top:
//   posBackground        untouchable layer holding "commonbg", stretched to the stage
//   posLogo              untouchable layer holding the logo, which zooms in once loaded
//   txtVersion           "v" + the version, bottom left
//   btnStart             the guest start, or the stored account's login ("land4")
//   btnConnectFacebook   the social connect ("land5"), the social icon inside
// or, for the name entry:
//   txtTitle             "land1"
//   input                the name field (at most 20 characters; letters, digits and . _ - in
//                        English), on the scene texture "inputtextbg"
//   btnRandom            a name suggestion ("btn19")
//   btnPlay              takes the name ("btn18")
#pragma once

#include "mobile/utils/AssetManifest.h"
#include "mobile/view/SceneCore.h"
#include "platform/core/OwnerToken.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class Button;
namespace ui {
class TextInput;
}
} // namespace plat

namespace vk::mobile::view {

class LandingScene : public SceneCore
{
public:
    static constexpr const char* SCENE_NAME = "LandingScene";
    // The scene action that opens the name entry.
    static constexpr const char* ACTION_INPUT = "input";

    static constexpr const char* BACKGROUND = "posBackground";
    static constexpr const char* LOGO_LAYER = "posLogo";
    static constexpr const char* VERSION = "txtVersion";
    static constexpr const char* BTN_START = "btnStart";
    static constexpr const char* BTN_CONNECT = "btnConnectFacebook";
    static constexpr const char* TITLE = "txtTitle";
    static constexpr const char* INPUT = "input";
    static constexpr const char* BTN_RANDOM = "btnRandom";
    static constexpr const char* BTN_PLAY = "btnPlay";

    // The name field takes at most this many characters.
    static constexpr int NAME_MAX_CHARS = 20;
    // What an English name may hold: letters, digits and the three signs . _ -
    static bool isAllowedName(const std::string& text);

    static const utils::AssetManifest& assets();

    LandingScene();

    // Loads the scene's files, then builds the scene.
    void show() override;
    void close() override;

    // The texts of the name suggestions that a draw can give for this text in the field: every
    // suggestion but the field's own name (spaces ignored).
    static std::vector<std::string> nameCandidates(const std::string& fieldText);

protected:
    void inputEvent(const plat::TouchEvent& event) override;

private:
    std::shared_ptr<plat::Sprite> _background;
    std::shared_ptr<plat::Sprite> _logoLayer;
    std::shared_ptr<plat::ui::TextInput> _input;
    // The field's last text that kept the rules: a refused change goes back to it.
    std::string _acceptedName;
    plat::Owner _owner;

    void build(const std::shared_ptr<plat::AssetSet>& sceneAssets);
    void addLogo();
    void addVersion();
    void addLoginButtons();
    void addNameEntry(const std::shared_ptr<plat::AssetSet>& sceneAssets);
    std::shared_ptr<plat::Button> addButton(const char* name, const char* texture, const std::string& label,
                                            double fontSize);

    void onStartTriggered();
    void onConnectTriggered();
    void connectWithToken(const std::optional<std::string>& token);
    void onPlayTriggered();
    void onRandomTriggered();
    void onNameChanged();
};

} // namespace vk::mobile::view
