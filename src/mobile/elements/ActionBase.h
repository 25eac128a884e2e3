// One named animation of one figure, anchored at the figure's bottom centre: it shows the frames
// its subclass loads, loops the idle animations, plays the others once and reports their end, and
// starts a skill's effect at a given frame of an attack. CharacterAction dresses and bakes a human
// figure; GuardianAction shows prebuilt atlases of guardians and of enemies with a texture folder.
#pragma once

#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class MovieClip;
class Texture;
} // namespace plat

namespace vk::mobile::elements {

class ActionBase : public plat::Sprite
{
public:
    static constexpr const char* EVENT_READY = "EventReady";
    static constexpr const char* STANDBY = "Standby";
    static constexpr const char* RUN = "Run";
    static constexpr const char* CHARGE = "Charge";
    static constexpr const char* ATTACK_1 = "Attack_1";
    static constexpr const char* STATIC_BONE = "StaticBone";
    static constexpr int DEFAULT_FPS = 12;
    // The idle animation always runs at this rate, its last frame held longer.
    static constexpr double STANDBY_FPS = 8;
    static constexpr double STANDBY_LAST_FRAME_SECONDS = 1.5;
    // The delay between a movie being built and "EventReady".
    static constexpr double READY_DELAY = 0.001;

    // True for the animations that loop and never complete.
    static bool loops(const std::string& actionName);

    explicit ActionBase(const std::string& actionName);
    ~ActionBase() override;

    // Called when a one-shot play has ended.
    std::function<void()> playComplete;
    // A slot for the owner's hit handler; the action never calls it (the skill effect reports hits).
    std::function<void()> effectHit;
    // Frames per second of one-shot animations and of Run, read when the movie is built.
    int fps = DEFAULT_FPS;

    // The key under which the action's atlas is loaded.
    virtual std::string cacheName() const = 0;
    const std::string& actionName() const { return name(); }

    // Starts the animation; before the movie is ready the play waits for it.
    virtual void play();
    // Cancels a waiting play and pending frame effects, and freezes the frame shown.
    virtual void stop();
    // Frame counts from 1; a second entry for a frame replaces the first.
    void addFrameEffect(int frame, int skillId);
    bool isReady() const { return _ready; }
    const std::shared_ptr<plat::MovieClip>& movie() const { return _movie; }
    void dispose() override;

protected:
    // Builds the engine movie from the frames (in name order), placed with its bottom centre on
    // the action's origin, and announces "EventReady" a moment later.
    void showFrames(std::vector<std::shared_ptr<plat::Texture>> frames);
    // A still picture in place of a movie (previews); also announces "EventReady".
    void showStill(const std::shared_ptr<plat::Texture>& texture);
    // Schedules every frame effect once, then forgets them.
    void playFrameEffect();
    // The end of a one-shot play.
    virtual void onComplete();
    // Starts a skill's landing effect on the battle screen, when one is open.
    virtual void startEffect(int skillId);
    bool disposed() const { return _disposed; }

private:
    std::shared_ptr<plat::MovieClip> _movie;
    std::map<int, int> _frameEffects;
    std::vector<plat::CallId> _effectCalls;
    plat::CallId _readyCall = 0;
    int _pendingPlays = 0;
    bool _ready = false;
    bool _disposed = false;
    plat::Owner _owner;

    void announceReady();
    void cancelEffects();
};

} // namespace vk::mobile::elements
