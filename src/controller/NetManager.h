// The game's server facade: every server call is one of its methods, and all of them travel
// through two senders: a serial queue that keeps one request in flight and waits while the
// network is down, and a parallel sender for the data and refresh calls. A transport failure
// asks the player once ("net1") and resends every failed request with its same requestId; a
// missing reply, a server error or a maintenance notice stops the game.
#pragma once

#include "controller/ICharacterNet.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/OwnerToken.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk::controller {

class INetContext;
class IStorageManager;

class NetManager : public plat::EventDispatcher, public ICharacterNet
{
public:
    using Reply = std::function<void(const nlohmann::json& reply)>;

    // Raised each time netStatus is set, also to the same value.
    static constexpr const char* CHANGE = "change";
    // Raised when the four static data sets are in place.
    static constexpr const char* COMPLETE = "complete";
    // The parallel sender's message for a missing reply.
    static constexpr const char* NULL_REPLY_TEXT = "Network Error :: response is null";
    // The status of a reply that refuses a purchase.
    static constexpr int REFUSED = -1;
    // Jade for five more bag slots.
    static constexpr int BAG_PRICE = 10;
    // The static data sets, in the order they are handled.
    static constexpr std::array<const char*, 4> DATA_SETS = {"skills", "items", "guardians", "quests"};

    static NetManager& getInstance();
    static bool exists();
    // Test hook: forgets the instance; replies still on their way are dropped.
    static void destroyInstance();
    ~NetManager() override;

    // The character, quest runner, social network, analytics and restart the replies reach.
    void setContext(std::shared_ptr<INetContext> context) { _context = std::move(context); }
    // The account, asset and static-data storage.
    void setStorage(std::shared_ptr<IStorageManager> storage) { _storage = std::move(storage); }

    // ---- queue, flag and body maker ----
    bool netStatus() const { return _netStatus; }
    void netStatus(bool value);
    // True once a login token is held.
    bool isConnected() const { return _token.has_value(); }
    // A new body whose only field is authToken (null before the first login).
    nlohmann::json createObject() const;
    // A serial call whose body is createObject() plus every key of extra.
    void requestService(const std::string& path, const nlohmann::json& extra, Reply reply);
    // A diagnostic serial call whose reply is only logged.
    void debugPath(const std::string& path);

    // ---- login and account link ----
    // "account/create": stores the new guest account, then creates its character named pname.
    void createAccount(const std::string& pname);
    // "character/create": the main character, its friends and free chests, then the data sets.
    void createCharacter(const std::string& name);
    // "account/login/<id>" with the stored account; status 1001 returns to the login scene.
    void login();
    // The same login, taking only the token; the whole reply goes to callback.
    void silentLogin(Reply callback);
    // "account/facebook/login"; without a token "land3" is shown and nothing is sent.
    void loginWithFacebook(const std::optional<std::string>& accessToken);
    // "account/facebook/check": the merge offer when the social user has an account, else a link.
    // loginResponse is a silent-login reply or null. onDeclined runs after the social logout when
    // the player cancels the merge offer (the login scene then takes taps again).
    void facebookCheck(const std::string& accessToken, const nlohmann::json& loginResponse = nullptr,
                       std::function<void()> onDeclined = {});
    // "account/facebook/connect": links the social user and stores the account it belongs to.
    void facebookConnect(const std::string& accessToken);
    // "account/create" with an e-mail and password.
    void emailConnect(const std::string& email, const std::string& password);

    // ---- static data ----
    // Puts the four data sets in place, from the cache or the server; "complete" follows once.
    void getGameData();

