// The full-field band of a rare skill, by the skill's type: it shoots in, holds its emblem and is
// cut away, silently, with its top-left corner on the field's.
#pragma once

#include "mobile/elements/BattleEffect.h"

#include <functional>
#include <memory>
#include <string>

namespace vk::mobile::elements {

class CutIn : public BattleEffect
{
    struct Key
    {
    };

public:
    static constexpr const char* CACHE_PREFIX = BattleEffectAssets::CUT_IN_PREFIX;

    // The cut-in of a skill id, loading.
    static std::shared_ptr<CutIn> create(int id);
    static void preload(int id, std::function<void()> callback = {});
    // The cut-in's name by the skill's type ("c1" to "c4"; "c1" for any other type).
    static std::string getData(int skillId);

    CutIn(Key, int id);
};

} // namespace vk::mobile::elements
