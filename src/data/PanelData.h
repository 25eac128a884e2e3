// Names of every panel, the mode words of the friend list and the treasure shop, and the order
// of the character pages. Screens use the same texts as class names, so they must stay equal.
#pragma once

#include <array>
#include <string_view>

namespace vk::data {

// Gathers the panel names as compile-time texts, so that code can compare or look up panels
// without repeating literals. Each view points at a string literal and stays valid for the whole
// run, and comparing two of them compares characters, not addresses. CHAR_PANEL_ARR is built from
// the constants above it, so those must stay declared before it. Its size is fixed at five: a
// sixth name fails to compile, while a removed one would leave an empty view at the end.
struct PanelData
{
    // The dot belongs to the text, so putting a panel name straight after it gives, for example,
    // "Panel.GearPanel".
    static constexpr std::string_view UI_PREFIX = "Panel.";
    static constexpr std::string_view PROFILE = "ProfilePanel";
    static constexpr std::string_view PROFILESCROLL = "ProfileScroll";
    static constexpr std::string_view GEAR = "GearPanel";
    static constexpr std::string_view SKILL = "SkillPanel";
    static constexpr std::string_view ITEM = "ItemPanel";
    static constexpr std::string_view GUARDIAN = "GuardianPanel";
    static constexpr std::string_view SHOP = "ShopPanel";
    static constexpr std::string_view QUEST = "QuestPanel";
    static constexpr std::string_view FRIEND = "FriendListPanel";
    static constexpr std::string_view FRIEND_HUB = "FriendHub";
    static constexpr std::string_view FRIEND_RECRUIT = "FriendRecruit";
    static constexpr std::string_view PAYMENT = "PaymentPanel";
    // A text of its own, not equal to PAYMENT, so an exact comparison tells the two apart.
    static constexpr std::string_view PAYMENT_TREASURE = "PaymentPanel_TreasureTab";
    static constexpr std::string_view DRAW = "DrawPanel";
    static constexpr std::string_view OPTION = "OptionPanel";
    static constexpr std::string_view MAIL = "MailPanel";
    static constexpr std::string_view SendRequest = "SendRequestPanel";
    static constexpr std::string_view MARKET = "MarketPanel";
    static constexpr std::string_view TASK = "TaskPanel";
    static constexpr std::string_view NEWS_EVENT = "NewsEventPanel";
    static constexpr std::string_view NEWS = "NewsPanel";
    static constexpr std::string_view GUARDIAN_PROFILE = "GuardianProfile";
    // A second name for the same text: it compares equal to GUARDIAN and follows any change made
    // there.
    static constexpr std::string_view GUARDIAN_PANEL = GUARDIAN;
    static constexpr std::string_view INVENTORY_SELECTION = "InventorySelection";
    static constexpr std::string_view ADD_FRIEND = "AddFriend";
    static constexpr std::string_view FRIEND_REFERRAL = "FriendReferral";
    static constexpr std::string_view TAMA = "TamaPanel";
    static constexpr std::string_view ARENA = "ArenaPanel";
    static constexpr std::string_view ARENA_CHALLENGE = "ArenaChallenge";
    static constexpr std::string_view ARENA_REWARD = "ArenaReward";
    // The text differs from the constant's name, so search for "ArenaPreparation" when looking for
    // uses of the literal.
    static constexpr std::string_view ARENA_BATTLEPREPARE = "ArenaPreparation";
    static constexpr std::string_view LEADERBOARD = "LeaderboardPanel";
    static constexpr std::string_view EVENT_WORLDCUP2014 = "EventWorldcup2014";

    // The character pages in their order.
    static constexpr std::array<std::string_view, 5> CHAR_PANEL_ARR = {PROFILE, GEAR, ITEM, SKILL, GUARDIAN};
};

} // namespace vk::data
