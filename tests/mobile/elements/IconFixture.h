// What the icon widget tests share: the real common icon atlas as the common set, a game hub with
// the records a test puts in, and a package of icon sheets served by a loader that a test can
// hold back, so that a sheet or picture arrives exactly when the test says.
#pragma once

#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/Popup.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/UrlLoader.h"
#include "platform/io/ImageCodec.h"
#include "support/AssetRowStorage.h"
#include "support/HeadlessStage.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace icon_test {

using nlohmann::json;

// The package loader of the support code, which a test can also hold back: while held, the
// answers wait until the test releases them.
struct HeldLoader : testing_support::PackageLoader
{
    bool hold = false;
    std::vector<std::pair<std::string, Callback>> held;

    void load(const std::string& url, Callback done) override
    {
        if (!hold) {
            PackageLoader::load(url, std::move(done));
            return;
        }
        urls.push_back(url);
        held.emplace_back(url, std::move(done));
    }
    // Answers what was held back, at once.
    void release()
    {
        auto answers = std::move(held);
        held.clear();
        for (auto& [url, done] : answers) {
            plat::UrlLoadResult result;
            if (auto it = files.find(url); it != files.end()) {
                result.ok = true;
                result.bytes = it->second;
            } else {
                result.error = "not here";
            }
            done(std::move(result));
        }
    }
    bool asked(const std::string& url) const
    {
        return std::find(urls.begin(), urls.end(), url) != urls.end();
    }

    static std::vector<std::uint8_t> png(int width, int height)
    {
        plat::RgbaImage image{width, height,
                              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0xC0)};
        return plat::ImageCodec::encodePng(image);
    }
    // An icon sheet of 64 x 64 icons side by side, as the game packages it.
    void addSheet(const std::string& sheet, const std::vector<std::string>& icons)
    {
        const std::string base = "/pkg/assets/textures/icons/" + sheet;
        addPicture(base + ".atf", 64 * static_cast<int>(icons.size()), 64);
        std::string xml = "<TextureAtlas imagePath=\"" + sheet + ".atf\">";
        for (std::size_t i = 0; i < icons.size(); ++i) {
            xml += "<SubTexture name=\"" + icons[i] + "\" x=\"" + std::to_string(64 * i) +
                   "\" y=\"0\" width=\"64\" height=\"64\"/>";
        }
        xml += "</TextureAtlas>";
        add(base + ".xml", xml);
    }
};

class IconFixture : public ::testing::Test
{
protected:
    testing_support::TestClock clock;
    testing_support::LogCapture log;
    testing_support::HeadlessStage headless;
    std::shared_ptr<plat::Sprite> root = std::make_shared<plat::Sprite>();
    std::shared_ptr<HeldLoader> package = std::make_shared<HeldLoader>();
    vk::controller::GameManager* hub = nullptr;

    static std::shared_ptr<plat::AssetSet>& commonSet()
    {
        static std::shared_ptr<plat::AssetSet> set;
        return set;
    }

    static void SetUpTestSuite()
    {
        testing_support::TestClock loading;
        commonSet() = std::make_shared<plat::AssetSet>();
        const std::string folder = std::string(TESSAROC_SOURCE_DIR) + "/assets/textures/common/";
        commonSet()->enqueue(folder + "icongroup.png");
        commonSet()->enqueue(folder + "icongroup.xml");
        bool done = false;
        commonSet()->loadQueue([&](double ratio) { done = ratio >= 1.0; });
        ASSERT_TRUE(loading.until([&] { return done; }, 20));
        ASSERT_TRUE(commonSet()->getTexture("iconborder"));
    }
    static void TearDownTestSuite() { commonSet().reset(); }

    void SetUp() override
    {
        headless.setRoot(root);
        vk::mobile::utils::CommonAssets::set(commonSet());
        vk::controller::GameManager::destroyInstance();
        hub = &vk::controller::GameManager::createInstance();
        vk::data::Config::STATIC_SERVER = "/pkg/";
        vk::data::Config::SOCIAL_GRAPH = "https://graph.test/";
        vk::controller::AssetCore::i().setUrlLoader(package);
    }
    void TearDown() override
    {
        root->removeChildren(0, -1, true);
        vk::controller::AssetCore::destroyInstance();
        vk::controller::GameManager::destroyInstance();
        vk::controller::EventManager::destroyInstance();
        vk::controller::Popup::destroyInstance();
        vk::mobile::utils::BlinkAndSpin::destroyInstance();
        vk::mobile::utils::CommonAssets::set(nullptr);
        vk::data::AssetData::resetAttributeData();
        vk::data::Config::SOCIAL_GRAPH.clear();
    }

    void put(int id, json record)
    {
        record["id"] = id;
        hub->putAssetRecord(vk::controller::GameManager::getAssetType(id), id, std::move(record));
    }
    void putSkills(json skills) { hub->setSkillData(std::move(skills)); }

    // The texture an image child shows, by the name it has in the common set; "" for none.
    static std::string textureName(const plat::DisplayObject* object)
    {
        const auto* image = dynamic_cast<const plat::Image*>(object);
        if (!image || !image->texture()) {
            return "";
        }
        for (const std::string& name : commonSet()->getTextureNames()) {
            const auto texture = commonSet()->getTexture(name);
            if (texture->region().x == image->texture()->region().x &&
                texture->region().y == image->texture()->region().y &&
                texture->data() == image->texture()->data()) {
                return name;
            }
        }
        return "(not of the common set)";
    }
    static std::vector<std::string> childNames(const plat::Sprite& widget)
    {
        std::vector<std::string> names;
        for (const auto& child : widget.children()) {
            names.push_back(child->name());
        }
        return names;
    }
};

} // namespace icon_test
