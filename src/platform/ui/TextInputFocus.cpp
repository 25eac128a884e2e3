/*
 * Routes the window's text and keys to the input that holds the focus, and moves the focus between
 * inputs. The pointer changes before any input or the switch is told, so their callbacks already
 * see the new holder.
 */
#include "platform/ui/TextInputFocus.h"

#include "platform/render/KeyEvent.h"
#include "platform/ui/TextInput.h"

namespace plat::ui {

TextInputFocus& TextInputFocus::main()
{
    static TextInputFocus service;
    return service;
}

void TextInputFocus::receiveText(const std::string& utf8)
{
    if (_focused) {
        _focused->insertText(utf8);
    }
}

void TextInputFocus::receiveKey(const KeyEvent& key)
{
    if (!_focused) {
        return;
    }
    if (key.keyCode == KeyEvent::KEY_BACKSPACE) {
        _focused->deleteBackward();
    } else if ((key.keyCode == KeyEvent::KEY_RETURN || key.keyCode == KeyEvent::KEY_KEYPAD_ENTER) &&
               !key.repeat) {
        _focused->enter();
    }
}

void TextInputFocus::focus(TextInput& input)
{
    if (_focused == &input) {
        return;
    }
    TextInput* previous = _focused;
    _focused = &input;
    if (previous) {
        previous->focusLost();
    } else if (_switch) {
        _switch(true);
    }
    // The calls above may have moved the focus again, so the input is told only while it still
    // holds it.
    if (_focused == &input) {
        input.focusGained();
    }
}

void TextInputFocus::release(TextInput& input, bool quiet)
{
    if (_focused != &input) {
        return;
    }
    _focused = nullptr;
    if (_switch) {
        _switch(false);
    }
    if (!quiet) {
        input.focusLost();
    }
}

} // namespace plat::ui
