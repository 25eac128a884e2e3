/*
 * Turns a skill id into its cut-in effect, with preloading and naming drawing on the same
 * BattleEffectAssets::cutIn choice.
 */
#include "mobile/elements/CutIn.h"

namespace vk::mobile::elements {

std::shared_ptr<CutIn> CutIn::create(int id)
{
    auto cutIn = std::make_shared<CutIn>(Key{}, id);
    // Started only after make_shared, when a shared_ptr already owns the object.
    cutIn->start();
    return cutIn;
}

void CutIn::preload(int id, std::function<void()> callback)
{
    BattleEffectAssets::preload(BattleEffectAssets::cutIn(id), std::move(callback));
}

std::string CutIn::getData(int skillId)
{
    return BattleEffectAssets::cutIn(skillId).name;
}

CutIn::CutIn(Key, int id) : BattleEffect(id, BattleEffectAssets::cutIn(id), Anchor::TopLeft)
{
    setName("CutIn_" + std::to_string(id));
}

} // namespace vk::mobile::elements
