// The account-merge offer's layout: three rows (the account that stays, the one given up, and the
// result of the link) with their icons, heads, ids, names, levels and jade, a Confirm and a Cancel
// button and the layout's help button. Which account stays depends on whether the account in use
// is the one the social-network account's ninja was linked to.
//
// Symbol "UIMain.Popup.MergeAccount"; children read: posBackground, btnConfirm, btnCancel,
// btnHelp (through the panel manager), posIcon1-3, posHead1-3, id1-3, charname1-3, level1-3,
// jade1-3.
#pragma once

#include "mobile/utils/UIConverter.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace vk::mobile::view {

class MergeAccountOffer : public utils::UIConverter
{
public:
    static constexpr const char* SYMBOL = "UIMain.Popup.MergeAccount";
    static constexpr const char* BACKGROUND = "panelbg";
    static constexpr const char* CONFIRM = "btnConfirm";
    static constexpr const char* CANCEL = "btnCancel";
    static constexpr const char* CONFIRM_KEY = "btn26";
    static constexpr const char* CANCEL_KEY = "btn3";
    // The special icons of the two kinds of account.
    static constexpr int SOCIAL_ICON = 1;
    static constexpr int DEVICE_ICON = 13;
    static constexpr double RESULT_ICON_GAP = 10;

    // The child names the offer reads, for the asset lists.
    static std::vector<std::string> childNames();

    // existing: the game account the social user belongs to (its "connect" is an account id);
    // local: the account in use, whose id is currentAccountId. choice(true) for Confirm,
    // choice(false) for Cancel.
    MergeAccountOffer(nlohmann::json existing, nlohmann::json local, int currentAccountId,
                      std::function<void(bool confirmed)> choice);

    // Whether the account in use stays (its id is the existing account's "connect").
    bool localStays() const { return _localStays; }

private:
    nlohmann::json _existing;
    nlohmann::json _local;
    bool _localStays = false;
    std::function<void(bool)> _choice;

    void onLayoutReady();
    void fillRow(int row, const nlohmann::json& account, bool bothIcons);
    void addIcon(const std::string& slot, int id, double x = 0);
};

} // namespace vk::mobile::view
