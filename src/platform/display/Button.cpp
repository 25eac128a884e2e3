/*
 * Shows a picture and an optional label, and turns touches into presses, releases and triggers.
 * Both parts sit in an inner sprite, so shrinking or fading it leaves the button's own scale and
 * alpha to its user. onTouch decides what a touch means and setDown applies the matching look. The
 * label setters just store a value and call updateLabel, which copies all of them to the field.
 */
#include "platform/display/Button.h"

#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <stdexcept>

namespace plat {

Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState)
    : _upState(std::move(upState)), _downState(std::move(downState)), _text(std::move(text))
{
    if (!_upState) {
        throw std::invalid_argument("Button :: no up-state texture");
    }
    _contents = std::make_shared<Sprite>();
    _body = std::make_shared<Image>(_upState);
    _contents->addChild(_body);
    addChild(_contents);
    addEventListener(TouchEvent::TOUCH, [this](Event& event) { onTouch(event); });
    updateLabel();
}

void Button::setUpState(std::shared_ptr<Texture> texture)
{
    if (!texture) {
        return;
    }
    _upState = std::move(texture);
    // While the down texture is showing, the new up texture waits for the release, when setDown
    // puts it on.
    if (!_down || !_downState) {
        _body->setTexture(_upState);
        _body->readjustSize();
    }
    // Without text bounds of its own the label fills the up-state texture, whose size may have
    // changed.
    updateLabel();
}

void Button::setDownState(std::shared_ptr<Texture> texture)
{
    _downState = std::move(texture);
    if (_down) {
        // Applies the pressed look again, so a new texture shows at once, and null switches to the
        // shrunken up state.
        setDown(true);
    }
}

void Button::setEnabled(bool enabled)
{
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    _contents->setAlpha(enabled ? 1.0 : DISABLED_ALPHA);
    if (!enabled) {
        // onTouch ignores a disabled button, so one disabled in mid-press would otherwise stay
        // pressed.
        setDown(false);
    }
}

void Button::setDown(bool down)
{
    _down = down;
    if (down && _downState) {
        _body->setTexture(_downState);
        _body->readjustSize();
        // Undoes a shrink left from a press that began before there was a down texture.
        _contents->setScale(1.0);
        _contents->setX(0);
        _contents->setY(0);
    } else {
        _body->setTexture(_upState);
        _body->readjustSize();
        double scale = down ? DOWN_SCALE : 1.0;
        _contents->setScale(scale);
        // Centres the scaled contents: at 0.9 a texture 100 wide draws 90 wide and moves right by
        // 0.05 * 100 = 5. At scale 1 the offset is 0.
        _contents->setX((1.0 - scale) / 2.0 * _upState->width());
        _contents->setY((1.0 - scale) / 2.0 * _upState->height());
    }
}

void Button::onTouch(Event& event)
{
    const TouchEvent* touchEvent = TouchEvent::from(event);
    if (!touchEvent || !_enabled) {
        return;
    }
    std::optional<Touch> touch = touchEvent->getTouch(this);
    if (!touch) {
        return;
    }
    if (const Stage* onStage = stage(); onStage && onStage->isTouchClaimed(touch->id, this)) {
        // A scroller took this touch for a drag: the button lets go and its release is no tap.
        if (_down) {
            setDown(false);
        }
        return;
    }
    if (touch->phase == TouchPhase::Began && !_down) {
        setDown(true);
    } else if (touch->phase == TouchPhase::Moved) {
        // Dragged far off, the button lets go (and will not trigger); back near it, it is
        // pressed again.
        Rectangle b = getBounds(nullptr);
        // Bounds and touch are both in global coordinates. A button from x 100 to 200 stays
        // pressed for touches from 50 to 250.
        bool near = touch->globalX >= b.x - MAX_DRAG_DISTANCE && touch->globalY >= b.y - MAX_DRAG_DISTANCE &&
                    touch->globalX <= b.right() + MAX_DRAG_DISTANCE &&
                    touch->globalY <= b.bottom() + MAX_DRAG_DISTANCE;
        // Acts on a change only, so the textures are not set again for every move.
        if (near != _down) {
            setDown(near);
        }
    } else if (touch->phase == TouchPhase::Ended && _down) {
        // Released before the event goes out, so listeners find the button up; nothing follows the
        // dispatch, since a listener may dispose the button.
        setDown(false);
        dispatchEventWith(Event::TRIGGERED, true);
    }
}

void Button::setText(std::string text)
{
    _text = std::move(text);
    updateLabel();
}

void Button::setFontName(std::string name)
{
    _fontName = std::move(name);
    updateLabel();
}

void Button::setFontSize(double size)
{
    _fontSize = size;
    updateLabel();
}

void Button::setFontColor(std::uint32_t rgb)
{
    _fontColor = rgb;
    updateLabel();
}

void Button::setFontBold(bool bold)
{
    _fontBold = bold;
    updateLabel();
}

void Button::setTextHAlign(HAlign align)
{
    _hAlign = align;
    updateLabel();
}

void Button::setTextVAlign(VAlign align)
{
    _vAlign = align;
    updateLabel();
}

Rectangle Button::textBounds() const
{
    return _textBounds ? *_textBounds : Rectangle(0, 0, _upState->width(), _upState->height());
}

void Button::setTextBounds(std::optional<Rectangle> bounds)
{
    _textBounds = bounds;
    updateLabel();
}

void Button::updateLabel()
{
    // The field is made at the first non-empty text. Once it exists, an empty text must still
    // reach it to clear the old one.
    if (_text.empty() && !_label) {
        return;
    }
    Rectangle box = textBounds();
    if (!_label) {
        _label = std::make_shared<TextField>(box.width, box.height);
        // Taps on the label land on the body: the touched object's grandparent is the button.
        _label->setTouchable(false);
        _contents->addChild(_label);
    }
    _label->setWidth(box.width);
    _label->setHeight(box.height);
    _label->setX(box.x);
    _label->setY(box.y);
    _label->setText(_text);
    _label->setFontName(_fontName);
    _label->setFontSize(_fontSize);
    _label->setColor(_fontColor);
    _label->setBold(_fontBold);
    _label->setHAlign(_hAlign);
    _label->setVAlign(_vAlign);
}

void Button::dispose()
{
    // The parts stay referenced (disposed) so that setters called afterwards stay harmless.
    Sprite::dispose();
}

} // namespace plat
