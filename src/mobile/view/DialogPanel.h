// The story dialog of a quest: the lines of its speakers over the darkened village, in two speech
// boxes (top right, bottom left), so that a change of speaker moves the talk from one box to the
// other. The quest runner makes it by name, feeds it one line per dialog step and hides it for
// battles; a tap anywhere asks the runner for the next step.
//
// Built in code from the common set: the mask "bgmask" ("blackbg"), the backdrop "commonbg", and
// per box the panel ("blackbg"), its frame ("dialogframe"), the head holder "posHead" with the
// speaker's face (the NPC's head icon), the text "dialog" and the tap hint (frames "tab").
#pragma once

#include "platform/display/Sprite.h"
#include "view/IDialogPanel.h"

#include <array>
#include <memory>
#include <string>

namespace plat {
class Event;
class TextField;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class DialogPanel : public plat::Sprite, public vk::view::IDialogPanel
{
public:
    static constexpr const char* NAME = "DialogPanel";
    static constexpr const char* BACKDROP = "commonbg";
    static constexpr const char* BOX_TEXTURE = "blackbg";
    static constexpr const char* FRAME_TEXTURE = "dialogframe";
    static constexpr const char* TAB_FRAMES = "tab";
    static constexpr const char* HEAD = "posHead";
    static constexpr const char* TEXT = "dialog";
    static constexpr double BACKDROP_ALPHA = 0.5;
    static constexpr double BOX_ALPHA = 0.7;
    static constexpr double DIMMED_ALPHA = 0.4;
    static constexpr double POP_SECONDS = 0.3;
    // How long a new line stands before a tap may move past it: no line goes by unread under
    // a double tap.
    static constexpr double READ_GUARD = POP_SECONDS;

    static const utils::AssetManifest& assets();

    DialogPanel();
    ~DialogPanel() override;

    // The mask, the backdrop and the two boxes (not shown yet). Taps do nothing yet.
    void show() override;
    // The line in the box of its speaker; a new speaker takes the other box, popping it in.
    void showDialog(int npc, const std::string& text) override;
    // Off the layer, the boxes off the dialog and emptied of their heads; kept for the next line.
    void hide() override;
    // Frees the boxes and the dialog.
    void close() override;

    // 0 (top) or 1 (bottom): the box of the current line.
    int currentBox() const { return _currentBox; }
    int currentSpeaker() const { return _currentSpeaker; }

    void dispose() override;

private:
    struct Box
    {
        std::shared_ptr<plat::Sprite> sprite;
        std::shared_ptr<plat::Sprite> head;
        std::shared_ptr<plat::TextField> text;
    };

    std::array<Box, 2> _boxes{};
    bool _built = false;
    int _currentBox = 1;
    int _currentSpeaker = 0;
    bool _listening = false;
    // A tap asked for the next step and it has not come yet.
    bool _awaitingLine = false;
    // When the line shown now appeared (frame clock seconds).
    double _lineShownAt = 0;

    Box buildBox(int index);
    void showSpeaker(Box& box, int npc);
    void popIn(Box& box);
    void onTouch(plat::Event& e);
};

} // namespace vk::mobile::view
