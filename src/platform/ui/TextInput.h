// A one-line text input: a box with a background, inner padding, the text in a bitmap font (or a
// prompt while it is empty), and a blinking caret at its end while it has the focus. A tap on it
// takes the focus (one input at a time, through TextInputFocus); a touch that begins anywhere else,
// or Enter, lets it go. Typing respects a maximum length in characters, an allowed character set
// and a digits-only mode (the numeric keyboard of id entries); a masked input shows one bullet per
// character. The text is always valid UTF-8, and Backspace takes off one whole character.
//
// Events (not bubbling): "change" after every change of the text (typed or set), "enter" when
// Enter is pressed (before the focus goes), "focusIn" and "focusOut".
#pragma once

#include "platform/core/Animatable.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextAlign.h"
#include "platform/ui/CharacterSet.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {
class Event;
class Image;
class Quad;
class Stage;
class TextField;
class Texture;
} // namespace plat

namespace plat::ui {

class TextInputFocus;

class TextInput : public Sprite, public Animatable
{
public:
    static constexpr const char* ENTER = "enter";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    // A box of width x height points, styled from the root theme.
    TextInput(double width, double height);
    ~TextInput() override;

    const std::string& text() const { return _text; }
    // Replaces the text as given (what is not valid UTF-8 dropped): the length limit and the
    // character rules are for typing only.
    void setText(std::string_view text);
    const std::string& prompt() const { return _prompt; }
    void setPrompt(std::string_view prompt);

    // The most characters typing can make (0: no limit).
    int maxChars() const { return _maxChars; }
    void setMaxChars(int count) { _maxChars = std::max(0, count); }
    // The characters typing may add (see CharacterSet; "" allows everything).
    const CharacterSet& restriction() const { return _restriction; }
    void setRestriction(std::string_view pattern) { _restriction = CharacterSet(pattern); }
    // Only the digits 0 to 9 may be typed (the numeric keyboard of a phone).
    bool digitsOnly() const { return _digitsOnly; }
    void setDigitsOnly(bool on) { _digitsOnly = on; }
    // Shows a bullet for every character (passwords, secrets).
    bool displayAsPassword() const { return _password; }
    void setDisplayAsPassword(bool on);

    void setFontName(std::string name);
    void setFontSize(double size);
    void setTextColor(std::uint32_t rgb);
    void setPromptColor(std::uint32_t rgb);
    void setBold(bool bold);
    void setTextAlign(HAlign align);
    void setPadding(double top, double right, double bottom, double left);
    // A texture stretched over the box; null shows the plain background colour.
    void setBackground(std::shared_ptr<Texture> texture);
    void setBackgroundColor(std::uint32_t rgb);

    bool hasFocus() const;
    void setFocus();
    void clearFocus();

    // Editing, as the focus service passes the window's input on (tests call them as well).
    void insertText(std::string_view utf8);
    void deleteBackward();
    void enter();

    // What is drawn: the field of the text as shown (bullets when masked) and the caret.
    const TextField& textField() const { return *_field; }
    const TextField& promptField() const { return *_promptField; }
    bool caretShown() const;
    Rectangle caretBounds() const;

    // The box: the text never reaches outside it, and the whole of it takes touches.
    void setWidth(double value) override;
    void setHeight(double value) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    using DisplayObject::getBounds;
    DisplayObject* hitTest(const Point& local) override;
    void advanceTime(double seconds) override;
    void dispose() override;

private:
    friend class TextInputFocus;

    std::string _text;
    std::string _prompt;
    int _maxChars = 0;
    CharacterSet _restriction;
    bool _digitsOnly = false;
    bool _password = false;
    double _boxWidth, _boxHeight;
    double _padTop, _padRight, _padBottom, _padLeft;
    std::string _fontName;
    double _fontSize;
    HAlign _align = HAlign::Left;
    double _caretWidth;
    double _blinkInterval;
    double _blinkTime = 0.0;

    std::shared_ptr<Quad> _background; // an Image when there is a texture
    std::uint32_t _backgroundColor;
    std::shared_ptr<Sprite> _clip;
    std::shared_ptr<TextField> _field;
    std::shared_ptr<TextField> _promptField;
    std::shared_ptr<Quad> _caret;
    Stage* _watchedStage = nullptr; // the stage whose touches can take the focus away
    std::uint64_t _stageListener = 0;

    void onTouch(Event& event);
    void focusGained();
    void focusLost();
    void watchStage();
    void unwatchStage();
    void changed();
    void refresh();
    void showCaret();
};

} // namespace plat::ui
