// A frame animation: an image that shows its textures one after another at a frame rate, with
// a duration of its own for any frame. It moves on while it is on a frame clock and playing;
// "complete" is dispatched once each time the last frame has run out (every cycle when
// looping, once and then it stops when not).
#pragma once

#include "platform/core/Animatable.h"
#include "platform/display/Image.h"

#include <memory>
#include <vector>

namespace plat {

class MovieClip : public Image, public Animatable
{
public:
    static constexpr double DEFAULT_FPS = 12.0;

    // Throws std::invalid_argument for an empty frame list or fps <= 0.
    explicit MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps = DEFAULT_FPS);

    int numFrames() const { return static_cast<int>(_frames.size()); }
    int currentFrame() const { return _current; }
    // Shows a frame (clamped) and restarts the timing from its beginning.
    void setCurrentFrame(int frame);
    double fps() const { return _fps; }
    // Sets every frame's duration to 1 / fps.
    void setFps(double fps);
    double frameDuration(int frame) const;
    void setFrameDuration(int frame, double seconds);
    double totalTime() const;
    // Seconds played in the current cycle.
    double currentTime() const { return _time; }

    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    bool isPlaying() const { return _playing; }
    // True after a clip that does not loop has played its last frame out.
    bool isComplete() const { return !_loop && _time >= totalTime(); }

    // Starts or resumes; a clip that does not loop and has completed starts again from frame 0.
    void play();
    // Halts where it is.
    void pause() { _playing = false; }
    // Halts and goes back to the first frame.
    void stop();

    void addFrame(std::shared_ptr<Texture> texture, double duration = -1.0);
    void setFrameTexture(int frame, std::shared_ptr<Texture> texture);

    void advanceTime(double seconds) override;
    void dispose() override;

private:
    std::vector<std::shared_ptr<Texture>> _frames;
    std::vector<double> _durations;
    double _fps;
    double _time = 0.0; // seconds into the cycle
    int _current = 0;
    bool _loop = true;
    bool _playing = true;

    double frameStart(int frame) const;
    void showFrame(int frame);
};

} // namespace plat
