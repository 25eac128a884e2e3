// The base of the two panels built around a player's 9-digit id: the own id shown in groups of
// three, the id entry that keeps only digits, the search and the card of the player found. The
// subclasses say what the card's request button does.
//
// Symbol (the subclass's): title, titleYouID, titleSearchID, tfMyId, posInput, btnSearch,
// btnClose, btnHelp. Card "Panel.AddFriendDetail": posBackground, tfTitle, tfAccount, tfLevel,
// tfName, posHead, btnRequest, btnCancel. Code-made: the input "input" in posInput.
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace plat::ui {
class TextInput;
}

namespace vk::mobile::view {

class FriendIdPanel : public PanelCore
{
public:
    static constexpr const char* HELP_NAME = "AddFriend";
    static constexpr const char* CARD = "Panel.AddFriendDetail";
    static constexpr const char* INPUT = "input";
    static constexpr int MAX_DIGITS = 9;
    static constexpr double INPUT_WIDTH = 500;
    static constexpr double INPUT_HEIGHT = 50;
    static constexpr const char* INPUT_TEXTURE = "inputtextbg";
    static constexpr const char* INPUT_FILE = "assets/textures/landing/inputtextbg.png";

    // The texts of one panel: the language keys of its children and messages.
    struct Texts
    {
        const char* title;
        const char* ownLabel;
        const char* searchLabel;
        const char* cardTitle; // null: the card's title is left as drawn
        const char* requestLabel;
        const char* ownIdMessage;
    };

    // The id as the panels show it: groups of three characters from the left, one space apart.
    static std::string groupedId(std::string_view id);
    // Whether the entry keeps a text: digits only, the empty text included.
    static bool acceptsEntry(std::string_view text);

    ~FriendIdPanel() override;

    plat::ui::TextInput* input() const { return _input.get(); }
    // The player the last search found (null when none).
    const nlohmann::json& found() const { return _found; }
    bool cardShown() const;

    void close() override;
    void dispose() override;

protected:
    FriendIdPanel(const std::string& name, const std::string& uiName, Texts texts);

    // The assets both panels read, for the subclass's manifest.
    static utils::AssetManifest sharedAssets(const char* owner, const char* layout, Texts texts);

    void uiReady() override;
    void buttonHandler(plat::Event& e) override;
    // What the card's request button does for this panel; the card has been taken away (or the
    // panel closed) by then.
    virtual void onRequestTriggered(int id) = 0;

    // Takes the card away, keeping it for the next search.
    void hideCard();

private:
    Texts _texts;
    std::shared_ptr<plat::ui::TextInput> _input;
    std::string _accepted;
    std::shared_ptr<utils::UIConverter> _card;
    nlohmann::json _found;

    void addInput();
    void onEntryChanged();
    void onSearchTriggered();
    void showCard(const nlohmann::json& player);
    void fillCard();
};

} // namespace vk::mobile::view
