// The battle effects' files and groups, from the skill records, the action table and the trap table.
#include "mobile/elements/BattleEffectAssets.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/IUnitContext.h"
#include "controller/character/RecordReader.h"
#include "data/ActionData.h"
#include "data/TrapData.h"
#include "mobile/utils/AssetManifest.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>

namespace vk::mobile::elements {

using controller::character::RecordReader;
using nlohmann::json;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "BattleEffectAssets";
constexpr const char* XML = ".xml";
constexpr const char* PNG = ".png";
constexpr const char* MP3 = ".mp3";
// Both cutInName and the loop in assets() use this bound, so a raised value widens the accepted
// types and the manifest together.
constexpr int CUT_IN_TYPES = 4;

} // namespace

const json* BattleEffectAssets::skill(int skillId)
{
    // Ids of zero or below give null without asking the context, so callers need only the null
    // check.
    return skillId > 0 ? controller::character::CharacterCore::context().getAssetData(skillId) : nullptr;
}

bool BattleEffectAssets::safeName(const std::string& name)
{
    // The unsigned char parameter matters: isalnum is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes. Dots and slashes fail the test, so "eff0101" passes while
    // "../x" and "" do not.
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
}

// All the group builders end here, so this is where a name is checked before its paths can leave
// the class. The callers have already joined key and paths by then; on a bad name they are dropped
// and the empty group tells load() to skip the loading.
EffectGroup BattleEffectAssets::make(const char* method, const std::string& name, std::string key,
                                     std::vector<std::string> files, bool hasSound)
{
    if (!safeName(name)) {
        // The name comes from the server's records and goes into file paths.
        Logger::error(SOURCE, "%s :: not an effect name, nothing is shown >> %s", method, name);
        return {};
    }
    return {name, std::move(key), std::move(files), hasSound};
}

EffectGroup BattleEffectAssets::skillEffect(int skillId)
{
    const json* record = skill(skillId);
    if (!record) {
        Logger::error(SOURCE, "skillEffect :: no skill record >> %s", skillId);
        return {};
    }
    // A swf of "eff0101" gives the key "SkillEffect_eff0101" and the files eff0101.xml and
    // eff0101.png under the effect textures, plus eff0101.mp3 under the effect sounds.
    return skillEffectNamed("skillEffect", RecordReader::textOf(RecordReader::field(*record, "swf")));
}

EffectGroup BattleEffectAssets::skillEffectNamed(const char* method, const std::string& n)
{
    return make(method, n, SKILL_EFFECT_PREFIX + n,
                {EFFECT_TEXTURES + n + XML, EFFECT_TEXTURES + n + PNG, EFFECT_SOUNDS + n + MP3}, true);
}

EffectGroup BattleEffectAssets::swoosh(int skillId)
{
    const json* record = skill(skillId);
    if (!record) {
        return {};
    }
    const data::ActionRow* row =
        data::ActionData::get(RecordReader::textOf(RecordReader::field(*record, "action")));
    if (!row) {
        // A missing record or action row returns an empty group without a log line, unlike
        // skillEffect, which reports a missing record.
        return {};
    }
    return swooshNamed("swoosh", row->effect);
}

EffectGroup BattleEffectAssets::swooshNamed(const char* method, const std::string& n)
{
    return make(
        method, n, ACTION_EFFECT_PREFIX + n,
        {ACTION_TEXTURES + n + XML, ACTION_TEXTURES + n + COMPRESSED_TEXTURE, ACTION_SOUNDS + n + MP3}, true);
}

std::string BattleEffectAssets::cutInName(int skillType)
{
    // Type 3 gives "c3"; 0 and 5 both fall outside the range and give "c1".
    return skillType >= 1 && skillType <= CUT_IN_TYPES ? "c" + std::to_string(skillType) : DEFAULT_CUT_IN;
}

EffectGroup BattleEffectAssets::cutIn(int skillId)
{
    const json* record = skill(skillId);
    // A missing record counts as type 0 and so becomes "c1". The group is therefore never empty,
    // in contrast to the other lookups by id.
    return cutInNamed("cutIn",
                      cutInName(record ? RecordReader::intOf(RecordReader::field(*record, "type")) : 0));
}

