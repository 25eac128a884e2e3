// The mailbox: the player's mails from the server, a card to read one (its pal points credited
// as it is read), friend requests that come as mail accepted from their card, and deleting one
// mail or every read one.
//
// Symbol "MailPanel": txt, btnDeleteAll, posList, btnClose, btnHelp. The card is code-made:
// "detail" with the title, the message or the asking player, and btnDelete with btnOk, or
// btnAccept with btnClose.
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace plat::ui {
class List;
}

namespace vk::mobile::view {

class MailPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "MailPanel";
    static constexpr const char* DETAIL = "detail";
    static constexpr double LIST_WIDTH = 760;
    static constexpr double LIST_HEIGHT = 470;
    // Pal points ride on attachments of asset type 22: the id less this base.
    static constexpr int PAL_TYPE = 22;
    static constexpr int PAL_BASE = 2200000;

    static const utils::AssetManifest& assets();
    // The pal points a mail's attachments carry.
    static int palOf(const nlohmann::json& attachment);

    MailPanel();
    ~MailPanel() override;

    plat::ui::List* list() const { return _list.get(); }
    const nlohmann::json& mails() const { return _mails; }
    bool detailShown() const { return _detail != nullptr; }

    void close() override;
    void dispose() override;

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    std::shared_ptr<plat::ui::List> _list;
    nlohmann::json _mails;
    bool _loaded = false;
    std::string _open;
    std::shared_ptr<plat::Sprite> _detail;

    nlohmann::json* mail(const std::string& id);
    void setupData();
    void removeData(const std::string& id);
    void onRowTapped(int row);
    void createDetail();
    void showSender(const nlohmann::json& player);
    void closeDetail();
    void setRead(nlohmann::json& mail, std::function<void()> followUp = {});
    void onDeleteTriggered();
    void onAcceptTriggered();
    void onDeleteAllTriggered();
};

} // namespace vk::mobile::view
