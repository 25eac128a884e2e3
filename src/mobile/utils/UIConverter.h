// Turns one editor-drawn UI symbol into display objects: every direct child becomes a
// placeholder ("pos..."), a button ("btn..."), an image or a game text field, all pictures drawn
// from one atlas. The first start of an application version bakes the atlas from the movie,
// stores it in the cache folder and the child list in the "ui_layout" table; later starts load
// the stored pair and the row and draw no vectors.
//
// A screen makes one, adds it to its tree at once, and binds the children it uses in the
// completion callback:
//
//     _layout = std::make_shared<UIConverter>("UIMain.StatusBar", [this] { onLayoutReady(); });
//     addChild(_layout);
//     ...
//     void StatusBar::onLayoutReady() { _btnHelp = _layout->child<ButtonExtended>("btnHelp"); ... }
#pragma once

#include "mobile/utils/AssetManifest.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class MovieContainer;
class TextField;
class TextureAtlas;
} // namespace plat

namespace vk::mobile::utils {

struct UiLayoutRecord;

class UIConverter : public plat::Sprite
{
public:
    using Callback = std::function<void()>;

    // Seconds from the built layout to "complete": the next frame.
    static constexpr double COMPLETE_DELAY = 0.001;

    // Names the container uiName and starts the build; onComplete runs once, with "complete",
    // one frame after the children exist. A symbol that cannot be built (no such symbol, a
    // picture too large to bake) is logged and completes with whatever was built, so that a
    // screen never waits for ever.
    explicit UIConverter(const std::string& uiName, Callback onComplete = nullptr);
    ~UIConverter() override;
    UIConverter(const UIConverter&) = delete;
    UIConverter& operator=(const UIConverter&) = delete;

    // The symbol's name; the container's name too.
    const std::string& uiName() const { return _uiName; }
    // The children exist: true inside the completion callback.
    bool isBuilt() const { return _built; }
    // "complete" has been delivered: false inside the completion callback, true on every later
    // frame. A list row keeps one converter and refreshes at once when it is ready.
    bool isReady() const { return _ready; }

    // The direct child of that name when it is a T; else null, logged once per name as
    // "<symbol> :: child not found >> <name>". Every lookup is noted for the asset lists.
    template <class T = plat::DisplayObject> std::shared_ptr<T> child(const std::string& name)
    {
        std::shared_ptr<T> found = std::dynamic_pointer_cast<T>(lookUp(name));
        if (!found) {
            reportMissing(name);
        }
        return found;
    }
    // Shows text in the child text field of that name (found as child() finds it) and gives the
    // field back, or null.
    std::shared_ptr<plat::TextField> setChildText(const std::string& name, const std::string& text);

    // The name of the symbol's atlas and of its stored pair: uiName without its first ".".
    static std::string atlasName(const std::string& uiName);
    // The stored pair of a symbol: the cache folder's atlasName + ".png" and + ".xml".
    static std::vector<std::string> bakedFiles(const std::string& uiName);

    static const AssetManifest& assets();

    // Disposes the children built so far; a build or "complete" still due never comes. The
    // atlas stays in its asset group.
    void dispose() override;

private:
    std::string _uiName;
    bool _built = false;
    bool _ready = false;
    std::set<std::string> _reported;
    plat::Owner _owner;

    void build(const std::shared_ptr<plat::AssetSet>& group);
    std::shared_ptr<plat::MovieContainer> instantiate() const;
    std::shared_ptr<plat::TextureAtlas> bake(plat::MovieContainer& symbol,
                                             const std::shared_ptr<plat::AssetSet>& group) const;
    std::optional<std::vector<UiLayoutRecord>> storedLayout() const;
    std::vector<UiLayoutRecord> measureAndStore(plat::MovieContainer& symbol) const;
    void placeRecords(const std::vector<UiLayoutRecord>& records, const plat::TextureAtlas& atlas);
    void finish();
    std::shared_ptr<plat::DisplayObject> lookUp(const std::string& name) const;
    void reportMissing(const std::string& name);
};

} // namespace vk::mobile::utils
