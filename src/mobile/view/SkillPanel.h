// The skill page of the character pages: the learned skills and the first ranks that can be
// learned, and the detail of one skill ("SkillDetail") with its numbers, its materials and price,
// and the buttons that train it, raise it to its next rank or put it into the slot the battle
// preparation picked. It also carries the skill part of the training lesson (step "2.0").
#pragma once

#include "mobile/view/InventoryPanel.h"

namespace vk::mobile::view {

class SkillPanel : public InventoryPanel
{
public:
    static constexpr const char* VIEW_NAME = "SkillPanel";
    static constexpr const char* DETAIL = "SkillDetail";
    // The skill the lesson teaches.
    static constexpr int LESSON_SKILL = 2100108;
    static constexpr const char* BTN_TRAIN = "btnTrain";
    static constexpr const char* BTN_UPGRADE = "btnUpgrade";
    static constexpr const char* BTN_EQUIP = "btnEquip";
    // Gap between two material icons of the detail.
    static constexpr double MATERIAL_GAP = 10;
    static constexpr double LESSON_DIM_ALPHA = 0.2;

    static const utils::AssetManifest& assets();

    SkillPanel();
    ~SkillPanel() override;

    // Sets the slot back to -1, frees the detail, then closes as the base does.
    void close() override;
    void dispose() override;

    // The rank a skill id names (its third digit + 1) and the group it belongs to (its digits
    // from the fifth on).
    static int rankOf(int skillId);
    static int groupOf(int skillId);
    // The power the detail shows for a skill record and the character's power.
    static int powerOf(const nlohmann::json& skill, int characterPower);

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;
    void setupData() override;
    void customizeIcon(elements::IconRenderer& cell) override;
    bool showsFillers() const override { return false; }

private:
    std::shared_ptr<utils::UIConverter> _detail;
    int _detailId = 0;

    void lessonTouch(plat::Event& e);
    void showSkillDetail(int id);
    void detailBuilt();
    void updateDetail();
    // Lists the materials of a record in "posMaterial"; true when every one is in the bag.
    bool listMaterials(const nlohmann::json& target);
    // Shows the price of a record; true when the account covers it.
    bool showPrice(const nlohmann::json& target);
    void detailTouched(plat::Event& e);
    void detailButton(plat::Event& e);
    void lessonTrain();
    void train(int id);
    void afterTraining();
};

} // namespace vk::mobile::view
