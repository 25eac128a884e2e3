// The written form of a tutorial sub-step.
#include "controller/TutorialSubStep.h"

#include <cstdlib>
#include <ostream>

namespace vk::controller {

std::string TutorialSubStep::text() const
{
    const int whole = _hundredths / 100;
    const int cents = std::abs(_hundredths % 100);
    // Integer division drops the sign of values between -1 and 0: -50 gives whole 0, so the minus
    // is added by hand and the text is "-0.5".
    std::string out = (_hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (cents != 0) {
        out += '.';
        out += static_cast<char>('0' + cents / 10);
        // A trailing zero is left out: 230 gives "2.3", while 405 gives "4.05".
        if (cents % 10 != 0) {
            out += static_cast<char>('0' + cents % 10);
        }
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, TutorialSubStep step)
{
    return out << step.text();
}

} // namespace vk::controller
