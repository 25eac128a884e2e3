// A root stage for tests that records the scenes asked for, the loading texts shown and the
// touch gate, and draws nothing.
#pragma once

#include "view/IGameStage.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct RecordingStage : vk::view::IGameStage
{
    std::vector<std::string> scenes;
    std::vector<std::string> loading;
    bool inputEnabled = true;

    void addToLayer(std::string_view, std::shared_ptr<plat::DisplayObject>) override {}
    vk::view::ISceneCore* curScene() const override { return nullptr; }
    void addScene(const std::string& name) override { scenes.push_back(name); }
    bool hasView(const std::string&) const override { return false; }
    std::shared_ptr<vk::view::IPanelCore> addPanel(const std::string&) override { return nullptr; }
    void clearPanels() override {}
    void showLoading(const std::string& msg) override { loading.push_back(msg); }
    void closeLoading(bool) override {}
    void enableInput() override { inputEnabled = true; }
    void disableInput() override { inputEnabled = false; }
    void hideScene() override {}
    void unhideScene() override {}
    void debug(const std::string&) override {}
    void clearDebug() override {}
};

} // namespace testing_support
