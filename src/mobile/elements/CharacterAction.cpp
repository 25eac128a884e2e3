/*
 * Turns a layered action movie, dressed with head, clothing and weapon pictures, into a flat atlas
 * whose textures are shown as frames. On mobile a stored atlas is tried first; otherwise the
 * movie's slots are filled, the loads are counted down, and the last one queues the bake. A shared
 * Build record carries this work through the callbacks, and its owner pointer tells them whether
 * the action still wants the result. Either route ends in useAtlas.
 */
#include "mobile/elements/CharacterAction.h"

#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "data/Config.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/AssetSet.h"
#include "platform/display/TextureAtlas.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieNode.h"
#include "utils/DynamicAtlas.h"
#include "utils/GF.h"
#include "utils/Logger.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace vk::mobile::elements {

using controller::AssetCore;
using data::Config;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "CharacterAction";

int& bakes()
{
    static int count = 0;
    return count;
}

// The slot container of that name in the action clip, or null.
std::shared_ptr<plat::MovieContainer> slot(plat::MovieContainer& slots, const std::string& name)
{
    auto node = slots.getChildByName(name);
    if (!node || !node->asContainer()) {
        return nullptr;
    }
    // The static cast relies on the asContainer() test above; a node that is no container has
    // already returned null.
    return std::static_pointer_cast<plat::MovieContainer>(node);
}

// Empties a slot and fills it through loader; a missing slot still counts as done.
template <class Load> void refill(plat::MovieContainer& slots, const std::string& name, const Load& load,
                                  const CharacterAction::PartDone& done)
{
    auto holder = slot(slots, name);
    if (!holder) {
        Logger::error(SOURCE, "customize :: slot not found >> %s", name);
        if (done) {
            done();
        }
        return;
    }
    // The old children go before the load starts, since a load may call back at once and its new
    // picture must not be removed.
    holder->removeChildren();
    // The callback holds its own copy of done, because it can run after refill and its reference
    // parameters are gone.
    load(holder, [done](loader::AssetLoader&) {
        if (done) {
            done();
        }
    });
}

} // namespace

// What a construction needs until its figure is baked. It outlives the action when the action is
// disposed early (the view's idle preload does that on purpose), so the pair is still written.
struct CharacterAction::Build
{
    CharacterAction* owner = nullptr; // cleared when the action is disposed
    std::string cacheName;
    double scale = 0.5;
    int head = 0;
    int clothing = 0;
    int weapon = 0;
    std::shared_ptr<plat::MovieNode> movie; // the editor movie, until it is baked
    // Counts the slots still to be filled; the bake is queued when it reaches zero.
    int pendingLoads = 0;
};

// These 14 names serve both as the slots to look up in the clip and as the part names asked of the
// asset loader. loadsFor takes its clothing count from the same list, so the two cannot drift
// apart.
const std::vector<std::string>& CharacterAction::clothingSlots()
{
    static const std::vector<std::string> slots = {
        "body",       "hip",        "l_foot",     "l_hand", "l_lowerarm", "l_lowerleg", "l_upperarm",
        "l_upperleg", "r_foot",     "r_hand",     "r_lowerarm", "r_lowerleg", "r_upperarm", "r_upperleg"};
    return slots;
}

// The text becomes part of a file name, so the decimal point is replaced: 0.5 gives "0-5" and 1
// gives "1".
std::string CharacterAction::scaleText(double scale)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", scale);
    std::string written = text;
    const auto dot = written.find('.');
    if (dot != std::string::npos) {
        written[dot] = '-';
    }
    return written;
}

// Everything that changes the picture is in the name, so different looks do not share a stored
// pair. Attack_1 with head 3, clothing 12, no weapon and scale 0.5 gives
// "ActionBaseAttack_1_3_12_0_0-5".
std::string CharacterAction::cacheNameOf(const std::string& actionName, int head, int clothing, int weapon,
                                         double scale)
{
    return std::string("ActionBase") + actionName + "_" + std::to_string(head) + "_" + std::to_string(clothing) +
           "_" + std::to_string(weapon) + "_" + scaleText(scale);
}

