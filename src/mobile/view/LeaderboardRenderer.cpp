// A row of the arena leaderboard.
#include "mobile/view/LeaderboardRenderer.h"

#include "mobile/elements/ArenaIcons.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using elements::ArenaIcons;
using plat::Json;

namespace {

// Fills the row symbol from one JSON row made by LeaderboardPanel::setupData. commitData names the
// row and leaves loading to LayoutRowRenderer, which calls refresh when the symbol is in and again
// for later rows. A child missing from the symbol is skipped, and the rest of the row is still
// drawn.
constexpr const char* RANK = "rankNum";
constexpr const char* NAME = "lblname";
constexpr const char* BADGE = "scoreNum";
constexpr const char* WIN = "win";
constexpr const char* LOSE = "lose";
constexpr const char* SCORE = "score";
constexpr const char* POS_GUARDIAN = "posGuardian";
constexpr const char* POS_HEAD = "posHead1";

} // namespace

const utils::AssetManifest& LeaderboardRenderer::assets()
{
    static const utils::AssetManifest list{
        .owner = "LeaderboardRenderer",
        .symbols = {{LAYOUT, {RANK, NAME, BADGE, WIN, LOSE, SCORE, POS_GUARDIAN, POS_HEAD}}}};
    return list;
}

LeaderboardRenderer::LeaderboardRenderer() : LayoutRowRenderer(LAYOUT) {}
LeaderboardRenderer::~LeaderboardRenderer() = default;

void LeaderboardRenderer::commitData()
{
    // The name is set before the base call, so a row has it even while its symbol is loading. Rank
    // 3 gives "place3".
    setName("place" + std::to_string(Json::intField(data(), "rank")));
    LayoutRowRenderer::commitData();
}

void LeaderboardRenderer::refresh()
{
    const nlohmann::json& row = data();
    // The pairs must all deduce to the same type, a const char* with a std::string, or the braced
    // list does not compile. A number therefore goes through std::to_string.
    for (const auto& [field, text] :
         {std::pair{RANK, std::to_string(Json::intField(row, "rank"))},
          std::pair{NAME, Json::textField(row, "name")},
          std::pair{BADGE, "Badge: " + std::to_string(Json::intField(row, "badge"))},
          std::pair{WIN, "win: " + std::to_string(Json::intField(row, "won"))},
          std::pair{LOSE, "lose: " + std::to_string(Json::intField(row, "lost"))}}) {
        if (auto shown = _ui->child<plat::TextField>(field)) {
            shown->setText(text);
            shown->setTouchable(false);
        }
    }
    if (auto score = _ui->child(SCORE)) {
        score->setVisible(false);
    }
    if (auto guardians = _ui->child<plat::Sprite>(POS_GUARDIAN)) {
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        for (const char* slot : {"gid0", "gid1", "gid2"}) {
            const int id = Json::intField(row, slot);
            // The 0 that setGuardians pads with becomes the empty-slot icon, so three cells are
            // lined up even for a player with one guardian.
            icons.push_back(elements::AssetIcon::create(id > 0 ? id : ArenaIcons::EMPTY_SLOT));
        }
        ArenaIcons::lineUpInCells(*guardians, icons, GUARDIAN_GAP, GUARDIAN_SCALE);
    }
    if (auto head = _ui->child<plat::Sprite>(POS_HEAD)) {
        const int id = Json::intField(row, "head");
        // A head id of 0 or less shows the disabled-slot icon instead of leaving the place to
        // chance.
        ArenaIcons::lineUp(*head, {elements::AssetIcon::create(id > 0 ? id : ArenaIcons::DISABLED_SLOT)}, 0);
    }
}

} // namespace vk::mobile::view
