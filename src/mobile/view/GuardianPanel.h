// The guardian screen of the village: three tabs over one icon list. Fusion feeds up to five
// materials to an owned guardian for XP against a gold fee ("GuardianFusion"); evolve turns a
// guardian at its top level into its successor against gold and materials ("GuardianEvolve");
// the gallery lists every guardian of the game and opens its profile ("GuardianDetail"). The
// fusion and the evolution play their animations and results here, and the panel carries the
// fusion lesson (step "5.0").
//
// Children read in "GuardianPanel": "title", "posList", "btnActionFusion", "btnActionEvolve",
// "btnTabGallery", "btnClose". In "GuardianFusion": the labels "title", "titleLevel", "titleHP",
// "titleCP", "titlePower", "titleXP", "titleXPNext", "titleXPGain", the values "xp", "xpnext",
// "xpgain", "price", "level", "hp", "cp", "power", "posIcon", "posMaterial", "btnAdd",
// "btnFusion", "btnClose". In "GuardianEvolve": the labels "title", "titleLevel", "titleHP",
// "titleCP", "titlePower", the values "level", "hp", "cp", "power", "level2", "hp2", "cp2",
// "power2", "price", "posIcon", "posIcon2", "posMaterial", "btnEvolve", "btnClose".
#pragma once

#include "controller/character/GuardianGrowth.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/view/PanelCore.h"
#include "platform/core/FrameClock.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class TextField;
} // namespace plat

namespace vk::mobile::elements {
class GuardianSpiral;
class IconRenderer;
} // namespace vk::mobile::elements

namespace vk::mobile::view {

class GuardianPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "GuardianPanel";
    static constexpr const char* DETAIL_FUSION = "GuardianFusion";
    static constexpr const char* DETAIL_EVOLVE = "GuardianEvolve";
    static constexpr const char* FUSION = "fusion";
    static constexpr const char* EVOLVE = "evolve";
    static constexpr const char* RESULT = "result";
    static constexpr const char* GALLERY = "gallery";
    static constexpr const char* BTN_FUSION_TAB = "btnActionFusion";
    static constexpr const char* BTN_EVOLVE_TAB = "btnActionEvolve";
    static constexpr const char* BTN_GALLERY_TAB = "btnTabGallery";
    static constexpr const char* BTN_CLOSE = "btnClose";
    static constexpr const char* BTN_ADD = "btnAdd";
    // The holder of the guardian grid.
    static constexpr const char* LIST_HOLDER = "posList";
    static constexpr const char* BTN_FUSION = "btnFusion";
    static constexpr const char* BTN_EVOLVE = "btnEvolve";
    static constexpr const char* MIX_SOUND = "mix";
    static constexpr const char* MIX_FILE = "assets/sounds/mix.mp3";
    static constexpr const char* MIX_GROUP = "sounds/mix";
    static constexpr const char* RARE_SOUND = "rare";
    static constexpr const char* RARE_FILE = "assets/sounds/draw/rare.mp3";
    static constexpr const char* RARE_GROUP = "sounds/draw/rare";
    static constexpr const char* FLASH = "whitebg";
    static constexpr double MATERIAL_GAP = 10;
    static constexpr std::uint32_t GAIN_COLOR = 0x00FF00;
    static constexpr std::uint32_t PRICE_COLOR = 0xF8D00C;
    static constexpr std::uint32_t SHORT_COLOR = 0xFF0000;

    static const utils::AssetManifest& assets();

    GuardianPanel();
    ~GuardianPanel() override;

    void show() override;
    void close() override;
    void dispose() override;

    const std::string& state() const { return _state; }
    const nlohmann::json& selected() const { return _selected; }
    const std::vector<nlohmann::json>& selection() const { return _selection; }

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    // What the result on screen came from.
    enum class Action
    {
        None,
        Fusion,
        Evolution
    };

