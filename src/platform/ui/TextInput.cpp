/*
 * A one-line text input that shows its UTF-8 text, a prompt and a caret inside a padded, clipped
 * box over a background. Edits that alter the text pass through changed(), which restarts the
 * caret's blink, calls refresh() and then dispatches the change event. refresh() works out the
 * whole arrangement from the stored fields, so setters that affect it store their value and call
 * it. Which input has the focus is kept in TextInputFocus, not here; gaining it starts the
 * blinking on the frame clock and the watch for touches elsewhere on the stage, and losing it ends
 * both. The caret has no position of its own and stands at the end of the text.
 */
#include "platform/ui/TextInput.h"

#include "platform/core/FrameClock.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/TextInputFocus.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace plat::ui {

namespace {

constexpr char32_t BULLET = 0x2022;

// How far the pen moves over text: unlike the glyph bounds, this counts blanks at the end, so
// the caret stands after a typed space.
double advanceOf(const BitmapFont& font, const std::u32string& text, double fontSize)
{
    double pen = 0.0;
    char32_t previous = 0;
    for (char32_t code : text) {
        const BitmapFont::Glyph* glyph = font.glyph(code);
        if (!glyph) {
            // A character the font lacks is measured as the fallback glyph. If there is none
            // either, it adds no width, and the next kerning pairs with the last glyph that was
            // counted.
            glyph = font.fallbackGlyph();
        }
        if (!glyph) {
            continue;
        }
        if (previous) {
            pen += font.kerning(previous, glyph->id);
        }
        pen += glyph->xAdvance;
        previous = glyph->id;
    }
    // The sum is in the font's own units and is scaled once: a pen of 40 in a font of size 32
    // shown at 16 makes 20. A size of 0 gives 0 instead of a division by zero.
    return font.size() > 0.0 ? pen * fontSize / font.size() : 0.0;
}

} // namespace

TextInput::TextInput(double width, double height)
    : _boxWidth(std::max(0.0, width)), _boxHeight(std::max(0.0, height))
{
    const Theme& theme = Theme::root();
    _padTop = theme.inputPaddingTop;
    _padRight = theme.inputPaddingRight;
    _padBottom = theme.inputPaddingBottom;
    _padLeft = theme.inputPaddingLeft;
    _fontName = theme.fontName;
    _fontSize = theme.fontSize;
    _caretWidth = theme.caretWidth;
    // Must be above 0, because advanceTime() subtracts it in a loop that would otherwise not end.
    _blinkInterval = theme.caretBlinkInterval > 0.0 ? theme.caretBlinkInterval : 0.5;
    _backgroundColor = theme.inputBackgroundColor;

    _clip = std::make_shared<Sprite>();
    _field = std::make_shared<TextField>(1, 1, "", _fontName, _fontSize, theme.textColor, theme.bold);
    _field->setHAlign(HAlign::Left);
    _promptField = std::make_shared<TextField>(1, 1, "", _fontName, _fontSize, theme.promptColor, theme.bold);
    _caret = std::make_shared<Quad>(1, 1, theme.caretColor);
    _caret->setVisible(false);
    _clip->addChild(_promptField);
    _clip->addChild(_field);
    _clip->addChild(_caret);
    _clip->setTouchable(false);
    // Comes after the fields and the caret are made, since setBackground() ends in refresh(),
    // which uses them all.
    setBackground(theme.inputBackground);
    addChild(_clip);

    addEventListener(TouchEvent::TOUCH, [this](Event& event) { onTouch(event); });
    // An input can get the focus before it is on a stage. watchStage() finds none then, so the
    // watch is set up here once there is one.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& event) {
        if (event.target() == this && hasFocus()) {
            watchStage();
        }
    });
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& event) {
        if (event.target() == this) {
            clearFocus();
        }
    });
    refresh();
}

TextInput::~TextInput()
{
    unwatchStage();
    TextInputFocus::main().release(*this, true);
}

void TextInput::setText(std::string_view text)
{
    std::string clean = utf8::sanitize(text);
    // Compared after sanitizing, so setting a text that comes out the same dispatches no change.
    // The length and character limits of insertText() are not applied here.
    if (clean == _text) {
        return;
    }
    _text = std::move(clean);
    changed();
}

void TextInput::setPrompt(std::string_view prompt)
{
    _prompt = utf8::sanitize(prompt);
    refresh();
}

void TextInput::setDisplayAsPassword(bool on)
{
    _password = on;
    refresh();
}

void TextInput::setFontName(std::string name)
{
    _fontName = std::move(name);
    _field->setFontName(_fontName);
    _promptField->setFontName(_fontName);
    refresh();
}

void TextInput::setFontSize(double size)
{
    _fontSize = std::max(1.0, size);
    _field->setFontSize(_fontSize);
    _promptField->setFontSize(_fontSize);
    refresh();
}

void TextInput::setTextColor(std::uint32_t rgb)
{
    _field->setColor(rgb);
}

void TextInput::setPromptColor(std::uint32_t rgb)
{
    _promptField->setColor(rgb);
}

void TextInput::setBold(bool bold)
{
    _field->setBold(bold);
    _promptField->setBold(bold);
}

