// The signed-in character's context for tests: its gold and jade are the account's, as in the
// game; texts are their keys, messages go nowhere and fatal stops are recorded.
#pragma once

#include "controller/Account.h"
#include "controller/character/IMainCharContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class AccountMainContext : public vk::controller::character::IMainCharContext
{
public:
    int gold() const override { return vk::controller::Account::getInstance().gold(); }
    void setGold(int value) override { vk::controller::Account::getInstance().setGold(value); }
    int jade() const override { return vk::controller::Account::getInstance().jade(); }
    void setJade(int value) override { vk::controller::Account::getInstance().setJade(value); }
    void dispatchStatusUpdate() override {}
    void setStaSyncTime(std::int64_t) override {}
    void startStaminaTimer() override {}
    std::string getLang(const std::string& key, const std::vector<std::string>&) const override
    {
        return key;
    }
    void message(const std::string&) override {}
    void info(const std::string&) override {}
    void stopGame(const std::optional<std::string>& msg) override { stops.push_back(msg.value_or("")); }
    bool isSocialEnabled() const override { return false; }

    // The texts of the fatal stops asked for, oldest first.
    std::vector<std::string> stops;
};

} // namespace testing_support
