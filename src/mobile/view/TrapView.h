// The picture of one trap or orb on the battle field: still on its first frame until the trap
// fires, then its animation and sound once, resting on the last frame. Traps and orbs of one
// table id share their files. A play that comes before the files plays once they are there; an
// id without a trap row, or files without frames, show nothing and still report each play's end.
#pragma once

#include "mobile/elements/BattleEffectAssets.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/ITrapView.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class AssetSet;
class MovieClip;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class TrapView : public plat::Sprite, public vk::view::ITrapView
{
public:
    static const utils::AssetManifest& assets();

    TrapView() = default;
    ~TrapView() override;

    using plat::Sprite::addEventListener;

    // The trap table id (not the unit's id).
    int id() const { return _id; }
    const std::shared_ptr<plat::MovieClip>& movie() const { return _movie; }
    // A play is waiting for the files.
    bool playPending() const { return _playPending; }

    void attach(int trapId) override;
    void play() override;
    void dispose() override;
    void addEventListener(const std::string& type, std::function<void()> listener) override;
    void hide() override;
    void removeParents() override;

private:
    int _id = 0;
    elements::EffectGroup _group;
    std::shared_ptr<plat::MovieClip> _movie;
    // The files have come (with or without frames).
    bool _loaded = false;
    bool _playPending = false;
    plat::Owner _owner;

    void build(const std::shared_ptr<plat::AssetSet>& group);
    void startMovie();
    void playSound();
    void finishPlay();
};

} // namespace vk::mobile::view
