// The screens that are built, each with how to make it and the list of what it takes from the
// packaged files, and the asset lists of the kit classes that are not screens (popups, icons,
// controls). The start-up registers every view named here by its class name; a view name of the
// game that is not here stops the start-up. Tests walk the same catalog: every view can be made,
// and every name each list holds is in the packaged files.
//
// To add a screen: give it a static assets() list built from the constants it uses, and add a
// row to views() (or, for a class that is no view, to kitManifests()). A view that the game
// creates through a contract rather than as a display object names its registration too.
#pragma once

#include "mobile/utils/AssetManifest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class DisplayObject;
}

namespace vk::mobile::view {

class ViewCatalog
{
public:
    ViewCatalog() = delete;

    struct View
    {
        // The view name; the class is registered as GameStage::VIEW_PACKAGE + name.
        std::string name;
        std::function<std::shared_ptr<plat::DisplayObject>()> make;
        const utils::AssetManifest& (*assets)();
        // How the start-up registers a class that the game makes through a contract (a unit
        // makes its character view as an ICharacterView); null: as a display object, by make.
        void (*registerAs)(const std::string& qualifiedName) = nullptr;
    };

    // The views built so far, in no particular order.
    static const std::vector<View>& views();
    // The view of that name, or null when there is none.
    static const View* find(const std::string& name);
    // The lists of the kit classes that are not views.
    static std::vector<const utils::AssetManifest*> kitManifests();
    // Every list: the views' and the kit's.
    static std::vector<const utils::AssetManifest*> allManifests();
};

} // namespace vk::mobile::view