void TextInput::setTextAlign(HAlign align)
{
    _align = align;
    refresh();
}

void TextInput::setPadding(double top, double right, double bottom, double left)
{
    _padTop = std::max(0.0, top);
    _padRight = std::max(0.0, right);
    _padBottom = std::max(0.0, bottom);
    _padLeft = std::max(0.0, left);
    refresh();
}

void TextInput::setBackground(std::shared_ptr<Texture> texture)
{
    if (_background) {
        removeChild(_background.get(), true);
    }
    if (texture) {
        _background = std::make_shared<Image>(std::move(texture));
    } else {
        _background = std::make_shared<Quad>(1, 1, _backgroundColor);
    }
    // Index 0 puts the background beneath the clipped text, also when it replaces an earlier one.
    addChildAt(_background, 0);
    refresh();
}

void TextInput::setBackgroundColor(std::uint32_t rgb)
{
    _backgroundColor = rgb & 0xFFFFFF;
    // An image keeps its look; the colour is stored for the plain quad that a later
    // setBackground() without a texture makes.
    if (!std::dynamic_pointer_cast<Image>(_background)) {
        _background->setColor(_backgroundColor);
    }
}

bool TextInput::hasFocus() const
{
    return TextInputFocus::main().focused() == this;
}

void TextInput::setFocus()
{
    if (!isDisposed()) {
        TextInputFocus::main().focus(*this);
    }
}

void TextInput::clearFocus()
{
    TextInputFocus::main().release(*this);
}

// Works on a copy, so a longer insertion dispatches one change, or none if nothing was taken.
// Refused characters do not count towards the limit: with digits only, "1a2" adds "12" and counts
// 2. A _maxChars of 0 or less means no limit, and at the limit the rest is dropped: "abcd" with a
// limit of 5 takes just the "x" of "xy".
void TextInput::insertText(std::string_view utf8Text)
{
    std::size_t count = utf8::length(_text);
    std::string grown = _text;
    for (char32_t code : utf8::decode(utf8Text)) {
        if (_maxChars > 0 && count >= static_cast<std::size_t>(_maxChars)) {
            break;
        }
        if (code < 0x20 || code == 0x7F || (_digitsOnly && (code < U'0' || code > U'9')) ||
            !_restriction.allows(code)) {
            continue; // control characters and characters the input does not take
        }
        utf8::append(grown, code);
        ++count;
    }
    if (grown != _text) {
        _text = std::move(grown);
        changed();
    }
}

void TextInput::deleteBackward()
{
    if (utf8::popBack(_text)) {
        changed();
    }
}

void TextInput::enter()
{
    auto self = weak_from_this().lock(); // an "enter" listener may drop the input
    // Dispatched before the focus is given up, so listeners hear it while the input still has it.
    dispatchEventWith(ENTER);
    clearFocus();
}

// The display is brought up to date before the dispatch, so a listener that asks for caretBounds()
// gets the new place. Nothing is touched after the dispatch.
void TextInput::changed()
{
    showCaret();
    refresh();
    dispatchEventWith(Event::CHANGE);
}

bool TextInput::caretShown() const
{
    return _caret->visible();
}

Rectangle TextInput::caretBounds() const
{
    return _caret->getBounds(this);
}

void TextInput::setWidth(double value)
{
    _boxWidth = std::max(0.0, value);
    refresh();
}

void TextInput::setHeight(double value)
{
    _boxHeight = std::max(0.0, value);
    refresh();
}

// Uses the box and not the children, because the text field inside may be far wider than what is
// shown.
Rectangle TextInput::getBounds(const DisplayObject* targetSpace) const
{
    return getTransformationMatrix(targetSpace).transformRect(Rectangle(0, 0, _boxWidth, _boxHeight));
}

DisplayObject* TextInput::hitTest(const Point& local)
{
    if (!visible() || !touchable()) {
        return nullptr;
    }
    return Rectangle(0, 0, _boxWidth, _boxHeight).contains(local) ? this : nullptr;
}

void TextInput::advanceTime(double seconds)
{
    _blinkTime += seconds;
    // A loop, since one long frame can span several intervals: 1.2 s at an interval of 0.5 flips
    // the caret twice and carries 0.2 over.
    while (_blinkTime >= _blinkInterval) {
        _blinkTime -= _blinkInterval;
        _caret->setVisible(!_caret->visible());
    }
}

void TextInput::dispose()
{
    clearFocus();
    Sprite::dispose();
}

void TextInput::onTouch(Event& event)
{
    const TouchEvent* touches = TouchEvent::from(event);
    if (!touches || hasFocus()) {
        return;
    }
    std::optional<Touch> touch = touches->getTouch(this, TouchPhase::Ended);
    if (!touch) {
        return;
    }
    const Stage* onStage = stage();
    if (onStage && onStage->isTouchClaimed(touch->id)) {
        return; // the touch scrolled the input's list: no tap
    }
    // The release has to lie inside the box, so a finger that slides off before lifting does not
    // give the focus.
    if (getBounds(nullptr).contains(touch->globalX, touch->globalY)) {
        setFocus();
    }
}

