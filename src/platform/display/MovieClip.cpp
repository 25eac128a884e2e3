#include "platform/display/MovieClip.h"

#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"

#include <algorithm>
#include <stdexcept>

namespace plat {

namespace {
// Float sums of frame durations must not make a frame end a hair early or late.
constexpr double EPSILON = 1e-9;
} // namespace

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), _frames(std::move(frames)), _fps(fps)
{
    if (_frames.empty()) {
        throw std::invalid_argument("MovieClip :: no frames");
    }
    if (!(fps > 0.0)) {
        throw std::invalid_argument("MovieClip :: fps must be above 0");
    }
    _durations.assign(_frames.size(), 1.0 / fps);
}

void MovieClip::setFps(double fps)
{
    if (fps > 0.0) {
        _fps = fps;
        std::fill(_durations.begin(), _durations.end(), 1.0 / fps);
        _time = std::min(frameStart(_current), totalTime());
    }
}

double MovieClip::frameDuration(int frame) const
{
    if (frame < 0 || frame >= numFrames()) {
        return 0.0;
    }
    return _durations[static_cast<std::size_t>(frame)];
}

void MovieClip::setFrameDuration(int frame, double seconds)
{
    if (frame < 0 || frame >= numFrames() || !(seconds >= 0.0)) {
        return;
    }
    _durations[static_cast<std::size_t>(frame)] = seconds;
    _time = frameStart(_current);
}

double MovieClip::totalTime() const
{
    double total = 0.0;
    for (double d : _durations) {
        total += d;
    }
    return total;
}

double MovieClip::frameStart(int frame) const
{
    double start = 0.0;
    for (int i = 0; i < frame; ++i) {
        start += _durations[static_cast<std::size_t>(i)];
    }
    return start;
}

void MovieClip::showFrame(int frame)
{
    if (frame != _current || texture() != _frames[static_cast<std::size_t>(frame)]) {
        _current = frame;
        // Each frame shows at its own size (atlas frames that share a frame box all have its size).
        setTexture(_frames[static_cast<std::size_t>(frame)]);
        readjustSize();
    }
}

void MovieClip::setCurrentFrame(int frame)
{
    frame = std::clamp(frame, 0, numFrames() - 1);
    _time = frameStart(frame);
    showFrame(frame);
}

void MovieClip::play()
{
    if (isComplete()) {
        _time = 0.0;
        showFrame(0);
    }
    _playing = true;
}

void MovieClip::stop()
{
    _playing = false;
    setCurrentFrame(0);
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration)
{
    if (!texture) {
        return;
    }
    _frames.push_back(std::move(texture));
    _durations.push_back(duration >= 0.0 ? duration : 1.0 / _fps);
}

void MovieClip::setFrameTexture(int frame, std::shared_ptr<Texture> texture)
{
    if (frame < 0 || frame >= numFrames() || !texture) {
        return;
    }
    _frames[static_cast<std::size_t>(frame)] = std::move(texture);
    if (frame == _current) {
        setTexture(_frames[static_cast<std::size_t>(frame)]);
        readjustSize();
    }
}

void MovieClip::advanceTime(double seconds)
{
    if (!_playing || seconds <= 0.0 || isDisposed()) {
        return;
    }
    const double total = totalTime();
    if (total <= 0.0) {
        return;
    }
    // Keep this object alive through the "complete" listeners: they may remove and drop it.
    auto self = weak_from_this().lock();
    double time = _time + seconds;
    int completions = 0;
    if (time + EPSILON >= total) {
        if (_loop) {
            // Each finished cycle counts once, even when one long frame step spans several.
            completions = static_cast<int>((time + EPSILON) / total);
            time = std::max(0.0, time - completions * total);
        } else {
            completions = _time + EPSILON >= total ? 0 : 1;
            time = total;
        }
    }
    _time = time;
    // The frame whose span holds the time (the last one once a clip that does not loop ended).
    int frame = numFrames() - 1;
    double start = 0.0;
    for (int i = 0; i < numFrames(); ++i) {
        double end = start + _durations[static_cast<std::size_t>(i)];
        if (_time + EPSILON < end) {
            frame = i;
            break;
        }
        start = end;
    }
    showFrame(frame);
    if (!_loop && completions > 0) {
        _playing = false;
    }
    for (int i = 0; i < completions && !isDisposed(); ++i) {
        dispatchEventWith(Event::COMPLETE);
        if (!_loop) {
            break;
        }
    }
}

void MovieClip::dispose()
{
    if (clock()) {
        clock()->remove(this);
    }
    _frames.clear();
    Image::dispose();
}

} // namespace plat
