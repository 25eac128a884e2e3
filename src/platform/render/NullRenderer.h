// A renderer that draws nothing: it walks the tree into a draw list exactly as the SDL renderer
// does, so headless runs and tests keep the same tree, batching figures and hit-testing.
#pragma once

#include "platform/display/DrawList.h"

namespace plat {

class Stage;

class NullRenderer
{
public:
    void render(Stage& stage);
    // Figures of the last frame.
    std::size_t drawCalls() const { return _list.batches().size(); }
    std::size_t quadCount() const { return _list.quadCount(); }
    const DrawList& lastFrame() const { return _list; }

private:
    DrawList _list;
};

} // namespace plat
