// Static configuration: values read from the application descriptor at start, build switches,
// constants, and the deployment settings (server roots, store pages, support addresses).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {
struct ApplicationDescriptor;
}

namespace vk::data {

class Config
{
public:
    struct UIConstants
    {
        int SCROLL_CONTAINER_GAP = 12;
        int ICON_WIDTH = 83;
        int ICON_HEIGHT = 83;
    };
    struct ColorConstants
    {
        std::uint32_t BLACK = 0x000000;
        std::uint32_t WHITE = 0xFFFFFF;
        std::uint32_t RED = 0xFF0000;
        std::uint32_t GREEN = 0x00FF00;
        std::uint32_t BLUE = 0x0000FF;
        std::uint32_t SKY_BLUE = 0x9DDBEA;
        std::uint32_t CP = 0x32AFE2;
        std::uint32_t GOLD = 0xF8D00C;
        std::uint32_t STAMINA = 0x45EE0D;
    };
    struct CharacterConstants
    {
        int HP_BASE = 10;
        int CP_BASE = 20;
        int POWER_BASE = 1;
        int AGILITY_BASE = 1;
    };

    // Set at start from the application descriptor.
    static inline std::string APP_ID;
    static inline std::string APP_NAME;
    static inline std::string VERSION;
    static inline std::string ASSET_VERSION;
    static inline std::string VERSION_SUFFIX;
    static constexpr int UI_VERSION = 2;

    // Deployment settings: roots end in "/".
    static inline std::string RESTFUL_GATEWAY;
    static inline std::string ASSET_SERVER;
    // The social network's graph host, where profile pictures are fetched.
    static inline std::string SOCIAL_GRAPH;
    static inline std::string EMAIL_CS;
    static inline std::string APP_STORE_URL;
    static inline std::string GOOGLE_PLAY_URL;
    static inline std::string SUPPORT_URL;
    static inline std::vector<std::string> POLICY_FILES;

    static constexpr const char* REGION_INTERNATIONAL = "region_international";
    static constexpr const char* REGION_CHINA = "region_china";
    static inline std::string REGION = REGION_INTERNATIONAL;
    static constexpr const char* LANG_EN = "en";
    static constexpr const char* LANG_CN = "cn";
    static inline std::string LANGUAGE = LANG_EN;
    static constexpr const char* FONT_NAME = "GameFont";

    static constexpr const char* GAME_MOBILE = "mobile";
    static constexpr const char* GAME_WEB = "web";
    static inline std::string GAME_TYPE;
    static constexpr const char* OS_IOS = "iOS";
    static constexpr const char* OS_ANDROID = "Android";
    static constexpr const char* WEB_FACEBOOK = "Facebook";
    static constexpr const char* WEB_DEV = "WEBDEV";
    static inline std::string OS;

    // Roots of the packaged files and of the baked-atlas cache folder (with a trailing "/").
    static inline std::string STATIC_SERVER;
    static inline std::string APP_DIR;
    static inline std::string APP_STORAGE;
    static inline std::string SOURCE_PACKAGE;
    static std::string SOURCE_PACKAGE_VIEW() { return SOURCE_PACKAGE + "view."; }

    static constexpr bool DEBUG_MODE = false;
    static constexpr bool DEBUG_AM = false;
    static constexpr bool DEBUG_LOADER = false;
    static constexpr bool DEBUG_DISPLAY = false;

    static constexpr int STAGE_WIDTH = 960;
    static constexpr int STAGE_HEIGHT = 640;
    static constexpr int BTN_WIDTH = 126;
    static constexpr int BTN_HEIGHT = 48;
    static constexpr int ANIMATION_FRAME_RATE = 12;
    static constexpr const char* SETTING_BGM = "SettingBGM";
    static constexpr const char* SETTING_SOUND = "SettingSound";
    static constexpr const char* DB_ACCOUNT = "ts.db";
    static constexpr const char* DB_ASSET = "ts_asset.db";

    // Creates the three constant groups.
    static void init();
    static const UIConstants& UI();
    static const ColorConstants& Color();
    static const CharacterConstants& Character();

    // Takes id, name and version from the application descriptor; ASSET_VERSION starts equal to
    // VERSION until the storage knows a newer asset version.
    static void applyDescriptor(const plat::ApplicationDescriptor& descriptor);

    // The cache folder URL: <cache>/<APP_ID>/<VERSION>/ when there is a cache directory, else
    // <storage>/<VERSION>/.
    static std::string cacheFolder(const std::optional<std::filesystem::path>& cacheDir,
                                   const std::filesystem::path& storageDir);

    // True for an https URL, or an http URL whose host is a loopback address (the local server).
    static bool isAllowedServerRoot(const std::string& url);
};

} // namespace vk::data