    // ---- character, inventory and stamina ----
    // "character/rename": callback(true, "") once the server took the name; callback(false,
    // reason) when its reply refuses it (status -1: the server kept the name it had).
    using RenameReply = std::function<void(bool accepted, const std::string& reason)>;
    void rename(const std::string& cname, RenameReply callback = {});
    // Five more bag slots for ten jade, locally at once; a refusal in the reply (status -1)
    // gives both back, says so, then calls onRefused.
    void upgradeInvSize(std::function<void()> onRefused = {});
    // A list goes to "character/items", a single record to "character/item".
    void sellItem(const nlohmann::json& item);
    void updateEquipSet(int setId, const nlohmann::json& setData) override;
    void equipSet(int setId) override;
    void embed(const nlohmann::json& gear, const nlohmann::json& tama, int slot) override;
    void extract(const nlohmann::json& gear, std::function<void(const nlohmann::json& tama)> callback = {});
    // The server may refuse a merge in its answer (status -1): onRefused then puts back what the
    // merge took.
    void combine(int upgradeId, const nlohmann::json& remove, std::function<void()> onRefused = {});
    // A refusal is logged and hands over to onRefused, which puts the local state back.
    void craftGear(const nlohmann::json& gear, int upgradeId, const nlohmann::json& remove,
                   std::function<void()> onRefused = {}) override;
    void trainSkill(int sid, const nlohmann::json& remove) override;
    void recoverStamina(const nlohmann::json& item = nullptr);
    // "character/refresh" on the parallel sender; its reply stores the stamina data.
    void syncStamina() override;
    void useJade(int action, const nlohmann::json& params);
    // "character/draw/<boxId>"; the whole reply goes to callback.
    void draw(const std::string& boxId, Reply callback, const nlohmann::json& remove = nullptr);
    void payRevive();
    void saveCharacterSP();
    // Forms and logs the body of an item use; no request is sent.
    void useItem(const nlohmann::json& item, const nlohmann::json& extra) override;

    // ---- quests and guardians ----
    void startQuest(int qid, std::function<void()> callback);
    void completeQuest(int complete, std::function<void(const nlohmann::json& quest)> cb = {});
    // "quests/expiry" on the parallel sender.
    void getTimerQuests();
    // "guardian/fusion"; the whole reply (a FusionReply, or a refusal with status -1) to callback.
    void guardianFusion(const nlohmann::json& g, const nlohmann::json& remove, Reply callback);
    // "guardian/evolve/<gid>"; the reply, also a refusal (status -1), to callback.
    void guardianEvolve(const nlohmann::json& g, const nlohmann::json& remove, int gid, Reply callback = {});

    // ---- friends and other players ----
    // "character/friends" with the social ids of the friends who play; the server's records of
    // them become the social friends who play, then "FriendUpdate" is raised on the event hub.
    void getFriends();
    // "friends/list" on the parallel sender; its list becomes friendList of the hub.
    void getFriendList();
    // "friends/search/<id>"; callback gets the FriendRecord, or null when no player has that id.
    void friendSearch(int id, Reply callback);
    void friendRequest(int id, std::function<void()> callback = {});
    void friendRemove(int id, std::function<void()> callback = {});
    // "character/get/<cid>"; the whole reply {character, extra: {arenaRecord}} to onComplete.
    void getCharacter(int cid, Reply onComplete);

    // ---- mail, social requests and tasks ----
    // "character/mail/load"; callback gets the list of mails (empty when the reply has none).
    void loadMail(Reply callback);
    // Lowers the unread count at once, then "character/mail/read/<id>"; the reply's items are
    // credited to the main character without a popup.
    void readMail(const std::string& id, std::function<void()> callback = {});
    void deleteMail(const std::string& id);
    // "character/request": the reply's item is credited with the reward popup, then the tasks
    // are refreshed, then callback.
    void sendRequestGift(const nlohmann::json& ids, int type, std::function<void()> callback = {});
    // "character/tasks/claim/<type>"; onRefused runs when the reply refuses the claim (status -1).
    void claimTask(int type, std::function<void()> onRefused = {});
    // "character/tasks/update"; its list goes to the main character.
    void refreshTask() override;

