/*
 * Turns the hit field of a skill record into timed "effect_hit" events. hitFrames() parses the
 * field, plan() converts frames to seconds, and schedule() queues one frame clock call per hit,
 * whether or not there is a movie to play. _hitCalls holds the hits not yet told; hit() and
 * beforeEnd() take them out before dispatching, so a hit is told once.
 */
#include "mobile/elements/SkillEffect.h"

#include "controller/character/RecordReader.h"
#include "platform/display/MovieClip.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace vk::mobile::elements {

using controller::character::RecordReader;
using nlohmann::json;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "SkillEffect";

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

// start() waits until the object is complete and owned by a shared_ptr, so virtual calls made
// while loading reach this class's overrides.
std::shared_ptr<SkillEffect> SkillEffect::create(int id)
{
    auto effect = std::make_shared<SkillEffect>(Key{}, id);
    effect->start();
    return effect;
}

void SkillEffect::preload(int id, std::function<void()> callback)
{
    BattleEffectAssets::preload(BattleEffectAssets::skillEffect(id), std::move(callback));
}

SkillEffect::SkillEffect(Key, int id)
    : BattleEffect(id, BattleEffectAssets::skillEffect(id), Anchor::BottomCentre)
{
    setName("SkillEffect_" + std::to_string(id));
}

std::vector<int> SkillEffect::hitFrames(const json& hit)
{
    std::vector<int> frames;
    if (hit.is_number()) {
        frames.push_back(RecordReader::intOf(hit));
        return frames;
    }
    if (!hit.is_string()) {
        return frames;
    }
    const std::string& text = hit.get_ref<const std::string&>();
    std::size_t start = 0;
    // At the last piece comma is clamped to the text's size, so start moves past it and the loop
    // ends. An empty text runs once and yields an empty piece, which is skipped, as is the gap in
    // "3,,7".
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string piece = trimmed(text.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) {
            continue;
        }
        int frame = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), frame);
        // The whole piece has to be consumed: "4x" parses as 4 but stops before the x and is
        // rejected. A number too large for int is reported through error.
        if (error != std::errc() || end != piece.data() + piece.size()) {
            Logger::error(SOURCE, "hitFrames :: not a frame number, skipped >> %s", piece);
            continue;
        }
        frames.push_back(frame);
    }
    return frames;
}

// Each held frame delays its own hit and all later ones by HIT_HOLD. With 20 frames at 12 a
// second, hits on frames 1 and 13 fall at 0 + 0.15 = 0.15 s and 1 + 0.30 = 1.30 s. A frame outside
// the movie still gets a time but adds no hold, and the result never goes below 0.
SkillEffect::HitPlan SkillEffect::plan(const std::vector<int>& frames, int frameCount)
{
    HitPlan plan;
    double offset = 0;
    for (const int frame : frames) {
        if (frame >= 0 && frame < frameCount) {
            plan.heldFrames.push_back(frame);
            offset += HIT_HOLD;
        }
        plan.times.push_back(std::max(0.0, (frame - 1) / BattleEffectAssets::FPS + offset));
    }
    return plan;
}

void SkillEffect::schedule(const HitPlan& plan)
{
    plat::FrameClock& clock = plat::FrameClock::main();
    for (const double time : plan.times) {
        // The call's id is known only once it is made: the call reads it from a shared slot.
        auto slot = std::make_shared<plat::CallId>(0);
        *slot = clock.delayCall(owner().bind(std::function<void()>([this, slot] { hit(*slot); })), time);
        _hitCalls.push_back(*slot);
    }
}

void SkillEffect::hit(plat::CallId call)
{
    // Forgotten before the event goes out: a listener that ends the effect would otherwise have
    // beforeEnd() tell this hit a second time.
    std::erase(_hitCalls, call);
    dispatchEventWith(EFFECT_HIT);
}

void SkillEffect::onMovie(plat::MovieClip& movie)
{
    const json* record = BattleEffectAssets::skill(id());
    const HitPlan hits =
        plan(hitFrames(record ? RecordReader::field(*record, "hit") : json()), movie.numFrames());
    // The times in the plan already include these holds, so the movie must be slowed to match or
    // the hits would drift from its pictures.
    for (const int frame : hits.heldFrames) {
        movie.setFrameDuration(frame, HIT_HOLD);
    }
    schedule(hits);
}

void SkillEffect::onNoMovie()
{
    // Without pictures the hits still fall when they would have, and the effect ends after the last.
    const json* record = BattleEffectAssets::skill(id());
    // A frame count of 0 puts every frame outside the movie, so nothing is held and the times
    // carry no added delay.
    const HitPlan hits = plan(hitFrames(record ? RecordReader::field(*record, "hit") : json()), 0);
    schedule(hits);
    // The largest time, not the last entry, because the record may list its frames in any order.
    const double last = hits.times.empty() ? 0.0 : *std::max_element(hits.times.begin(), hits.times.end());
    plat::FrameClock::main().delayCall(owner().bind(std::function<void()>([this] { end(); })), last);
}

void SkillEffect::beforeEnd()
{
    // The battle applies every listed hit: those the movie did not reach are told now.
    const std::vector<plat::CallId> due = std::move(_hitCalls);
    _hitCalls.clear();
    for (const plat::CallId call : due) {
        // The clock's call is removed first, so it cannot tell the same hit later. A listener may
        // dispose the effect during the loop, hence the check before each event.
        plat::FrameClock::main().removeCall(call);
        if (isDisposed()) {
            return;
        }
        dispatchEventWith(EFFECT_HIT);
    }
}

} // namespace vk::mobile::elements
