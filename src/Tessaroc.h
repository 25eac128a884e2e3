// The application entry: turns the descriptor and the deployment settings into Config, sets up
// the log, fits the 960 x 640 stage into the screen, starts the display tree with the root stage,
// and then creates the hub, the platform-bound services and the start-up hooks before handing
// over to the start-up loading.
#pragma once

#include "data/DeploymentSettings.h"
#include "utils/RectangleUtil.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class Stage;
}

namespace vk::controller {
class GameManager;
}

namespace vk::mobile::view {
class GameStage;
}

namespace vk {

class Tessaroc
{
public:
    // What the entry learns about the device it runs on.
    struct Device
    {
        // The maker string; a device whose string contains "iOS" is an iOS device.
        std::string manufacturer = "Linux";
        double screenWidth = 960;
        double screenHeight = 640;
        // The packaged files (the folder holding "assets/"), the storage folder and the cache
        // folder, when the device has one.
        std::filesystem::path applicationDirectory;
        std::filesystem::path storageDirectory;
        std::optional<std::filesystem::path> cacheDirectory;
    };

    // Start-up steps of services that are built elsewhere, in the order they run. Each is skipped
    // while unset.
    struct Services
    {
        // Right after the hub is created: later managers wire the hub's hooks here.
        std::function<void(controller::GameManager&)> hubCreated;
        // The social network, the storage and the analytics tracker, in that order.
        std::function<void()> createSocialNetwork;
        std::function<void()> createStorage;
        std::function<void()> createTracker;
        // The start-up loader's init with the root stage. Unset, the entry itself sets the
        // source package, hands the root stage to the hub and installs the popup view.
        std::function<void(mobile::view::GameStage&)> initStartupLoader;
        // The reachability probe, started.
        std::function<void()> startReachability;
    };

    // Steps 1 and 2 of the start: Config from the descriptor (read from the application
    // directory; throws std::runtime_error when it cannot be read) and the settings, then the log.
    Tessaroc(Device device, data::DeploymentSettings settings, Services services = {});
    virtual ~Tessaroc();
    Tessaroc(const Tessaroc&) = delete;
    Tessaroc& operator=(const Tessaroc&) = delete;

    // The entry is on the runtime's stage: the device checks, the viewport, the root stage, and
    // once the root exists the rest of the start, up to the start-up loading.
    void start();

    // The display tree's stage (960 x 640) and its root, once started.
    plat::Stage& stage() { return *_stage; }
    mobile::view::GameStage* gameStage() const { return _root.get(); }
    // The stage's place on the screen in pixels.
    const utils::RectangleUtil::Rectangle& viewport() const { return _viewport; }
    bool isIOS() const { return _ios; }

    // The "showAll" fit of the 960 x 640 stage into a screen; iOS floors the size to whole pixels.
    static utils::RectangleUtil::Rectangle fitViewport(double screenWidth, double screenHeight,
                                                       bool floorSize);

protected:
    // Creates the platform-bound services, after a debug line naming the platform.
    virtual void initGameManager();

private:
    Device _device;
    Services _services;
    std::shared_ptr<plat::Stage> _stage; // shared: touches on its empty area target it
    std::shared_ptr<mobile::view::GameStage> _root;
    utils::RectangleUtil::Rectangle _viewport;
    bool _ios = false;
    bool _started = false;
    bool _hubCreated = false;
    bool _installedPopupView = false;
    // Why the start stopped before the loading (the storage could not be opened), if it did.
    std::optional<std::string> _startupError;
    std::uint64_t _activateListener = 0;
    std::uint64_t _deactivateListener = 0;

    void addedToStage();
    void rootCreated();
    void exitApp();
};

} // namespace vk
