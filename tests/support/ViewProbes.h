// Scenes and panels for the root stage's tests: each records what is done to it in one shared
// trace, so a test can check the order of show, close and the input switches.
#pragma once

#include "mobile/view/GameStage.h"
#include "mobile/view/SceneCore.h"
#include "platform/display/Quad.h"
#include "view/IPanelCore.h"

#include <string>
#include <vector>

namespace view_probes {

inline std::vector<std::string>& trace()
{
    static std::vector<std::string> lines;
    return lines;
}

class ProbeScene : public vk::mobile::view::SceneCore
{
public:
    ProbeScene() : _id(++count())
    {
        setName("scene" + std::to_string(_id));
        addChild(std::make_shared<plat::Quad>(960, 640, 0x203040));
        trace().push_back("new " + name());
    }
    static int& count()
    {
        static int n = 0;
        return n;
    }
    void show() override { trace().push_back("show " + name()); }
    void close() override
    {
        trace().push_back("close " + name());
        SceneCore::close();
    }
    void enableInput() override
    {
        trace().push_back("enableInput " + name());
        SceneCore::enableInput();
    }
    void disableInput() override
    {
        trace().push_back("disableInput " + name());
        SceneCore::disableInput();
    }

protected:
    void inputEvent(const plat::TouchEvent&) override { trace().push_back("input " + name()); }

private:
    int _id;
};

class ProbePanel : public plat::Sprite, public vk::view::IPanelCore
{
public:
    ProbePanel() : _id(++count())
    {
        setName("panel" + std::to_string(_id));
        trace().push_back("new " + name());
    }
    static int& count()
    {
        static int n = 0;
        return n;
    }
    void show() override { trace().push_back("show " + name()); }
    void close() override
    {
        trace().push_back("close " + name());
        removeFromParent(true);
    }

private:
    int _id;
};

// Registers the probes (and a plain sprite that is neither) and forgets them again.
struct ProbeRegistration
{
    ProbeRegistration()
    {
        trace().clear();
        ProbeScene::count() = 0;
        ProbePanel::count() = 0;
        vk::mobile::view::GameStage::registerView<ProbeScene>("ProbeScene");
        vk::mobile::view::GameStage::registerView<ProbePanel>("ProbePanel");
        vk::mobile::view::GameStage::registerView<plat::Sprite>("PlainSprite");
    }
    ~ProbeRegistration()
    {
        for (const char* name : {"ProbeScene", "ProbePanel", "PlainSprite"}) {
            plat::ClassRegistry::instance().remove(std::string(vk::mobile::view::GameStage::VIEW_PACKAGE) +
                                                   name);
        }
    }
};

} // namespace view_probes
