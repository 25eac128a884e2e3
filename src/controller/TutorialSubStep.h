// A sub-step of the tutorial (1.2, 2.3, 4.51, 9), kept as a whole number of hundredths, so that
// screens and the battle lesson compare and order sub-steps exactly, never as binary fractions.
#pragma once

#include <compare>
#include <iosfwd>
#include <string>

namespace vk::controller {

class TutorialSubStep
{
public:
    constexpr TutorialSubStep() = default;
    // From a written sub-step of at most two decimals; anything else does not compile.
    consteval TutorialSubStep(double written) : _hundredths(toHundredths(written)) {}
    // From a count of hundredths worked out at run time (451 is 4.51).
    static constexpr TutorialSubStep fromHundredths(int hundredths)
    {
        TutorialSubStep step;
        step._hundredths = hundredths;
        return step;
    }

    constexpr int hundredths() const { return _hundredths; }
    // As the log writes a number: "0", "9", "2.3", "4.51".
    std::string text() const;

    // Decimal order: 4.41 < 4.5 < 4.51, as the battle lesson reads "below 4.5".
    friend constexpr auto operator<=>(TutorialSubStep, TutorialSubStep) = default;

private:
    int _hundredths = 0;

    static consteval int toHundredths(double written)
    {
        const double scaled = written * 100.0;
        const int rounded = static_cast<int>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        const double error = scaled - rounded;
        if (error > 1e-6 || error < -1e-6) {
            throw "TutorialSubStep :: more than two decimals";
        }
        return rounded;
    }
};

std::ostream& operator<<(std::ostream& out, TutorialSubStep step);

} // namespace vk::controller
