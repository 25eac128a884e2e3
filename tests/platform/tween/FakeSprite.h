// A stand-in for a display object in tween tests: the named properties plus one extra property.
#pragma once

struct FakeSprite
{
    virtual ~FakeSprite() = default;

    double x() const { return _x; }
    void setX(double v) { _x = v; }
    double y() const { return _y; }
    void setY(double v) { _y = v; }
    double alpha() const { return _alpha; }
    void setAlpha(double v) { _alpha = v; }
    double scaleX() const { return _scaleX; }
    void setScaleX(double v) { _scaleX = v; }
    double scaleY() const { return _scaleY; }
    void setScaleY(double v) { _scaleY = v; }
    // Stored as float, like a display object's, so setters of narrower types are covered.
    float rotation() const { return _rotation; }
    void setRotation(float v) { _rotation = v; }
    double width() const { return _width; }
    void setWidth(double v) { _width = v; }

private:
    double _x = 0, _y = 0, _alpha = 1, _scaleX = 1, _scaleY = 1, _width = 0;
    float _rotation = 0;
};
