// A human figure's action: the action movie "ActionBase." + name is dressed with the part movies of
// the worn head, clothing and weapon and baked into a texture atlas. On the mobile build the atlas
// is stored as a PNG and XML pair named by the cache name, so later constructions of the same
// figure load the pair instead of dressing and baking again.
#pragma once

#include "mobile/elements/ActionBase.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class MovieContainer;
class TextureAtlas;
} // namespace plat

namespace vk::mobile::elements {

class CharacterAction : public ActionBase
{
public:
    static constexpr const char* SYMBOL_PREFIX = "ActionBase.";
    // The clip of an action movie that holds the slots, and the prefix of the baked frames.
    static constexpr const char* CLIP = "action";
    static constexpr int HEAD_LOADS = 2;
    static constexpr int WEAPON_LOADS = 2;

    // The clothing slots, in dressing order.
    static const std::vector<std::string>& clothingSlots();
    // "ActionBase" + name + "_" + head + "_" + clothing + "_" + weapon + "_" + scale text.
    static std::string cacheNameOf(const std::string& actionName, int head, int clothing, int weapon,
                                   double scale);
    // The shortest decimal form with its first "." turned into "-": 0.5 gives "0-5", 1 gives "1".
    static std::string scaleText(double scale);
    // The number of part loads dressing with these ids starts (0 ids start none).
    static int loadsFor(int head, int clothing, int weapon);

    // Dresses a container that has the slots: head and back hair, the clothing slots, the
    // weapon slots; "back" is always emptied. Every load started calls back exactly once.
    using PartDone = std::function<void()>;
    static void customizeHead(plat::MovieContainer& slots, int head, PartDone done = {});
    static void customize(plat::MovieContainer& slots, int head, int clothing, int weapon, PartDone done = {});

    // An action name that the action movies lack is drawn as Attack_1 (logged).
    CharacterAction(const std::string& actionName, int head, int clothing, int weapon, double scale = 0.5);
    ~CharacterAction() override;

    std::string cacheName() const override { return _cacheName; }
    int head() const { return _head; }
    int clothing() const { return _clothing; }
    int weapon() const { return _weapon; }
    double scale() const { return _scale; }
    std::string toString() const;
    void dispose() override;

    // How many figures were baked (dressed and drawn into an atlas) in this run: a figure read
    // back from its stored pair bakes none.
    static int bakeCount();

private:
    struct Build;

    std::shared_ptr<Build> _build;
    std::shared_ptr<plat::TextureAtlas> _ownAtlas;
    std::string _cacheName;
    int _head;
    int _clothing;
    int _weapon;
    double _scale;

    static std::string resolveName(const std::string& actionName);
    static void dressAndBake(const std::shared_ptr<Build>& build);
    static void bake(const std::shared_ptr<Build>& build);
    void useAtlas(const std::shared_ptr<plat::TextureAtlas>& atlas);
};

} // namespace vk::mobile::elements
