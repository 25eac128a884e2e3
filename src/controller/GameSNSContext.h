// The social network service's reach in the running game: the hub's signed-in character and the
// server client's friends and gift-request calls, looked up at each call.
#pragma once

#include "controller/ISNSContext.h"

namespace vk::controller {

class GameSNSContext final : public ISNSContext
{
public:
    nlohmann::json* characterRecord() override;
    void addGift() override;
    bool isConnected() const override;
    void getFriends() override;
    void sendRequestGift(const nlohmann::json& ids, int type) override;
};

} // namespace vk::controller
