// A button: an up-state texture, an optional down-state texture (without one the button shrinks
// to 0.9 about its centre while pressed), an optional label, and a bubbling "triggered" event
// when a touch that began on it ends on it. A disabled button is drawn at half opacity and
// triggers nothing, yet still takes touches, so screens can answer a tap on it. A touch that a
// scroller has claimed for a drag releases the button and never triggers it.
#pragma once

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextAlign.h"
#include "platform/display/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class Button : public Sprite
{
public:
    static constexpr double DOWN_SCALE = 0.9;
    static constexpr double DISABLED_ALPHA = 0.5;
    // A touch that moves this far outside the button no longer counts as pressing it.
    static constexpr double MAX_DRAG_DISTANCE = 50.0;

    explicit Button(std::shared_ptr<Texture> upState, std::string text = "",
                    std::shared_ptr<Texture> downState = nullptr);

    const std::shared_ptr<Texture>& upState() const { return _upState; }
    void setUpState(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& downState() const { return _downState; }
    void setDownState(std::shared_ptr<Texture> texture);

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool isDown() const { return _down; }

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string name);
    double fontSize() const { return _fontSize; }
    void setFontSize(double size);
    std::uint32_t fontColor() const { return _fontColor; }
    void setFontColor(std::uint32_t rgb);
    bool fontBold() const { return _fontBold; }
    void setFontBold(bool bold);
    HAlign textHAlign() const { return _hAlign; }
    void setTextHAlign(HAlign align);
    VAlign textVAlign() const { return _vAlign; }
    void setTextVAlign(VAlign align);
    // The label's box in the button's space; by default the whole up-state texture.
    Rectangle textBounds() const;
    void setTextBounds(std::optional<Rectangle> bounds);
    // The label field, or null while the button has no text.
    const std::shared_ptr<TextField>& label() const { return _label; }

    // Renderers show a hand pointer over buttons that ask for it.
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool on) { _useHandCursor = on; }

    void dispose() override;

private:
    std::shared_ptr<Texture> _upState;
    std::shared_ptr<Texture> _downState;
    std::shared_ptr<Sprite> _contents;
    std::shared_ptr<Image> _body;
    std::shared_ptr<TextField> _label;
    std::string _text;
    std::string _fontName = "GameFont";
    double _fontSize = 12.0;
    std::uint32_t _fontColor = 0x000000;
    bool _fontBold = false;
    HAlign _hAlign = HAlign::Center;
    VAlign _vAlign = VAlign::Center;
    std::optional<Rectangle> _textBounds;
    bool _enabled = true;
    bool _down = false;
    bool _useHandCursor = false;

    void onTouch(Event& event);
    void setDown(bool down);
    void updateLabel();
};

} // namespace plat
