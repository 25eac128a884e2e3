// A 2D affine transform (x' = a x + c y + tx, y' = b x + d y + ty), the transform of a movie node.
#pragma once

#include "platform/movie/MovieRect.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct MovieMatrix
{
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static MovieMatrix translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static MovieMatrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by degrees, clockwise on screen (y points down).
    static MovieMatrix rotation(double degrees);

    // Parses an SVG transform list ("translate(10 20) scale(2)"); nullopt when malformed or not finite.
    static std::optional<MovieMatrix> fromSvg(std::string_view text);
    // The SVG form, "matrix(a b c d tx ty)".
    std::string toSvg() const;

    // Composition: (m1 * m2) maps a point through m2 first, then m1.
    MovieMatrix operator*(const MovieMatrix& other) const;
    // This transform followed by a move of (dx, dy).
    MovieMatrix translated(double dx, double dy) const { return {a, b, c, d, tx + dx, ty + dy}; }

    double determinant() const { return a * d - b * c; }
    bool isInvertible() const;
    // The inverse; the identity for a transform that has none (check isInvertible first).
    MovieMatrix inverted() const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool isFinite() const;

    void transformPoint(double x, double y, double& outX, double& outY) const;
    // The axis-aligned box around the transformed corners of rect.
    MovieRect transformRect(const MovieRect& rect) const;

    // Horizontal scale: the length of the transformed x axis.
    double scaleX() const;
    // Vertical scale: negative when the transform mirrors.
    double scaleY() const;
    // Sets the horizontal scale, keeping rotation and the vertical axis.
    void setScaleX(double value);
    // Sets the vertical scale, keeping rotation and the horizontal axis.
    void setScaleY(double value);

    bool operator==(const MovieMatrix&) const = default;
};

} // namespace plat
