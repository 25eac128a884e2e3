// What the battle's one-shot pictures share (skill effects, swooshes, cut-ins): the group of its
// files loaded or joined at creation, a movie of its frames at 12 a second, played once with its
// sound, and one end that leaves the parent first, then tells "complete", then lets go of
// everything. Created empty, it counts as on screen until its files are there; an effect whose
// frames are missing still ends and reports, so that the battle never waits for it.
#pragma once

#include "mobile/elements/BattleEffectAssets.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <memory>

namespace plat {
class AssetSet;
class MovieClip;
} // namespace plat

namespace vk::mobile::elements {

class BattleEffect : public plat::Sprite
{
public:
    // Where the movie stands on the effect's origin.
    enum class Anchor
    {
        BottomCentre,
        TopLeft
    };

    ~BattleEffect() override;

    // The skill's asset id.
    int id() const { return _id; }
    // The movie, once the files are there (null before, and when the frames are missing).
    const std::shared_ptr<plat::MovieClip>& movie() const { return _movie; }
    bool ended() const { return _ended; }

    void dispose() override;

protected:
    BattleEffect(int id, EffectGroup group, Anchor anchor);

    // Starts the load; called by the maker once the object is held by a shared pointer.
    void start();
    // The movie is built and about to start (frame durations may still change).
    virtual void onMovie(plat::MovieClip& /*movie*/) {}
    // The files are there but hold no frames: the effect must still end.
    virtual void onNoMovie();
    // Called first in the end, while the effect still stands on its parent.
    virtual void beforeEnd() {}
    // Leaves the parent, tells "complete", drops its listeners and disposes itself; once.
    void end();

    plat::Owner& owner() { return _owner; }

private:
    int _id;
    EffectGroup _group;
    Anchor _anchor;
    std::shared_ptr<plat::MovieClip> _movie;
    bool _ended = false;
    plat::Owner _owner;

    void build(const std::shared_ptr<plat::AssetSet>& group);
};

} // namespace vk::mobile::elements
