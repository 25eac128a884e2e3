// A movie node that holds children in drawing order (back to front). With a timeline it is an
// animated clip: frames 1..totalFrames, frame labels, and for each child drawn by the movie a
// transform and a visibility per frame. Such a child keeps its identity across frames, so
// content put into it once (a dressed slot) shows in every frame.
#pragma once

#include "platform/movie/MovieNode.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class MovieContainer : public MovieNode
{
public:
    // The frames of a clip, shared by every instance of its symbol.
    struct Timeline
    {
        // The state of one child drawn by the movie.
        struct Track
        {
            // The transform before the first key.
            MovieMatrix base;
            // (frame, transform) from that frame on, by rising frame.
            std::vector<std::pair<int, MovieMatrix>> keys;
            // Frame ranges [first, last] in which the child shows; empty means every frame.
            std::vector<std::pair<int, int>> shown;

            MovieMatrix transformAt(int frame) const;
            bool visibleAt(int frame) const;
        };

        int totalFrames = 1;
        // (frame, label) by rising frame.
        std::vector<std::pair<int, std::string>> labels;
        std::vector<Track> tracks;
    };

    // An empty plain container.
    MovieContainer() : MovieNode(Kind::Container) {}

    int numChildren() const { return static_cast<int>(_children.size()); }
    const std::vector<std::shared_ptr<MovieNode>>& children() const { return _children; }
    // The child at index, nullptr outside 0..numChildren()-1.
    std::shared_ptr<MovieNode> getChildAt(int index) const;
    // The first child of that name, nullptr when there is none.
    std::shared_ptr<MovieNode> getChildByName(const std::string& name) const;
    // The index of child, -1 when it is not a child of this container.
    int getChildIndex(const MovieNode& child) const;

    // Adds child on top (moving it here from any former parent) and returns it. Throws
    // std::invalid_argument for a null child or one that holds this container.
    std::shared_ptr<MovieNode> addChild(std::shared_ptr<MovieNode> child);
    // Adds child at index (0 = bottom; clamped to the child count).
    std::shared_ptr<MovieNode> addChildAt(std::shared_ptr<MovieNode> child, int index);
    // Removes child and returns it; nullptr when it is not a child of this container.
    std::shared_ptr<MovieNode> removeChild(const MovieNode& child);
    std::shared_ptr<MovieNode> removeChildAt(int index);
    void removeChildren();

    // 1 for a plain container.
    int totalFrames() const { return _timeline ? _timeline->totalFrames : 1; }
    // 1-based.
    int currentFrame() const { return _currentFrame; }
    // Shows frame (clamped to 1..totalFrames): the movie's children take that frame's
    // transform and visibility.
    void gotoAndStop(int frame);
    // Shows the frame of that label; throws std::invalid_argument for an unknown label.
    void gotoAndStop(const std::string& label);
    // The label set on the current frame itself, "" when it has none.
    std::string currentFrameLabel() const;
    // Every (frame, label) of the clip, by rising frame.
    std::vector<std::pair<int, std::string>> frameLabels() const;

protected:
    MovieRect computeBounds() const override;

private:
    friend class MovieFile;

    // Makes this container a clip with that timeline; children get their tracks separately.
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    void applyFrame();
    void detach(MovieNode& child);

    std::vector<std::shared_ptr<MovieNode>> _children;
    std::shared_ptr<const Timeline> _timeline;
    int _currentFrame = 1;
};

} // namespace plat