// The focus must be recorded in TextInputFocus before this runs, as showCaret() asks hasFocus()
// and would keep the caret hidden otherwise.
void TextInput::focusGained()
{
    showCaret();
    FrameClock::main().add(this);
    watchStage();
    dispatchEventWith(FOCUS_IN);
}

void TextInput::focusLost()
{
    _caret->setVisible(false);
    if (clock()) {
        clock()->remove(this);
    }
    unwatchStage();
    if (!isDisposed()) {
        dispatchEventWith(FOCUS_OUT);
    }
}

// Returns when there is no stage or it is watched already, so repeated calls do not add a second
// listener.
void TextInput::watchStage()
{
    Stage* onStage = stage();
    if (!onStage || onStage == _watchedStage) {
        return;
    }
    unwatchStage();
    _watchedStage = onStage;
    _stageListener = onStage->addEventListener(TouchEvent::TOUCH, [this](Event& event) {
        const TouchEvent* touches = TouchEvent::from(event);
        if (!touches) {
            return;
        }
        for (const Touch& touch : touches->touches()) {
            if (touch.phase == TouchPhase::Began && !touch.isTouching(this)) {
                clearFocus(); // a touch anywhere else puts the keyboard away
                return;
            }
        }
    });
}

void TextInput::unwatchStage()
{
    // A stage that is going away has cut its children loose already: then only forget it.
    if (_watchedStage && stage() == _watchedStage) {
        _watchedStage->removeEventListener(_stageListener);
    }
    _watchedStage = nullptr;
    _stageListener = 0;
}

// Restarts the interval, so the caret stays solid while typing goes on and blinks again after a
// pause. Without the focus it is hidden.
void TextInput::showCaret()
{
    _blinkTime = 0.0;
    _caret->setVisible(hasFocus());
}

void TextInput::refresh()
{
    _background->setX(0);
    _background->setY(0);
    _background->setWidth(_boxWidth);
    _background->setHeight(_boxHeight);

    const double innerW = std::max(0.0, _boxWidth - _padLeft - _padRight);
    const double innerH = std::max(0.0, _boxHeight - _padTop - _padBottom);
    _clip->setX(_padLeft);
    _clip->setY(_padTop);
    _clip->setClipRect(Rectangle(0, 0, innerW, innerH));

    std::shared_ptr<BitmapFont> font = BitmapFont::getFont(_fontName);
    std::string shown;
    if (_password) {
        std::string mask;
        // Falls back to an asterisk when the font has no bullet; without a font the bullet stays.
        utf8::append(mask, font && !font->glyph(BULLET) ? U'*' : BULLET);
        // One mask character for each character of the text, so the width measured below is that
        // of what is shown.
        for (std::size_t i = utf8::length(_text); i > 0; --i) {
            shown += mask;
        }
    } else {
        shown = _text;
    }
    const double advance = font ? advanceOf(*font, utf8::decode(shown), _fontSize) : 0.0;
    const double lineH =
        font && font->size() > 0.0 ? font->lineHeight() * _fontSize / font->size() : _fontSize;
    // At least one line high, even if the box is lower: an inner height of 14 with a line of 20
    // gives a field of 20 at -3, cut evenly above and below.
    const double fieldH = std::max(innerH, lineH);
    const double fieldY = std::floor((innerH - fieldH) / 2.0);

    // Text that fits is aligned; longer text keeps its end, where the caret is, in view.
    double textX = 0.0;
    if (advance + _caretWidth > innerW) {
        // With an inner width of 100, a caret of 2 and a text of 150 the text starts at -52 and
        // ends at 98, leaving the last 2 points for the caret. The clip hides what sticks out on
        // the left.
        textX = innerW - _caretWidth - advance;
    } else if (_align == HAlign::Center) {
        textX = std::floor((innerW - advance) / 2.0);
    } else if (_align == HAlign::Right) {
        // Keeps room for the caret at the right edge: a text of 40 in 100 starts at 58, and the
        // caret stands at 98.
        textX = innerW - _caretWidth - advance;
    }
    _field->setText(shown);
    _field->setX(textX);
    _field->setY(fieldY);
    _field->setWidth(advance + _fontSize); // room to spare: a one-line field never wraps
    _field->setHeight(fieldH);

    _promptField->setText(_prompt);
    // Depends on the text alone, so the prompt stays during focus until something is typed.
    _promptField->setVisible(_text.empty() && !_prompt.empty());
    // The prompt fills the inner width and is aligned by its field, whereas the text field stays
    // left-aligned and is moved by textX, which the caret shares.
    _promptField->setHAlign(_align);
    _promptField->setX(0);
    _promptField->setY(fieldY);
    _promptField->setWidth(innerW);
    _promptField->setHeight(fieldH);

    // No taller than the inner box, so the clip does not cut it.
    const double caretH = std::min(innerH, _fontSize);
    _caret->setX(textX + advance);
    _caret->setY(std::floor((innerH - caretH) / 2.0));
    _caret->setWidth(_caretWidth);
    _caret->setHeight(caretH);
}

} // namespace plat::ui
