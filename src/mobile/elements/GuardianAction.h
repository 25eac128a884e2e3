// The action of a guardian, or of an enemy or NPC with a texture folder: a prebuilt atlas per
// action under "assets/textures/guardians/" + folder, the still picture "StaticBone" for previews,
// and the folder "g0" for whatever a folder lacks.
#pragma once

#include "mobile/elements/ActionBase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class AssetSet;
}

namespace vk::mobile::elements {

class GuardianAction : public ActionBase
{
public:
    static constexpr const char* ROOT = "assets/textures/guardians/";
    static constexpr const char* FALLBACK_FOLDER = "g0";

    // A folder from the static data becomes part of a path only when it is [A-Za-z0-9_]+;
    // anything else is logged and drawn from the fallback folder.
    GuardianAction(const std::string& actionName, const std::string& folder);

    // The atlas path: ROOT + folder + "/" + action name.
    std::string cacheName() const override { return _path; }
    const std::string& folder() const { return _folder; }
    std::string toString() const;
    void dispose() override;

    static bool isFolderName(std::string_view folder);
    // The files of an action in a folder: the picture and, but for the still, its atlas XML.
    static std::vector<std::string> filesOf(const std::string& path, const std::string& actionName);

private:
    std::string _folder;
    std::string _path;
    bool _onFallback = false;
    plat::Owner _loads;

    void load(bool packaged);
    void loaded(const std::shared_ptr<plat::AssetSet>& group);
};

} // namespace vk::mobile::elements
