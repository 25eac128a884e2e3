// The guided introduction. Its step is never stored: it is worked out afresh from the signed-in
// character every time a screen asks. Only the sub-step that screens advance while the player
// follows a step is kept, in memory.
#pragma once

#include "controller/TutorialSubStep.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Sprite;
}

namespace vk::controller {

class TutorialManager
{
public:
    static constexpr const char* STEP_1 = "1.0";
    static constexpr const char* STEP_2 = "2.0";
    static constexpr const char* STEP_3 = "3.0";
    static constexpr const char* STEP_4 = "4.0";
    static constexpr const char* STEP_5 = "5.0";
    static constexpr const char* STEP_6 = "6.0";
    static constexpr const char* STEP_7 = "7.0";
    static constexpr const char* STEP_8 = "8.0";
    static constexpr const char* STEP_9 = "9.0";
    static constexpr const char* STEP_10 = "10.0";
    static constexpr const char* STEP_EQUIP_GUARDIAN = "EquipGuardian";
    // The guardian food of the fusion lesson.
    static constexpr int GUARDIAN_TOTEM = 2300001;
    // The skill and the scroll of the training lesson.
    static constexpr int TRAINING_SKILL = 2100108;
    static constexpr int TRAINING_SCROLL = 1900001;
    static constexpr int GUARDIAN_TYPE = 20;

    // What the steps are worked out from: the signed-in character, the account's balances and
    // the running quest.
    class Source
    {
    public:
        virtual ~Source() = default;
        // False before sign-in and after a fatal stop.
        virtual bool signedIn() const = 0;
        // Ids of the completed quests, in the character record's order.
        virtual std::vector<int> completedQuests() const = 0;
        virtual bool learnedSkill(int skillId) const = 0;
        virtual int countItem(int assetId) const = 0;
        virtual int guardiansInBag() const = 0;
        virtual int equippedGuardians() const = 0;
        virtual std::string name() const = 0;
        virtual int gold() const = 0;
        virtual int jade() const = 0;
        // The id of the running quest; 0 when none runs.
        virtual int runningQuest() const = 0;
    };

    // What a screen hands to updateInterface.
    struct InterfaceObjects
    {
        // The layout of the calling screen: its controls are its children, found by name.
        std::shared_ptr<plat::Sprite> ui;
    };

    static TutorialManager& getInstance()
    {
        static TutorialManager instance;
        return instance;
    }

    // Installs where the character is read (null: nobody is signed in).
    void setSource(std::shared_ptr<const Source> source) { _source = std::move(source); }

    // The current step, or none when the tutorial is over or nobody is signed in. A step is
    // remembered as the current one; a different step than before resets the sub-step to 0.
    // Inline for its first answer: the battle asks every turn, mostly with nobody in a lesson.
    std::optional<std::string> getStep() { return _source ? keepWorkedOutStep() : std::nullopt; }
    // The sub-step that screens advance within a step.
    TutorialSubStep stepData() const { return _stepData; }
    void setStepData(TutorialSubStep value) { _stepData = value; }
    // Stores a step; the sub-step goes back to 0 when it differs from the stored one.
    void setCurStep(std::optional<std::string> step);
    const std::optional<std::string>& curStep() const { return _curStep; }
    // True only for STEP_EQUIP_GUARDIAN while the bag holds a guardian and none is equipped.
    bool isOnStep(const std::string& step) const;
    // Walks the player through the layout of the screen that calls, at the sub-steps of the
    // skill-training step that this manager leads: 2.2 on the character pages (pointing at the
    // skill page, the other pages locked) and 2.6 on the skill detail (the materials, the price
    // and the train button explained in turn). Returns true when it acted; false, changing
    // nothing, at any other step or sub-step or without a layout.
    bool updateInterface(const InterfaceObjects& objects);
    // Logs the step and the sub-step.
    void printStatus();

    // Test hook: no source, no step, sub-step 0.
    void reset();

private:
    TutorialManager() = default;

    std::shared_ptr<const Source> _source;
    std::optional<std::string> _curStep;
    TutorialSubStep _stepData;

    std::optional<std::string> workOutStep() const;
    // getStep with a source: the step worked out, remembered as the current one.
    std::optional<std::string> keepWorkedOutStep();
    void pointAtSkillPage(plat::Sprite& ui);
    void explainTraining(const std::shared_ptr<plat::Sprite>& ui);
};

} // namespace vk::controller
