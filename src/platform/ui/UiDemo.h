// The UI controls' show scene for developers: a list of a thousand rows, a tiled grid in a scroll
// container, a pager that snaps to pages and three text inputs (a name, a digits-only id and a
// masked password), with a line that reports their events. The game shows it with "--demo ui".
#pragma once

namespace plat {
class Stage;
}

namespace plat::ui {

class UiDemo
{
public:
    // Fills the stage (960 x 640); needs "GameFont" registered.
    static void build(Stage& stage);
};

} // namespace plat::ui
