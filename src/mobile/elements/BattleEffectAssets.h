// The one place that names the packaged files and the asset-group keys of the battle's effects:
// skill effects, swooshes, cut-ins and traps. Every effect object of one name shares one group,
// loaded once; the frames of an effect are the group's textures whose names begin with its name,
// and its sound (when it has one) is the group's sound of that name.
#pragma once

#include "platform/core/OwnerToken.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

// One effect's files and group: empty (no name) when the record names nothing usable.
struct EffectGroup
{
    // The frame prefix and sound name ("eff0101", "a2", "c1", "trapseffect3").
    std::string name;
    std::string key;
    std::vector<std::string> files;
    bool hasSound = true;

    bool empty() const { return name.empty(); }
};

class BattleEffectAssets
{
public:
    BattleEffectAssets() = delete;

    static constexpr const char* SKILL_EFFECT_PREFIX = "SkillEffect_";
    static constexpr const char* ACTION_EFFECT_PREFIX = "ActionEffect_";
    static constexpr const char* CUT_IN_PREFIX = "CutIn_";
    static constexpr const char* EFFECT_TEXTURES = "assets/textures/effects/";
    static constexpr const char* EFFECT_SOUNDS = "assets/sounds/effects/";
    static constexpr const char* ACTION_TEXTURES = "assets/textures/actions/";
    static constexpr const char* ACTION_SOUNDS = "assets/sounds/actions/";
    static constexpr const char* CUT_IN_TEXTURES = "assets/textures/cutin/";
    static constexpr const char* TRAP_TEXTURES = "assets/textures/traps/";
    static constexpr const char* TRAP_SOUNDS = "assets/sounds/traps/";
    // The swooshes' pages are our compressed GPU container.
    static constexpr const char* COMPRESSED_TEXTURE = ".atf";
    // The cut-in of a skill whose type is none of 1 to 4.
    static constexpr const char* DEFAULT_CUT_IN = "c1";
    // Every battle effect plays at this rate.
    static constexpr double FPS = 12;

    // The skill record of an id, as the battle reads it; null when there is none.
    static const nlohmann::json* skill(int skillId);

    // The skill effect of a skill: its record's swf.
    static EffectGroup skillEffect(int skillId);
    // The swoosh of a skill: the action table's row of its action; empty when it has none.
    static EffectGroup swoosh(int skillId);
    // The cut-in of a skill: "c" + its type, "c1" for any other type.
    static EffectGroup cutIn(int skillId);
    // The trap row's animation of a trap table id; the group key is the id as text.
    static EffectGroup trap(int trapId);

    static std::string cutInName(int skillType);
    // True for a name that may stand in a file path: letters, digits and underscores only.
    static bool safeName(const std::string& name);

    // Starts or joins the group's load; done gets the group (null when the load could not
    // start), unless owner is gone by then.
    static void load(const EffectGroup& group,
                     std::function<void(const std::shared_ptr<plat::AssetSet>&)> done,
                     const plat::OwnerToken& owner);

    // The same for a load nobody shows yet: callback once the files are there.
    static void preload(const EffectGroup& group, std::function<void()> callback);

    // The trap, swoosh and cut-in names of the tables, and the skill effects of the skills the
    // game holds now.
    static const utils::AssetManifest& assets();

private:
    static EffectGroup make(const char* method, const std::string& name, std::string key,
                            std::vector<std::string> files, bool hasSound);
    static EffectGroup skillEffectNamed(const char* method, const std::string& name);
    static EffectGroup swooshNamed(const char* method, const std::string& name);
    static EffectGroup cutInNamed(const char* method, const std::string& name);
};

} // namespace vk::mobile::elements