// Must equal the number of times customize() calls done for the same ids. Too high a count would
// leave the bake waiting forever; too low a count would queue it before all the parts are in. A
// slot added to customizeHead or to the weapon loop needs its constant changed too.
int CharacterAction::loadsFor(int head, int clothing, int weapon)
{
    return (head > 0 ? HEAD_LOADS : 0) + (clothing > 0 ? static_cast<int>(clothingSlots().size()) : 0) +
           (weapon > 0 ? WEAPON_LOADS : 0);
}

void CharacterAction::customizeHead(plat::MovieContainer& slots, int head, PartDone done)
{
    AssetCore& assets = AssetCore::i();
    refill(slots, "head", [&](auto holder, auto cb) { assets.getHair(holder, head, cb); }, done);
    refill(slots, "back_hair", [&](auto holder, auto cb) { assets.getBackHair(holder, head, cb); }, done);
}

// An id of zero or below leaves that group of slots as the movie has them and makes no done call.
// The "back" slot is emptied in every case and is not part of the count.
void CharacterAction::customize(plat::MovieContainer& slots, int head, int clothing, int weapon, PartDone done)
{
    if (auto back = slot(slots, "back")) {
        back->removeChildren();
    }
    AssetCore& assets = AssetCore::i();
    if (head > 0) {
        customizeHead(slots, head, done);
    }
    if (clothing > 0) {
        for (const std::string& part : clothingSlots()) {
            // Capturing by reference is fine here because refill runs this lambda before it
            // returns; only the inner callback cb lives on.
            refill(slots, part, [&](auto holder, auto cb) { assets.getClothing(holder, clothing, part, cb); }, done);
        }
    }
    if (weapon > 0) {
        for (const char* part : {"l_weapon", "r_weapon"}) {
            refill(slots, part, [&](auto holder, auto cb) { assets.getWeapon(holder, weapon, part, cb); }, done);
        }
    }
}

std::string CharacterAction::resolveName(const std::string& actionName)
{
    if (plat::ClassRegistry::instance().contains(SYMBOL_PREFIX + actionName)) {
        return actionName;
    }
    Logger::error(SOURCE, "CharacterAction :: no such action, drawn as Attack_1 >> %s", actionName);
    // The fallback name also enters the cache name, so an unknown action shares the stored pair of
    // the action it is drawn as.
    return ATTACK_1;
}

CharacterAction::CharacterAction(const std::string& actionName, int head, int clothing, int weapon, double scale)
    : ActionBase(resolveName(actionName)), _head(head), _clothing(clothing), _weapon(weapon), _scale(scale)
{
    // The base's actionName() is the resolved name, whereas the constructor's parameter of the
    // same name may still hold the unknown one; hence the explicit this.
    _cacheName = cacheNameOf(this->actionName(), head, clothing, weapon, scale);
    _build = std::make_shared<Build>();
    _build->owner = this;
    _build->cacheName = _cacheName;
    _build->scale = scale;
    _build->head = head;
    _build->clothing = clothing;
    _build->weapon = weapon;
    _build->movie = vk::utils::GF::getClassInstance<plat::MovieNode>(SYMBOL_PREFIX + this->actionName());

    // Off mobile no stored pair is looked for, and the figure is dressed and baked each time.
    if (!controller::GameManager::isMobile()) {
        dressAndBake(_build);
        return;
    }
    const std::string stored = Config::APP_STORAGE + _cacheName;
    // The callback captures the build and not this, since it may arrive after the action has been
    // destroyed.
    AssetCore::i().getAssets(
        _cacheName, {stored + ".png", stored + ".xml"}, [build = _build](const std::shared_ptr<plat::AssetSet>& group) {
            auto atlas = group ? group->getTextureAtlas(build->cacheName) : nullptr;
            if (atlas) {
                build->movie.reset();
                if (build->owner) {
                    // This atlas belongs to the loaded group, so it is not kept in _ownAtlas and
                    // dispose() does not dispose it.
                    build->owner->useAtlas(atlas);
                }
                return;
            }
            Logger::debug(SOURCE, "customizationComplete :: creating movie clip...");
            AssetCore::i().destroyAsset(build->cacheName);
            // A stored pair that gave no atlas is unusable: make room for the new one, since the
            // storage never writes over a file that is there.
            std::error_code ignored;
            const std::string stored = Config::APP_STORAGE + build->cacheName;
            for (const char* extension : {".png", ".xml"}) {
                if (std::filesystem::exists(stored + extension, ignored)) {
                    Logger::error(SOURCE, "CharacterAction :: stored pair unusable, baked again >> %s",
                                  build->cacheName);
                    std::filesystem::remove(stored + extension, ignored);
                }
            }
            dressAndBake(build);
        });
}

