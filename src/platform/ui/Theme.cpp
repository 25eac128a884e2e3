/*
 * Holds the shared root theme, built with its defaults on first use.
 */
#include "platform/ui/Theme.h"

namespace plat::ui {

Theme& Theme::root()
{
    static Theme theme;
    return theme;
}

} // namespace plat::ui
