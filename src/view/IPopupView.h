// What the popup service asks of the view that draws its popups. Modal popups (messages,
// questions, the jade question, the reward window, the merge offer, the help viewer) report the
// player's answer through the callback they are given; the service applies the rule that one
// answer clears every modal popup, so the view only has to draw and report.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace vk::controller::character {
class CharacterCore;
}

namespace vk::view {

class IPopupView
{
public:
    using Answer = std::function<void()>;
    using Choice = std::function<void(bool yes)>;

    virtual ~IPopupView() = default;

    // A message box showing the texts one after another; onOk runs after OK on the last one.
    // options holds fields copied onto the box (the tutorial raises it with {y: 150}).
    virtual void showMessage(const std::vector<std::string>& texts, Answer onOk,
                             const nlohmann::json& options) = 0;
    // A box without a button above every popup; a second call only changes its text.
    virtual void showLockMessage(const std::string& msg) = 0;
    virtual void closeLockMessage() = 0;
    // A yes/no question: cb(true) for Yes, cb(false) for any other answer.
    virtual void showConfirm(const std::string& msg, Choice cb) = 0;
    // The jade-price question: cb(true) for the price button, cb(false) for the close button.
    virtual void showJadeConfirm(const std::string& msg, unsigned jade, Choice cb) = 0;
    // A red notice that fades by itself.
    virtual void showInfo(const std::string& msg) = 0;
    // The network activity indicator.
    virtual void showConnecting() = 0;
    virtual void closeConnecting() = 0;
    // The tooltip of an asset icon at a stage position; data gives a skill's numbers (null: the
    // main character), src is the icon's own record.
    virtual void showTooltip(int id, double srcX, double srcY,
                             const controller::character::CharacterCore* data, const nlohmann::json& src) = 0;
    virtual void hideTooltip() = 0;
    // The reward window; onOk runs after its OK.
    virtual void showReward(const nlohmann::json& rewards, Answer onOk) = 0;
    // The account-merge offer: cb(true) keeps the account that owns the social user, cb(false)
    // cancels. The records never hold a token.
    virtual void showMergeAccount(const nlohmann::json& existingAccount, const nlohmann::json& localAccount,
                                  Choice cb) = 0;
    // A help page; onClose runs when the player closes it.
    virtual void showHelp(const nlohmann::json& helpData, Answer onClose) = 0;
    // The story banner; onComplete runs when it has left.
    virtual void playStoryEvent(std::function<void()> onComplete) = 0;
};

} // namespace vk::view
