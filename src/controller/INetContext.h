// What the server client reaches beyond the hub, the account and the popups: the signed-in
// character, the quest runner, the social network, analytics and the login restart. The game
// installs its own at start-up; tests install a recorder.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk::controller {

class INetContext
{
public:
    virtual ~INetContext() = default;

    // ---- the signed-in character ----
    // Builds the main character from a CharacterRecord (GameManager::setMainChar).
    virtual void setMainChar(const nlohmann::json& record) = 0;
    virtual void setArenaRecord(const nlohmann::json& arenaRecord) = 0;
    // The ids of the quests the main character has completed.
    virtual std::vector<int> completedQuests() const = 0;
    virtual void setStaminaData(int cur, int next, int max) = 0;
    virtual int maxStamina() const = 0;
    // Five more inventory slots.
    virtual void upgradeInv() = 0;
    // Five inventory slots fewer: an enlargement the server refused, given back.
    virtual void returnInv() = 0;
    virtual void setTask(const nlohmann::json& tasks) = 0;
    // {hp, cp, power, agility}: the main character's maximum hit and chakra points and stats.
    virtual nlohmann::json characterSP() const = 0;
    // {level, name, head (head gear asset id), gold} of the main character, or null without one.
    virtual nlohmann::json characterSummary() const = 0;
    // Credits one reward record to the main character, without a popup (mail attachments).
    virtual void addReward(const nlohmann::json& item) = 0;

    // ---- the quest runner ----
    // {id, uid} of each ally chosen for the quest about to start.
    virtual nlohmann::json questFriends() const = 0;
    // The quest-start reply's rewards and flow of steps.
    virtual void setQuestStart(const nlohmann::json& rewards, const nlohmann::json& questFlow) = 0;
    virtual void setTimerQuests(const nlohmann::json& quests) = 0;
    virtual void setBonusQuests(const nlohmann::json& bonus) = 0;

    // ---- the social network, analytics, the login ----
    // The social network ids of the friends who play; empty until the network has answered.
    virtual std::vector<std::string> socialFriends() const = 0;
    // The friend records the server gives for those ids become the social friends who play.
    virtual void setAppFriends(const nlohmann::json& friends) = 0;
    // Asks the social network for an access token; none when it has no signed-in user.
    virtual void getAccessToken(std::function<void(std::optional<std::string> token)> done) = 0;
    // Empties the social friends who play and logs out of the social network.
    virtual void socialLogout() = 0;
    virtual void setUserId(const std::string& id) = 0;
    // A full new login from the start (GameManager::init).
    virtual void restartLogin() = 0;
};

} // namespace vk::controller