CharacterAction::~CharacterAction()
{
    // Needed even though dispose() does the same: an action destroyed without it would leave a
    // dangling owner in callbacks that still hold the build.
    if (_build) {
        _build->owner = nullptr;
    }
}

void CharacterAction::dressAndBake(const std::shared_ptr<Build>& build)
{
    plat::MovieContainer* root = build->movie ? build->movie->asContainer() : nullptr;
    auto clip = root ? root->getChildByName(CLIP) : nullptr;
    if (!clip || !clip->asContainer()) {
        Logger::error(SOURCE, "dressAndBake :: action movie without its clip >> %s", build->cacheName);
        // The bake is queued even without a clip, so the action still gets its useAtlas call. With
        // no movie at all it receives an empty frame list.
        controller::EventManager::getInstance().addProcess([build] { bake(build); });
        return;
    }
    build->pendingLoads = loadsFor(build->head, build->clothing, build->weapon);
    // With nothing to load no callback would ever count down to zero, so the bake is queued here.
    if (build->pendingLoads == 0) {
        controller::EventManager::getInstance().addProcess([build] { bake(build); });
        return;
    }
    // Loads of movies already in call back inside customize; the count is set before any starts.
    customize(*clip->asContainer(), build->head, build->clothing, build->weapon, [build] {
        // Each filled slot takes one off, and only the call that reaches zero queues the bake.
        // With clothing alone that is the 14th. The captured build keeps the record alive until
        // then.
        if (--build->pendingLoads == 0) {
            controller::EventManager::getInstance().addProcess([build] { bake(build); });
        }
    });
}

void CharacterAction::bake(const std::shared_ptr<Build>& build)
{
    std::shared_ptr<plat::TextureAtlas> atlas;
    if (build->movie && build->movie->asContainer()) {
        try {
            vk::utils::DynamicAtlas baker;
            atlas = baker.fromClipContainer(*build->movie->asContainer(), build->scale, 0, true, true,
                                            build->cacheName);
            ++bakes();
        } catch (const std::exception& e) {
            // A failed bake leaves atlas null, and the action goes on with no frames instead of
            // letting the exception out of the queued process.
            Logger::error(SOURCE, "bake :: failed >> %s :: %s", build->cacheName, e.what());
        }
    }
    // The movie is released whether or not the bake worked, so a build can be baked only once.
    build->movie.reset();
    if (!build->owner) {
        // With the action gone nobody would show or free this atlas, so it is disposed here.
        if (atlas) {
            atlas->dispose();
        }
        return;
    }
    CharacterAction& action = *build->owner;
    // Baked atlases are owned by the action, which must dispose them itself.
    action._ownAtlas = atlas;
    action.useAtlas(atlas);
}

void CharacterAction::useAtlas(const std::shared_ptr<plat::TextureAtlas>& atlas)
{
    // A null atlas becomes an empty list, so showFrames is called on every route.
    showFrames(atlas ? atlas->getTextures(CLIP) : std::vector<std::shared_ptr<plat::Texture>>{});
}

std::string CharacterAction::toString() const
{
    return "[CharacterAction " + actionName() + "]";
}

void CharacterAction::dispose()
{
    if (disposed()) {
        return;
    }
    Logger::info(SOURCE, "dispose");
    if (_build) {
        // Cutting the link first makes any load or bake still under way finish without touching
        // this object.
        _build->owner = nullptr;
    }
    removeFromParent();
    ActionBase::dispose();
    // The atlas goes after the base's dispose, because the frames handed to showFrames are its
    // textures.
    if (_ownAtlas) {
        _ownAtlas->dispose();
        _ownAtlas.reset();
    }
}

// Counts bakes that returned without throwing, across all actions since the program started;
// atlases taken from storage do not raise it.
int CharacterAction::bakeCount()
{
    return bakes();
}

} // namespace vk::mobile::elements
