// The quest board's row rules: which quests are offered, grouped and ordered how.
#include "mobile/view/QuestBoardRows.h"

#include "platform/io/Json.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace vk::mobile::view {

using nlohmann::json;
using plat::Json;

namespace {

// Shares the special tab with type 3, but in category state a quest of this type disappears once
// completed.
constexpr int TYPE_ONETIME = 4;

std::int64_t seconds(const json& timer, const char* field)
{
    return QuestBoardRows::windowSeconds(timer, field);
}

// Returns the first match as a pointer into questData, which must outlive it; null when the data
// is no array or holds no such id.
const json* findQuest(const json& questData, int id)
{
    if (!questData.is_array()) {
        return nullptr;
    }
    for (const json& quest : questData) {
        if (Json::intField(quest, "id") == id) {
            return &quest;
        }
    }
    return nullptr;
}

// Gathers the rows of one build() call. It keeps references to the source and to the caller's
// completedCategories, so it must not outlive them. Quests have to be offered in their final tie
// order, since the category rules keep the first one that comes.
class Builder
{
public:
    Builder(const QuestBoardRows::Source& source, const std::string& state, int type, const std::string& cat,
            json& completedCategories)
        : _source(source), _list(state == QuestBoardRows::STATE_LIST), _type(type), _cat(cat),
          _completedCategories(completedCategories)
    {
    }

    void offer(const json& quest, const json* timer)
    {
        if (_list) {
            offerInList(quest, timer);
        } else {
            offerAsCategory(quest, timer);
        }
    }

    json take()
    {
        // Largest first by sort, then time, then id; full ties keep the order of offering. Plain
        // rows (0) thus lead, then open windows (-1), then coming ones (-2).
        std::stable_sort(_rows.begin(), _rows.end(), [](const json& a, const json& b) {
            for (const char* key : {"sort", "time", "id"}) {
                const double x = Json::numberField(a, key);
                const double y = Json::numberField(b, key);
                if (x != y) {
                    return x > y;
                }
            }
            return false;
        });
        // Moves the rows out, so this is the last call on a builder.
        return std::move(_rows);
    }

private:
    const QuestBoardRows::Source& _source;
    bool _list;
    int _type;
    std::string _cat;
    json& _completedCategories;
    json _rows = json::array();
    // Window key (start and end as text) -> category last given a row for it.
    std::map<std::string, std::string> _windowCategory;
    // Categories that already have a row without a window. It is kept apart from the windows, so
    // one category can have both kinds of row.
    std::map<std::string, bool> _plainRow;

    bool completed(int id) const
    {
        return std::find(_source.completed.begin(), _source.completed.end(), id) != _source.completed.end();
    }

    void add(const json& quest, int sort, double time, const json* timer)
    {
        json row = {{"src", quest}, {"id", Json::intField(quest, "id")}, {"sort", sort}, {"time", time}};
        if (timer) {
            row["timerQuest"] = *timer;
        }
        _rows.push_back(std::move(row));
    }

    void offerAsCategory(const json& quest, const json* timer)
    {
        const int id = Json::intField(quest, "id");
        const int type = Json::intField(quest, "type");
        const std::string category = Json::textField(quest, "category");
        if (type == TYPE_ONETIME && completed(id)) {
            return;
        }
        // Any selected type other than TAB_NORMAL gets the special tab's quests.
        const bool onTab = _type == QuestBoardRows::TAB_NORMAL ? type == QuestBoardRows::TAB_NORMAL
                                                               : (type == QuestBoardRows::TAB_SPECIAL || type == TYPE_ONETIME);
        if (!onTab) {
            return;
        }
        // Noted before the duplicate tests below, so every unfinished quest of the tab counts and
        // not just the one that stands for its category.
        if (!completed(id)) {
            _completedCategories[category] = false;
        }
        if (timer) {
            const std::int64_t start = seconds(*timer, "startDate");
            const std::int64_t end = seconds(*timer, "expiryDate");
            const std::string key = std::to_string(start) + std::to_string(end);
            auto known = _windowCategory.find(key);
            // Successive quests with the same window and category share the first one's row:
            // categories A, A, B in one window give two rows.
            if (known != _windowCategory.end() && known->second == category) {
                return;
            }
            _windowCategory[key] = category;
            // Times are negative distances, so sorting downwards puts the nearest first. At now
            // 1000, a window ending at 1060 gets -60 and comes before one ending at 4600 with
            // -3600. For coming windows the distance is to the start.
            if (_source.now >= start) {
                add(quest, -1, static_cast<double>(_source.now - end), timer);
            } else {
                add(quest, -2, static_cast<double>(_source.now - start), timer);
            }
            return;
        }
        if (_plainRow[category]) {
            return;
        }
        _plainRow[category] = true;
        add(quest, 0, 0, nullptr);
    }

