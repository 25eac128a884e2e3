// What the server client reaches beyond itself, served by the hub: the signed-in character, the
// quest lists, the social network's hooks and the login restart.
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
    void setTask(const nlohmann::json& tasks) override;
    nlohmann::json characterSP() const override;
    nlohmann::json characterSummary() const override;
    void addReward(const nlohmann::json& item) override;

    // The quest runner is not built yet: no allies are chosen and the lists are kept here.
    nlohmann::json questFriends() const override { return nlohmann::json::array(); }
    void setQuestStart(const nlohmann::json& rewards, const nlohmann::json& questFlow) override;
    void setTimerQuests(const nlohmann::json& quests) override { _timerQuests = quests; }
    void setBonusQuests(const nlohmann::json& bonus) override { _bonusQuests = bonus; }
    const nlohmann::json& timerQuests() const { return _timerQuests; }
    const nlohmann::json& bonusQuests() const { return _bonusQuests; }
    const nlohmann::json& questFlow() const { return _questFlow; }

    // The social network service's friends who play, both ways.
    std::vector<std::string> socialFriends() const override;
    void setAppFriends(const nlohmann::json& friends) override;
    void getAccessToken(std::function<void(std::optional<std::string> token)> done) override;
    void socialLogout() override;
    void setUserId(const std::string& id) override { _userId = id; }
    void restartLogin() override;

private:
    GameManager& _hub;
    nlohmann::json _timerQuests;
    nlohmann::json _bonusQuests;
    nlohmann::json _questRewards;
    nlohmann::json _questFlow;
    std::string _userId;
};

} // namespace vk::controller
