/*
 * Keeps the child list of a movie node and, for clips, moves the children along a shared timeline.
 * Each child holds a bare pointer back to its container, so adding and removing here change that
 * pointer together with the list. A child's _track picks its row in the timeline's tracks;
 * gotoAndStop stores the frame, and applyFrame writes that row's transform and visibility into the
 * child. Children with a negative _track are left alone.
 */
#include "platform/movie/MovieContainer.h"

#include <algorithm>
#include <stdexcept>

namespace plat {

MovieMatrix MovieContainer::Timeline::Track::transformAt(int frame) const
{
    // upper_bound needs keys sorted by frame; the key before its result is the last one at or
    // before frame. With keys at 5 and 10, frame 7 takes the key of 5, frame 10 its own, and frame
    // 3 the base.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), frame,
                         [](int f, const std::pair<int, MovieMatrix>& key) { return f < key.first; });
    return after == keys.begin() ? base : std::prev(after)->second;
}

bool MovieContainer::Timeline::Track::visibleAt(int frame) const
{
    if (shown.empty()) {
        return true;
    }
    return std::any_of(shown.begin(), shown.end(), [frame](const std::pair<int, int>& range) {
        return frame >= range.first && frame <= range.second;
    });
}

std::shared_ptr<MovieNode> MovieContainer::getChildAt(int index) const
{
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

std::shared_ptr<MovieNode> MovieContainer::getChildByName(const std::string& name) const
{
    for (const auto& child : _children) {
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

int MovieContainer::getChildIndex(const MovieNode& child) const
{
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == &child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<MovieNode> MovieContainer::addChild(std::shared_ptr<MovieNode> child)
{
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<MovieNode> MovieContainer::addChildAt(std::shared_ptr<MovieNode> child, int index)
{
    if (!child) {
        throw std::invalid_argument("MovieContainer::addChildAt :: no child");
    }
    // Walks from this container up to the root, so the check also catches a child that holds this
    // container several levels down.
    for (const MovieNode* node = this; node; node = node->parent()) {
        if (node == child.get()) {
            throw std::invalid_argument(
                "MovieContainer::addChildAt :: a node cannot hold itself or its parent >> " + child->name());
        }
    }
    // The former parent lets go before the index is clamped, as it may be this very container:
    // moving the first of three children to index 3 leaves two, and the child lands at 2, on top.
    if (MovieContainer* former = child->parent()) {
        former->removeChild(*child);
    }
    index = std::clamp(index, 0, numChildren());
    child->_parent = this;
    _children.insert(_children.begin() + index, child);
    return child;
}

std::shared_ptr<MovieNode> MovieContainer::removeChild(const MovieNode& child)
{
    return removeChildAt(getChildIndex(child));
}

std::shared_ptr<MovieNode> MovieContainer::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    std::shared_ptr<MovieNode> child = _children[static_cast<std::size_t>(index)];
    _children.erase(_children.begin() + index);
    detach(*child);
    return child;
}

void MovieContainer::removeChildren()
{
    for (const auto& child : _children) {
        detach(*child);
    }
    _children.clear();
}

// Clears the track with the parent, since the index belongs to this timeline; kept, it would make
// applyFrame of another clip drive the child by a foreign track.
void MovieContainer::detach(MovieNode& child)
{
    child._parent = nullptr;
    child._track = -1;
    child._transformByCode = false;
}

void MovieContainer::gotoAndStop(int frame)
{
    _currentFrame = std::clamp(frame, 1, totalFrames());
    applyFrame();
}

void MovieContainer::gotoAndStop(const std::string& label)
{
    if (_timeline) {
        for (const auto& [frame, name] : _timeline->labels) {
            if (name == label) {
                gotoAndStop(frame);
                return;
            }
        }
    }
    throw std::invalid_argument("MovieContainer::gotoAndStop :: no frame label >> " + label);
}

std::string MovieContainer::currentFrameLabel() const
{
    if (_timeline) {
        for (const auto& [frame, name] : _timeline->labels) {
            if (frame == _currentFrame) {
                return name;
            }
        }
    }
    return {};
}

std::vector<std::pair<int, std::string>> MovieContainer::frameLabels() const
{
    return _timeline ? _timeline->labels : std::vector<std::pair<int, std::string>>{};
}

MovieRect MovieContainer::computeBounds() const
{
    MovieRect bounds;
    for (const auto& child : _children) {
        // Hidden children add nothing; the bounds of the others, taken in their own space, pass
        // through their transform into this container's space.
        if (child->visible()) {
            bounds = bounds.united(child->transform().transformRect(child->computeBounds()));
        }
    }
    return bounds;
}

void MovieContainer::setTimeline(std::shared_ptr<const Timeline> timeline)
{
    _timeline = std::move(timeline);
    setKind(_timeline ? Kind::Clip : Kind::Container);
    // Only the frame number is reset here: applyFrame has to follow once the children have their
    // tracks.
    _currentFrame = 1;
}

void MovieContainer::applyFrame()
{
    if (!_timeline) {
        return;
    }
    for (const auto& child : _children) {
        if (child->_track < 0 || child->_track >= static_cast<int>(_timeline->tracks.size())) {
            continue;
        }
        const Timeline::Track& track = _timeline->tracks[static_cast<std::size_t>(child->_track)];
        child->_visible = track.visibleAt(_currentFrame);
        // Visibility follows the timeline in each frame, while a transform marked _transformByCode
        // is kept.
        if (!child->_transformByCode) {
            child->_transform = track.transformAt(_currentFrame);
        }
    }
}

} // namespace plat