    void offerInList(const json& quest, const json* timer)
    {
        if (Json::textField(quest, "category") != _cat) {
            return;
        }
        // Both ends of the window count as open. Unlike the category state, this one lists
        // completed quests too and looks at neither the tab nor completedCategories.
        if (timer && (seconds(*timer, "startDate") > _source.now || seconds(*timer, "expiryDate") < _source.now)) {
            return;
        }
        add(quest, 0, 0, timer);
    }
};

} // namespace

std::int64_t QuestBoardRows::windowSeconds(const json& timer, const char* field)
{
    const json& value = Json::field(timer, field);
    std::optional<double> read;
    if (value.is_number()) {
        read = value.get<double>();
    } else if (value.is_string()) {
        read = Json::parseNumber(value.get<std::string>());
    }
    // Fractions are cut downwards, and text that is not a number gives 0 just like a missing
    // field.
    return read ? static_cast<std::int64_t>(std::floor(*read)) : 0;
}

int QuestBoardRows::utcWeekday(std::int64_t now)
{
    // 1970-01-01 was a Thursday.
    const std::int64_t days = now >= 0 ? now / 86400 : (now - 86399) / 86400;
    // The second remainder keeps days before 1970 in range. At now -1, days is -1 and the result
    // 3, a Wednesday; five days before the epoch, the inner remainder is -1 and becomes 6, a
    // Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

json QuestBoardRows::build(const Source& source, const std::string& state, int selectedType,
                           const std::string& selectedCat, json& completedCategories)
{
    // Emptied first, so results from an earlier tab or state never remain, even when no quest is
    // offered.
    completedCategories = json::object();
    Builder rows(source, state, selectedType, selectedCat, completedCategories);
    // Windows are offered before the plain quests. A window whose quest is not in the records is
    // skipped.
    if (source.timerQuests.is_array()) {
        for (const json& timer : source.timerQuests) {
            const json* quest = findQuest(source.questData, Json::intField(timer, "questId"));
            if (!quest) {
                continue;
            }
            const int weekday = Json::intField(*quest, "weekday");
            // The record counts weekdays from 1 for Sunday, while utcWeekday() counts from 0; 0 in
            // the record means any day.
            if (weekday > 0 && weekday - 1 != utcWeekday(source.now)) {
                continue;
            }
            // Only windows already over are dropped here. Coming ones pass, since the category
            // state shows them; offerInList() rejects them itself.
            if (source.now > seconds(timer, "expiryDate")) {
                continue;
            }
            rows.offer(*quest, &timer);
        }
    }
    if (source.questData.is_array()) {
        for (const json& quest : source.questData) {
            const int requirement = Json::intField(quest, "requirement");
            // Requirement 0 means none; otherwise that quest must be completed. The test applies
            // to quests offered without a window, not to those from the loop above.
            const bool unlocked =
                requirement == 0 || std::find(source.completed.begin(), source.completed.end(), requirement) !=
                                        source.completed.end();
            if (Json::intField(quest, "vendor") != 0 && unlocked) {
                rows.offer(quest, nullptr);
            }
        }
    }
    return rows.take();
}

} // namespace vk::mobile::view
