// The one text input that has the keyboard, and the road of typed text to it: the window feeds
// its text and key events in here, and is told when to start and stop its platform text input
// (SDL's), which runs only while an input has the focus. Headless tests feed it directly.
#pragma once

#include <functional>
#include <string>

namespace plat {
struct KeyEvent;
}

namespace plat::ui {

class TextInput;

class TextInputFocus
{
public:
    // The service of the running application, the one every text input uses.
    static TextInputFocus& main();

    // The input with the focus, or null.
    TextInput* focused() const { return _focused; }
    // Called with true when an input takes the focus while none had it, and with false when the
    // last one lets it go.
    void setTextInputSwitch(std::function<void(bool on)> fn) { _switch = std::move(fn); }
    bool textInputOn() const { return _focused != nullptr; }

    // Window input for the focused input: typed text (UTF-8), and keys (Backspace deletes the
    // last character, Enter finishes the entry). Nothing happens without a focused input.
    void receiveText(const std::string& utf8);
    void receiveKey(const KeyEvent& key);

private:
    friend class TextInput;

    TextInput* _focused = nullptr;
    std::function<void(bool)> _switch;

    void focus(TextInput& input);
    // The input lets go of the focus; quiet skips telling it (it is being destroyed).
    void release(TextInput& input, bool quiet = false);
};

} // namespace plat::ui
