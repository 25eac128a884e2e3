// The picture of a skill landing on a unit, and the clock of its hits: the battle applies the
// skill once for every "effect_hit" and goes on at "complete". Each listed hit frame of the
// skill record is held a little longer, and every hit is a delayed call scheduled when the movie
// starts; hits still due when the movie ends are told at its end, so no damage is ever lost.
#pragma once

#include "mobile/elements/BattleEffect.h"
#include "platform/core/FrameClock.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace vk::mobile::elements {

class SkillEffect : public BattleEffect
{
    struct Key
    {
    };

public:
    static constexpr const char* EFFECT_HIT = "effect_hit";
    static constexpr const char* CACHE_PREFIX = BattleEffectAssets::SKILL_EFFECT_PREFIX;
    // How long a hit frame is held instead of 1/12 s.
    static constexpr double HIT_HOLD = 0.15;

    // The effect of a skill id, loading; it shows and plays once its files are there.
    static std::shared_ptr<SkillEffect> create(int id);
    // Starts or joins the load of the skill's files; callback once they are there.
    static void preload(int id, std::function<void()> callback = {});

    SkillEffect(Key, int id);

    // The hit frames of a record's hit field: a number, or numbers separated by ","; an entry
    // that is no whole number is logged and skipped.
    static std::vector<int> hitFrames(const nlohmann::json& hit);

    // When each hit falls and which frames are held, for a movie of frameCount frames.
    struct HitPlan
    {
        std::vector<int> heldFrames;
        std::vector<double> times;
    };
    static HitPlan plan(const std::vector<int>& frames, int frameCount);

    // Hits scheduled and not yet told.
    int pendingHits() const { return static_cast<int>(_hitCalls.size()); }

protected:
    void onMovie(plat::MovieClip& movie) override;
    void onNoMovie() override;
    void beforeEnd() override;

private:
    std::vector<plat::CallId> _hitCalls;

    void schedule(const HitPlan& plan);
    void hit(plat::CallId call);
};

} // namespace vk::mobile::elements
