// What an action needs of the screen it plays on to start a skill's effect at a given frame of
// the attack: the battle screen implements it; elsewhere (previews) no effect is started.
#pragma once

namespace vk::mobile::elements {

class ISkillEffectHost
{
public:
    virtual ~ISkillEffectHost() = default;
    // Starts the landing effect of that skill on the field.
    virtual void addEffect(int skillId) = 0;
};

} // namespace vk::mobile::elements
