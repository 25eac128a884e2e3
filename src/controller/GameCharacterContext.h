// What the character model reaches in the running game: the hub's asset records, battle teams and
// battle reports for every unit, the server client for the player's own calls, and the account,
// event hub, texts, popups and fatal stop for the signed-in character. Every call looks its
// manager up when it runs, so the adapter never holds on to one that is gone.
#pragma once

#include "controller/ICharacterNet.h"
#include "controller/character/IMainCharContext.h"
#include "controller/character/IUnitContext.h"

namespace vk::controller {

class GameCharacterContext final : public character::IUnitContext,
                                   public character::IMainCharContext,
                                   public ICharacterNet
{
public:
    // Installs one adapter as the unit context, the player's server client and the signed-in
    // character's context.
    static void install();
    // Puts the defaults back where this adapter is still the one installed.
    static void uninstall();

    // ---- every unit: the hub ----
    const nlohmann::json* getAssetData(int id) const override;
    std::optional<std::uint64_t> assetRecordsVersion() const override;
    bool isBattleScene() const override;
    std::vector<character::CharacterCore*> getTeam(int side) const override;
    void collectTeam(int side, std::vector<character::CharacterCore*>& team) const override;
    int createIdCounter(int prefix) override;
    void changeSoundVolume(double volume) override;
    view::IBattleScene* battleScene() const override;
    void battleActionComplete() override;
    void battleEffectHit() override;

    // ---- the signed-in character: account, event hub, texts, popups ----
    int gold() const override;
    void setGold(int value) override;
    int jade() const override;
    void setJade(int value) override;
    void dispatchStatusUpdate() override;
    void setStaSyncTime(std::int64_t unixSeconds) override;
    void startStaminaTimer() override;
    std::string getLang(const std::string& key, const std::vector<std::string>& args) const override;
    void message(const std::string& text) override;
    void info(const std::string& text) override;
    void stopGame(const std::optional<std::string>& msg) override;
    bool isSocialEnabled() const override;

    // ---- the player's own server calls ----
    void equipSet(int setId) override;
    void updateEquipSet(int setId, const nlohmann::json& setData) override;
    void syncStamina() override;
    void refreshTask() override;
    void useItem(const nlohmann::json& item, const nlohmann::json& extra) override;
    void embed(const nlohmann::json& gear, const nlohmann::json& tama, int slot) override;
    void trainSkill(int sid, const nlohmann::json& remove) override;
    void craftGear(const nlohmann::json& gear, int upgradeId, const nlohmann::json& remove,
                   std::function<void()> onRefused) override;

private:
    // Unit ids while no hub exists (a unit made after the hub has gone).
    int _fallbackCounter = 0;
};

} // namespace vk::controller
