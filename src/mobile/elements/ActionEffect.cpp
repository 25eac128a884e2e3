/*
 * Creates or preloads a skill's swoosh, with getActionData as the gate: both entry points ask it
 * first and load nothing when it returns null.
 */
#include "mobile/elements/ActionEffect.h"

#include "controller/character/RecordReader.h"
#include "data/ActionData.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::elements {

using controller::character::RecordReader;

std::shared_ptr<ActionEffect> ActionEffect::create(int id)
{
    if (!getActionData(id)) {
        return nullptr;
    }
    auto effect = std::make_shared<ActionEffect>(Key{}, id, BattleEffectAssets::swoosh(id));
    effect->start();
    return effect;
}

void ActionEffect::preload(int id, std::function<void()> callback)
{
    if (!getActionData(id)) {
        // The callback is dropped uncalled here, so a caller must not wait on it for such a skill.
        return;
    }
    BattleEffectAssets::preload(BattleEffectAssets::swoosh(id), std::move(callback));
}

// Looks up twice: the skill record's "action" text is the key into the action table. An unknown
// skill also gives null.
const data::ActionRow* ActionEffect::getActionData(int id)
{
    const nlohmann::json* record = BattleEffectAssets::skill(id);
    return record ? data::ActionData::get(RecordReader::textOf(RecordReader::field(*record, "action")))
                  : nullptr;
}

ActionEffect::ActionEffect(Key, int id, EffectGroup group)
    : BattleEffect(id, std::move(group), Anchor::BottomCentre)
{
    setName("ActionEffect_" + std::to_string(id));
}

} // namespace vk::mobile::elements
