// The swoosh drawn at the attacker as its attack swings: the action table's effect of the skill's
// attack animation, played once with its sound. A skill whose action has no row gets none.
#pragma once

#include "mobile/elements/BattleEffect.h"

#include <functional>
#include <memory>

namespace vk::data {
struct ActionRow;
}

namespace vk::mobile::elements {

class ActionEffect : public BattleEffect
{
    struct Key
    {
    };

public:
    static constexpr const char* CACHE_PREFIX = BattleEffectAssets::ACTION_EFFECT_PREFIX;

    // The swoosh of a skill id, loading; null when its action has no row.
    static std::shared_ptr<ActionEffect> create(int id);
    // Starts or joins the load of the swoosh's files; nothing when the action has no row.
    static void preload(int id, std::function<void()> callback = {});
    // The action table's row of the skill's action, or null.
    static const data::ActionRow* getActionData(int id);

    ActionEffect(Key, int id, EffectGroup group);
};

} // namespace vk::mobile::elements
