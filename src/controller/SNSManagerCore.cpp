/*
 * Keeps the ids asked and invited today, and turns finished request dialogs into reports for the
 * server. Reads and inserts both pass through readDaily, which loads the saved ids once and starts
 * an empty list when the stored day is over. The character record holds that day while there is
 * one, otherwise the DailyList does.
 */
#include "controller/SNSManagerCore.h"

#include "controller/ISNSContext.h"
#include "controller/character/RecordReader.h"
#include "platform/io/Json.h"
#include "utils/GF.h"
#include "utils/TimeUtil.h"

#include <algorithm>
#include <climits>

namespace vk::controller {

using character::RecordReader;
using nlohmann::json;
using utils::GF;
using utils::TimeUtil;

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Division truncates towards zero, so a negative result with a remainder goes one lower: -7 /
    // 2 gives q = -3 and returns -4. b must not be 0.
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Now in Unix seconds, rounded half-up.
std::int64_t nowSecondsRounded()
{
    return floorDiv(TimeUtil::nowMs() + 500, 1000);
}

std::int64_t secondsToMs(std::int64_t seconds)
{
    // Bounds the seconds so that the multiplication cannot overflow, whatever date the record
    // holds.
    constexpr std::int64_t limit = INT64_MAX / 1000;
    return std::clamp(seconds, -limit, limit) * 1000;
}

} // namespace

SNSManagerCore::SNSManagerCore(std::shared_ptr<ISNSContext> context) : _context(std::move(context)) {}

SNSManagerCore::~SNSManagerCore() = default;

void SNSManagerCore::fetchAppFriends()
{
    if (_context && _context->isConnected()) {
        _context->getFriends();
    }
}

void SNSManagerCore::addInviteFriend(const std::string& id, const std::string& name)
{
    _inviteFriends.push_back({{"id", id}, {"name", name}});
}

const json& SNSManagerCore::readDaily(DailyList& list, const char* key)
{
    // The list's day is kept in the character record ({sent, date}) while there is one.
    json* record = _context ? _context->characterRecord() : nullptr;
    json* daily = nullptr;
    if (record && record->is_object()) {
        // A missing or malformed entry is created here with date 0, which the check below takes as
        // a list to start today.
        json& slot = (*record)[key];
        if (!slot.is_object()) {
            slot = {{"sent", json::array()}, {"date", 0}};
        }
        daily = &slot;
    }
    // Loading comes before the day check, so ids saved on an earlier day are dropped there. Later
    // calls keep the ids added since.
    if (!list.loaded) {
        list.loaded = true;
        const json& sent = daily ? RecordReader::field(*daily, "sent") : plat::Json::null();
        list.ids = sent.is_array() ? sent : json::array();
    }

    // A date of 0 (or none) belongs to no day: the list starts its day now instead of keeping
    // friends marked as asked for ever.
    const std::int64_t date = daily ? RecordReader::int64Of(RecordReader::field(*daily, "date")) : list.date;
    if (date <= 0 || GF::dayDiff(secondsToMs(date), TimeUtil::nowMs()) > 0) {
        const std::int64_t now = nowSecondsRounded();
        list.ids = json::array();
        list.date = now;
        if (daily) {
            (*daily)["sent"] = json::array();
            (*daily)["date"] = now;
        }
    }
    return list.ids;
}

void SNSManagerCore::insertDaily(DailyList& list, const char* key, const json& ids)
{
    // Must run before the append: the first load replaces list.ids and would lose anything added
    // earlier.
    readDaily(list, key);
    // An array is appended id by id, null adds nothing and any other value counts as one id;
    // duplicates are kept.
    if (ids.is_array()) {
        for (const json& id : ids) {
            list.ids.push_back(id);
        }
    } else if (!ids.is_null()) {
        list.ids.push_back(ids);
    }
}

void SNSManagerCore::reportRequest(const std::vector<std::string>& to, int type)
{
    if (to.empty()) {
        return;
    }
    json ids = json::array();
    if (type == REQUEST_INVITE) {
        for (const std::string& recipient : to) {
            ids.push_back(recipient);
        }
    } else if (_appFriends.is_array()) {
        for (const json& entry : _appFriends) {
            const std::string uid = plat::Json::toText(RecordReader::field(entry, "uid"));
            // With to = {"7"}, an app friend {id: 12, uid: "7"} adds 12. The ids follow the order
            // of the app friends, not of the recipients.
            if (!uid.empty() && std::find(to.begin(), to.end(), uid) != to.end()) {
                ids.push_back(RecordReader::field(entry, "id"));
            }
        }
    }
    // When no app friend matches, the report still goes out with an empty array.
    if (_context) {
        _context->sendRequestGift(ids, type);
        if (type == REQUEST_FRIENDSHIP_SCROLL) {
            _context->addGift();
        }
    }
}

} // namespace vk::controller
