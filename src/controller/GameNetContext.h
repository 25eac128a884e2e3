// What the server client reaches beyond itself, served by the hub: the signed-in character, the
// quest runner, the social network's hooks and the login restart.
#pragma once

#include "controller/INetContext.h"

#include <nlohmann/json.hpp>

namespace vk::controller {

class GameManager;

class GameNetContext : public INetContext
{
public:
    // hub must outlive the context.
    explicit GameNetContext(GameManager& hub) : _hub(hub) {}

    void setMainChar(const nlohmann::json& record) override;
    void setArenaRecord(const nlohmann::json& arenaRecord) override;
    std::vector<int> completedQuests() const override;
    void setStaminaData(int cur, int next, int max) override;
    int maxStamina() const override;
    void upgradeInv() override;
    void returnInv() override;
    void setTask(const nlohmann::json& tasks) override;
    nlohmann::json characterSP() const override;
    nlohmann::json characterSummary() const override;
    void addReward(const nlohmann::json& item) override;

    // The quest runner's chosen allies and lists.
    nlohmann::json questFriends() const override;
    void setQuestStart(const nlohmann::json& rewards, const nlohmann::json& questFlow) override;
    void setTimerQuests(const nlohmann::json& quests) override;
    void setBonusQuests(const nlohmann::json& bonus) override;

    // The social network service's friends who play, both ways.
    std::vector<std::string> socialFriends() const override;
    void setAppFriends(const nlohmann::json& friends) override;
    void getAccessToken(std::function<void(std::optional<std::string> token)> done) override;
    void socialLogout() override;
    void setUserId(const std::string& id) override { _userId = id; }
    void restartLogin() override;

private:
    GameManager& _hub;
    std::string _userId;
};

} // namespace vk::controller