    nlohmann::json _rows = nlohmann::json::array();
    nlohmann::json _selected;
    std::shared_ptr<utils::UIConverter> _fusionDetail;
    std::shared_ptr<utils::UIConverter> _evolveDetail;
    std::shared_ptr<utils::UIConverter> _galleryDetail;
    std::string _state = FUSION;
    std::string _stateBefore;
    std::vector<nlohmann::json> _selection;
    std::vector<plat::CallId> _blinks;
    std::shared_ptr<plat::ui::List> _list;
    std::shared_ptr<plat::AssetSet> _mixSounds;
    std::shared_ptr<plat::AssetSet> _rareSounds;

    // The running fusion or evolution: its pictures, what it spent, and the touch it waits for.
    Action _action = Action::None;
    std::shared_ptr<elements::GuardianSpiral> _spiral;
    std::shared_ptr<plat::DisplayObject> _flash;
    std::shared_ptr<plat::DisplayObject> _successorPicture;
    std::function<void()> _onTouch;
    // The show stands until a tap, which plays what comes next (named in the log).
    void waitForTap(const char* next, std::function<void()> then);
    std::optional<controller::character::GuardianGrowth::FusionResult> _fused;
    int _fee = 0;
    // Expires the callbacks of an action that was called off.
    plat::Owner _actionOwner;

    // ---- the list and tabs (GuardianPanel.cpp) ----
    void buildRows();
    void customizeIcon(elements::IconRenderer& cell);
    void refreshTabs();
    void switchTab(const std::string& state);
    void refreshList();
    void onIconTapped(const nlohmann::json& src);
    void openDetail(const nlohmann::json& src);
    void closeDetail();
    void showGallery(const nlohmann::json& guardian);
    void lessonMasks();
    bool atLesson() const;
    void playEffect(const std::shared_ptr<plat::AssetSet>& group, const std::string& name) const;
    void loadSounds();

    // ---- the fusion (GuardianPanelFusion.cpp) ----
    void fusionBuilt();
    void fillFusion(bool animate = false);
    void showMaterials();
    void stopBlinks();
    void openPicker();
    void pickerChanged(plat::DisplayObject& picker, const std::vector<nlohmann::json>& picks);
    void pickerClosed();
    void startFusion();
    void fusionFlash();
    void fusionReplied(const nlohmann::json& reply);
    void fusionFailed(const std::string& reason);
    void showSkillUps();
    void showFusionResult();
    void endFusionResult();
    void lessonDetail();
    void lessonFused();

    // ---- the evolution (GuardianPanelEvolve.cpp) ----
    void evolveBuilt();
    void fillEvolve();
    void startEvolution();
    void evolveFlash();
    // The evolution's undo: the guardian as it was, the entries it spent, the gold it took.
    struct EvolveUndo
    {
        nlohmann::json from;
        std::vector<nlohmann::json> spent;
        int price = 0;
    };
    // Gives the player back what a refused evolution took, whether this screen is open or not.
    static void undoEvolution(const EvolveUndo& undo);
    // The screen after a refusal: the detail of the guardian as it was, and the message.
    void evolveRefused(const nlohmann::json& from);
    void endEvolutionResult();

    // ---- shared by both ----
    // A detail's icons of the picked materials, taken out of their holder; the rest is freed.
    std::vector<std::shared_ptr<plat::DisplayObject>> takeMaterialIcons(utils::UIConverter& detail,
                                                                        std::size_t count);
    void startSpiral(const nlohmann::json& record, std::vector<std::shared_ptr<plat::DisplayObject>> icons,
                     std::function<void()> faded);
    void clearAction();
    std::shared_ptr<plat::TextField> bannerText(const std::string& text, std::uint32_t color, double y);
    std::shared_ptr<utils::UIConverter> openDetailView() const;
    static const nlohmann::json* recordOf(const nlohmann::json& guardian);
};

} // namespace vk::mobile::view
