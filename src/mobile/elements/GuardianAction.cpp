/*
 * Loads one action's pictures from a guardian folder and shows them as a still or as frames. The
 * constructor settles the folder and calls load(); the answer reaches loaded(), which shows the
 * picture or, when it is missing, points _path at the fallback folder and loads once more.
 * _onFallback ends that chain after the one retry. Requests are tied to _loads, which dispose()
 * resets before the base is torn down.
 */
#include "mobile/elements/GuardianAction.h"

#include "controller/AssetCore.h"
#include "data/Config.h"
#include "platform/display/AssetSet.h"
#include "platform/display/TextureAtlas.h"
#include "utils/Logger.h"

#include <algorithm>
#include <cctype>

namespace vk::mobile::elements {

using controller::AssetCore;
using data::Config;
using vk::utils::Logger;

namespace {
constexpr const char* SOURCE = "GuardianAction";
}

bool GuardianAction::isFolderName(std::string_view folder)
{
    // The parameter is unsigned char because std::isalnum is undefined for the negative values a
    // plain char can hold. A separator fails the test, so "a/b" is refused.
    return !folder.empty() && std::all_of(folder.begin(), folder.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
}

std::vector<std::string> GuardianAction::filesOf(const std::string& path, const std::string& actionName)
{
    if (actionName == STATIC_BONE) {
        return {path + ".png"};
    }
    return {path + ".png", path + ".xml"};
}

GuardianAction::GuardianAction(const std::string& actionName, const std::string& folder) : ActionBase(actionName)
{
    _folder = folder;
    if (!isFolderName(folder)) {
        Logger::error(SOURCE, "GuardianAction :: folder refused, drawn from %s >> %s", FALLBACK_FOLDER, folder);
        _folder = FALLBACK_FOLDER;
    }
    _path = ROOT + _folder + "/" + actionName;
    // With "g0" as the first choice, a missing picture ends in empty frames without a second
    // request.
    _onFallback = _folder == FALLBACK_FOLDER;
    load(Config::OS == Config::OS_IOS);
}

void GuardianAction::load(bool packaged)
{
    auto done = _loads.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
        [this](const std::shared_ptr<plat::AssetSet>& group) { loaded(group); }));
    if (packaged) {
        AssetCore::i().getAssets(_path, filesOf(_path, actionName()), done, _loads.token());
    } else {
        AssetCore::i().loadAssets(_path, filesOf(_path, actionName()), done, _loads.token());
    }
}

void GuardianAction::loaded(const std::shared_ptr<plat::AssetSet>& group)
{
    if (actionName() == STATIC_BONE) {
        if (auto still = group ? group->getTexture(STATIC_BONE) : nullptr) {
            showStill(still);
            return;
        }
    } else if (auto atlas = group ? group->getTextureAtlas(actionName()) : nullptr) {
        showFrames(atlas->getTextures(actionName()));
        return;
    }
    // Has to precede the change of _path below, since it names the group just asked for.
    AssetCore::i().destroyAsset(_path);
    if (_onFallback) {
        // Even the fallback lacks it: show nothing rather than ask again.
        Logger::error(SOURCE, "loaded :: no picture in the fallback folder >> %s", _path);
        showFrames({});
        return;
    }
    Logger::error(SOURCE, "loaded :: not in its folder, taken from %s >> %s", FALLBACK_FOLDER, _path);
    _onFallback = true;
    _path = std::string(ROOT) + FALLBACK_FOLDER + "/" + actionName();
    // The retry goes through getAssets on every platform, while the first request does so only on
    // iOS.
    load(true);
}

std::string GuardianAction::toString() const
{
    return "[GuardianAction " + actionName() + "]";
}

void GuardianAction::dispose()
{
    if (disposed()) {
        return;
    }
    Logger::info(SOURCE, "dispose");
    _loads.reset();
    removeFromParent();
    ActionBase::dispose();
}

} // namespace vk::mobile::elements