EffectGroup BattleEffectAssets::cutInNamed(const char* method, const std::string& n)
{
    // Two files and no sound: hasSound is false, so BattleEffect does not ask for one and assets()
    // adds no sound name.
    return make(method, n, CUT_IN_PREFIX + n, {CUT_IN_TEXTURES + n + XML, CUT_IN_TEXTURES + n + PNG}, false);
}

EffectGroup BattleEffectAssets::trap(int trapId)
{
    const auto& rows = data::TrapData::DATA();
    const auto row = rows.find(trapId);
    if (row == rows.end()) {
        Logger::error(SOURCE, "trap :: no trap row, nothing is shown >> %s", trapId);
        return {};
    }
    const std::string& n = row->second.swf;
    // The key comes from the id and not from the swf, so two trap rows with the same swf list the
    // same files under different keys.
    return make("trap", n, std::to_string(trapId),
                {TRAP_TEXTURES + n + XML, TRAP_TEXTURES + n + PNG, TRAP_SOUNDS + n + MP3}, true);
}

void BattleEffectAssets::load(const EffectGroup& group,
                              std::function<void(const std::shared_ptr<plat::AssetSet>&)> done,
                              const plat::OwnerToken& owner)
{
    if (group.empty()) {
        // Here done runs before load() returns, so a caller must be ready for the callback inside
        // its own call. BattleEffect::onNoMovie puts its end off through the frame clock for such
        // cases.
        done(nullptr);
        return;
    }
    try {
        controller::AssetCore::i().getAssets(group.key, group.files, std::move(done), owner);
    } catch (const std::exception& e) {
        // A damaged cached description: the effect goes on without its pictures.
        Logger::error(SOURCE, "load :: %s >> %s", group.key, e.what());
        done(nullptr);
    }
}

// The group handed to the callback is ignored, so callback also runs when the group was empty or
// its load could not start. It signals that the attempt is over and does not prove that the files
// are there.
void BattleEffectAssets::preload(const EffectGroup& group, std::function<void()> callback)
{
    load(
        group,
        [callback = std::move(callback)](const std::shared_ptr<plat::AssetSet>&) {
            if (callback) {
                callback();
            }
        },
        plat::OwnerToken());
}

const utils::AssetManifest& BattleEffectAssets::assets()
{
    // The list is rebuilt on every call because the known skills can grow. The returned reference
    // points to this one object, so a later call changes what an earlier caller sees through it.
    static utils::AssetManifest list;
    // Sets drop the repeats that arise when several rows name the same effect, and give the
    // manifest a sorted order.
    std::set<std::string> sounds;
    std::set<std::string> files;
    // Sounds are listed by bare name, while their .mp3 paths go into files with the textures.
    // Empty groups are skipped, so one bad row does not spoil the list.
    const auto take = [&](const EffectGroup& group) {
        if (group.empty()) {
            return;
        }
        files.insert(group.files.begin(), group.files.end());
        if (group.hasSound) {
            sounds.insert(group.name);
        }
    };
    for (const auto& [id, row] : data::TrapData::DATA()) {
        take(trap(id));
    }
    for (const auto& [action, row] : data::ActionData::DATA()) {
        take(swooshNamed("assets", row.effect));
    }
    for (int type = 1; type <= CUT_IN_TYPES; ++type) {
        take(cutInNamed("assets", cutInName(type)));
    }
    // Skill effects are named by the server's skill records: the list holds those of the skills
    // the game has taken in so far.
    if (const controller::GameManager* hub = controller::GameManager::i()) {
        for (const json& record : hub->skillData()) {
            const std::string n = RecordReader::textOf(RecordReader::field(record, "swf"));
            // Checked before make() sees it, so a skill record without a usable swf is passed over
            // quietly instead of being logged as an error on each call.
            if (safeName(n)) {
                take(skillEffectNamed("assets", n));
            }
        }
    }
    list = utils::AssetManifest{.owner = "BattleEffectAssets",
                                .sounds = {sounds.begin(), sounds.end()},
                                .files = {files.begin(), files.end()}};
    return list;
}

} // namespace vk::mobile::elements