    // ---- arena, event and market ----
    using ChallengeReply = std::function<void(const nlohmann::json& character, const nlohmann::json& extra)>;
    // "arena/challenge" for a league; onComplete gets the opponent's record and its extra.
    void getArenaChallenge(int challengeRank, ChallengeReply onComplete);
    void getArenaTop(Reply onComplete);
    // "arena/helper" offering pal points for the friend; the whole reply to onComplete.
    void recruitArenaHelper(int fid, int pal, Reply onComplete);
    // "arena/reward" with win 1 or 0; the whole reply to onComplete when given.
    void getArenaReward(int win, Reply onComplete = {});
    void getArenaList(Reply onComplete);
    // "arena/claim/<item>" paying with the material records of remove (an empty list too).
    void arenaClaim(const nlohmann::json& remove, int item, Reply onComplete);
    void getEventData(Reply onResponse);
    // "event/put/<id>": backs a team of the event with jade.
    void putJadeIntoPool(int id, Reply onResult);
    void getMarketList(Reply onResult);
    // "character/item/<id>": the whole reply to callback; status 1 bought, -1 refused.
    void buyItem(int id, Reply callback);

    // State of the senders, for the start-up screens and tests.
    std::size_t queued() const { return _serviceQueue.size(); }
    bool serialInFlight() const { return _curService != nullptr; }
    int parallelInFlight() const { return _serviceRunning; }
    // Failed requests waiting for the player's OK on "net1".
    std::size_t awaitingRetry() const { return _failed.size(); }

private:
    NetManager();

    struct Entry
    {
        std::string sname;
        Reply callback;
        nlohmann::json data;
        bool parallel = false;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    // The serial and parallel senders.
    void service(const std::string& path, Reply callback, nlohmann::json body);
    void serviceAsync(const std::string& path, Reply callback, nlohmann::json body);
    EntryPtr makeEntry(const std::string& path, Reply callback, nlohmann::json body, bool parallel);
    void runQueue();
    void send(const EntryPtr& entry);
    // Whether a call signs in afresh, so that the server replaces the token of the calls before it.
    static bool replacesToken(const std::string& path);
    bool loginUnderWay() const { return _curService && replacesToken(_curService->sname); }
    void serialReply(const EntryPtr& entry, const nlohmann::json& reply);
    void parallelReply(const EntryPtr& entry, const nlohmann::json& reply);
    void failed(const EntryPtr& entry, const std::string& text);
    void resendFailed();
    // Stops the game on a null, error or maintenance reply; false when the reply is usable.
    bool fatalReply(const nlohmann::json& reply, const char* nullText);
    void runCallback(const EntryPtr& entry, const nlohmann::json& reply);
    // A message whose OK must not be lost: when another popup's answer clears it, it comes back.
    void prompt(const std::string& text, std::function<void()> onOk);
    void stop(std::optional<std::string> msg = std::nullopt);
    std::string newRequestId();

    // ---- login steps ----
    void storeAccount(const nlohmann::json& reply, int facebook, bool persist);
    bool demandsUpdate(const nlohmann::json& reply);
    // Fills the game from a login reply; false (and the game stopped) when it holds no token.
    bool setupLoginResponse(const nlohmann::json& reply);
    void refuseLoginReply(const char* where, const char* what);
    void loginSuccess(const nlohmann::json& reply);
    void takeCharacter(const nlohmann::json& reply);
    void refuseLogin();
    nlohmann::json loginBody() const;
    void openExternal(const std::string& url);

    // ---- static data steps ----
    void fetchDataSet(std::size_t index);
    void dataSetArrived(std::size_t index, const nlohmann::json& reply);
    void applyDataSet(std::size_t index, const nlohmann::json& list);
    void showDataLines();

    std::shared_ptr<INetContext> _context;
    std::shared_ptr<IStorageManager> _storage;

    bool _netStatus = true;
    std::optional<std::string> _token;
    EntryPtr _curService;
    int _serviceRunning = 0;
    std::deque<EntryPtr> _serviceQueue;
    // Parallel calls made while a login is on its way: the server ends the old token when the
    // login arrives, so they leave with the new one once the login has answered.
    std::vector<EntryPtr> _heldForLogin;
    std::optional<plat::ListenerId> _waitingForNet;

    std::vector<EntryPtr> _failed;
    bool _retryAsked = false;

    std::string _requestPrefix;
    std::uint64_t _requestCount = 0;

    std::array<std::string, 4> _dataLines;
    std::array<bool, 4> _dataPending{};
    std::array<int, 4> _dataTries{};
    int _dataPendingCount = 0;

    // Expires with this object, so a reply that arrives after it is gone is dropped.
    plat::Owner _lifetime;
};

} // namespace vk::controller
