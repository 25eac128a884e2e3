// The signed-in player's character: stamina, daily quest tries, experience and level, the
// inventory, worn gear and socketed tama, skills, guardians, tasks, pal points, rewards and the
// friends taken along. Each change is made on the local record first and then reported to the
// server without waiting; the stamina and task replies write back.
#pragma once

#include "controller/character/Player.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vk::controller::character {

class IMainCharContext;

class CharacterMain : public Player
{
public:
    // At most this many skills in a set.
    static constexpr int MAX_SKILLS = 7;
    // At most this many guardians in a set.
    static constexpr int MAX_GUARDIANS = 3;
    // Sockets of the richest gear piece.
    static constexpr int MAX_SOCKETS = 5;
    // The most materials a gear upgrade may list.
    static constexpr int MAX_MATERIALS = 5;
    // Friends with ids up to this one are not recorded as taken along.
    static constexpr int FIRST_RECORDED_FRIEND = 100001000;

    CharacterMain(int id, std::shared_ptr<nlohmann::json> record);
    ~CharacterMain() override;

    // The account, event hub, texts, popup and fatal stop; returns the previous one. Without one
    // installed the balances read 0 and nothing is shown.
    static std::shared_ptr<IMainCharContext> setMainContext(std::shared_ptr<IMainCharContext> context);
    static IMainCharContext& mainContext();

    // The record itself, for the services that keep their own lists in it (the social
    // network's asked-today lists).
    using CharacterCore::record;

    // Record getters.
    int cur_stamina() const;
    int next_stamina() const;
    int max_stamina() const;
    std::vector<int> inv_skill() const;
    const nlohmann::json& frdRecord() const;
    int pal() const;
    void setPal(int value);
    // The quest left unfinished at the last sign-in, or null.
    const nlohmann::json& quest() const;
    // The ids of the completed quests.
    const nlohmann::json& quests() const;
    const nlohmann::json& request() const;
    const nlohmann::json& tasks() const;
    const nlohmann::json& lv_up_request() const;
    const nlohmann::json& invite() const;
    int gift() const;
    // Raises the stored count by one, whatever the value given.
    void setGift(int value);
    int referral() const;
    void setReferral(int value);

    // Stamina + value, kept within 0..max_stamina; asks the server to resynchronise. Returns
    // the new value.
    int changeStamina(int value);
    // The server's stamina: stored, stamped, countdown restarted, status raised.
    void setStaminaData(int cur, int next, int max);
    // The quest's completions on the current UTC day; the first read of a new day empties them.
    int getQuestAttempt(int questId);
    void completedQuest(int questId);
    // Takes every one of today's completions of the quest back (tries bought back).
    void resetQuestAttempt(int questId);
    // Adds experience and raises the level once for every threshold passed, with a task refresh
    // for each; nothing for 0 or less. Stops at the top of the XP curve.
    void addXP(int value);

    // Five more bag slots.
    void upgradeInv();
    // Five bag slots fewer (never below none): an enlargement the server refused.
    void returnInv();
    void insertInv(const nlohmann::json& item);
    // Removes the first owned item with the same id and u; throws std::logic_error when none.
    void removeInv(const nlohmann::json& item);
    // The first owned item of the id whose u is the given one (with an empty u, the first of
    // the id), or nullptr. Valid until the inventory changes.
    const nlohmann::json* getInv(int id, const std::string& u = "") const;
    bool hasInv(const nlohmann::json& item) const;
    int countItem(int id) const;
    // Removes and returns the first owned item of the id; when none is owned the game stops and
    // the result is null.
    nlohmann::json removeMaterial(int id);
    // removeMaterial, then the server's item-use call with the removed item.
    nlohmann::json useItem(int id);
    // Credits one reward record (or a bare asset id) by its asset type.
    void addReward(const nlohmann::json& item);

    // Puts the gear into the worn set's slot of its type and wears the set; throws
    // std::logic_error for an item that is not gear.
    void equipGear(const nlohmann::json& item);
    // The worn piece of the id's slot has this id and u; false for a null u and non-gear ids.
    bool isEquipped(int id, const nlohmann::json& u) const;
    // Sockets an owned tama into an owned gear piece (and the worn copy of it). Checked first:
    // a gear or tama not owned, or a socket outside 0-4, changes nothing and sends nothing. A
    // tama already in the socket comes back to the bag under the key of the one put in.
    void embedTama(const nlohmann::json& item, const nlohmann::json& tama, int slot);
    // For each listed material, whether a bag scroll or tama is left for it, each entry matched
    // once in bag order (a scroll listed twice needs two).
    std::vector<bool> matchMaterials(const std::vector<int>& materials) const;
    // Upgrades an owned gear piece into the gear record made from it (upgradeId): the materials
    // and the gold are taken, the server is told, and the piece, keeping its u and tama, leaves the
    // bag and comes back at its end as the upgrade (worn and in sets under its new key). A target
    // that is not made from this piece, lists no material or more than five, lacks a material or
    // costs more gold than there is changes nothing and returns null. A refusal by the server
    // puts the piece, the materials and the gold back. Returns the upgraded piece.
    nlohmann::json craftGear(const nlohmann::json& item, int upgradeId, std::function<void()> onRefused = {});
    // Rebuilds the worn set from what is still owned and sends it to the server.
    void checkAndUpdateEquipSet();

    // Whether the skill can be learned now.
    bool isTrainable(int id, bool checkGold = true) const;
    // Learns a skill: its previous rank leaves, the price and materials are taken, the server
    // is told, and the skill joins the end of the worn set when there is room ("s21" when there
    // is none). An unknown skill, a price not covered in jade and gold, or a missing material
    // changes nothing (a missing material stops the game).
    void trainSkill(int skillId);
    // Drops the skill from the learned list, the equipped list and the worn set.
    void removeSkill(int skillId);
    // Puts a skill into the worn set at slot (a slot past the end appends); at most 7 skills, a
    // skill already in the set shows "s17".
    void equipSkill(int skillId, int slot);

    // After a fusion: the guardian's record replaced in the bag and in the equipped list.
    void updateGuardian(const nlohmann::json& guardian);
    // The equipped guardians keep only those still owned.
    void verifyGuardians();
    // After a claim: the task of that type at that step moves to the next step.
    void updateTask(int type, int step);
    // The task refresh reply: the whole progress list.
    void setTask(const nlohmann::json& tasks);
    void addRequestItem(int id);
    // Records the friends taken along on a quest today (only while the social network is signed in).
    void useFriends(const nlohmann::json& friends);
    void changeName(const std::string& name);

private:
    // The attempt record rolled over to the current UTC day when it is from an earlier one.
    // Returns true when it rolled over.
    bool rollAttemptsOver(nlohmann::json& attempt) const;
    // The index of the first owned item with that id and u, or -1.
    int findOwned(int id, const std::string& u) const;
    nlohmann::json& list(const char* key);
    nlohmann::json& activeSet();
};

} // namespace vk::controller::character
