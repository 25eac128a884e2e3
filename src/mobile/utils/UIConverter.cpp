/*
 * Rebuilds a screen's layout from a movie symbol as a tree of sprites, images, buttons and text
 * fields that draw from one texture atlas. The constructor asks for the asset group named after
 * the symbol, and build runs when it arrives. build takes the atlas from the group or bakes it
 * from the movie, takes the layout records from storage or measures them, and places one child for
 * each usable record. finish then announces COMPLETE through a delayed call, whether or not the
 * build worked. Look children up from that event on; before it they may not exist.
 */
#include "mobile/utils/UIConverter.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "data/Config.h"
#include "mobile/controller/StorageManager.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/UiLayoutRecord.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/TextAlign.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/movie/MovieContainer.h"
#include "utils/DynamicAtlas.h"
#include "utils/GF.h"
#include "utils/Logger.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace vk::mobile::utils {

using data::Config;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "UIConverter";
// Label of the buttons a symbol gives: bold white, size 20, in the game font.
constexpr double BUTTON_FONT_SIZE = 20;
constexpr std::uint32_t BUTTON_FONT_COLOR = 0xFFFFFF;

bool isMobile()
{
    // Any game type other than the web one counts as mobile and uses stored files.
    return Config::GAME_TYPE != Config::GAME_WEB;
}

// The texture of a record's first frame: name + "_00000".
std::string firstFrame(const std::string& name)
{
    return name + "_00000";
}

// A button needs a picture to be touched by; a missing one becomes clear pixels of the child's
// size, so that the screen's handler still works and the gap shows on screen.
std::shared_ptr<plat::Texture> clearTexture(int width, int height)
{
    // A record may have no size, and a texture needs at least one pixel each way. The buffer holds
    // four zero bytes a pixel: 10 x 5 gives 200.
    width = std::max(1, width);
    height = std::max(1, height);
    return plat::Texture::fromPixels(
        width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0));
}

// Removes the stored pair of an atlas that could not be loaded, so that the new bake is written
// in its place: the file writer leaves a file that exists alone, and an unreadable one would
// otherwise be met again at every start.
void removeStoredPair(const std::string& atlas)
{
    if (!isMobile() || Config::APP_STORAGE.empty()) {
        return;
    }
    for (const char* extension : {".png", ".xml"}) {
        const std::string name = atlas + extension;
        // The name comes from the caller's symbol and ends in a file removal, so only names the
        // storage manager allows go further.
        if (!mobile::controller::StorageManager::isAllowedFileName(name)) {
            return;
        }
        const std::filesystem::path file = std::filesystem::path(Config::APP_STORAGE) / name;
        // The error code overloads do not throw, so a file that cannot be removed is logged and
        // the bake goes on.
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            Logger::info(SOURCE, "build :: stored file unreadable, replaced >> %s", file.string());
            std::filesystem::remove(file, ec);
            if (ec) {
                Logger::error(SOURCE, "build :: stored file not removed >> %s :: %s", file.string(),
                              ec.message());
            }
        }
    }
}

// The stored pair to load: none at all on the first start of a version, so that a fresh install
// reports no missing files; both when either is there, so that a lone or damaged one is met and
// replaced.
std::vector<std::string> storedFiles(const std::string& uiName)
{
    std::vector<std::string> files = UIConverter::bakedFiles(uiName);
    std::error_code ec;
    const bool any = std::any_of(files.begin(), files.end(), [&ec](const std::string& file) {
        return std::filesystem::exists(file, ec);
    });
    return any ? files : std::vector<std::string>{};
}

} // namespace

const AssetManifest& UIConverter::assets()
{
    // The converter takes no name of its own from the packaged files: the symbols and children
    // are its callers', listed in their own lists.
    static const AssetManifest list{.owner = "UIConverter"};
    return list;
}

std::string UIConverter::atlasName(const std::string& uiName)
{
    std::string name = uiName;
    // Only the first dot is taken out: "ui.Shop" gives "uiShop", but "a.b.c" gives "ab.c". The
    // name is the key of the atlas in its group as well as the stem of its files, so both must be
    // made here.
    if (std::size_t dot = name.find('.'); dot != std::string::npos) {
        name.erase(dot, 1);
    }
    return name;
}

std::vector<std::string> UIConverter::bakedFiles(const std::string& uiName)
{
    // The folder and the name are joined without a separator, so APP_STORAGE has to bring its own
    // at the end.
    const std::string atlas = Config::APP_STORAGE + atlasName(uiName);
    return {atlas + ".png", atlas + ".xml"};
}

UIConverter::UIConverter(const std::string& uiName, Callback onComplete) : _uiName(uiName)
{
    setName(uiName);
    AssetManifest::note(AssetManifest::Kind::Symbol, uiName);
    if (onComplete) {
        addEventListener(plat::Event::COMPLETE, [done = std::move(onComplete)](plat::Event&) { done(); });
    }
    // An empty list is a normal case (the web, or nothing stored yet): the group then brings no
    // stored atlas and build falls back to baking.
    const std::vector<std::string> files = isMobile() ? storedFiles(uiName) : std::vector<std::string>{};
    try {
        vk::controller::AssetCore::i().getAssets(
            uiName, files,
            _owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
                [this](const std::shared_ptr<plat::AssetSet>& group) { build(group); })),
            _owner.token());
    } catch (const std::exception& e) {
        // No group to share: this converter bakes for itself.
        Logger::error(SOURCE, "UIConverter :: asset group not made >> %s :: %s", uiName, e.what());
        build(nullptr);
    }
}

UIConverter::~UIConverter() = default;

void UIConverter::dispose()
{
    // Goes first, so that a group still loading or a COMPLETE still waiting cannot call into a
    // sprite that is being taken down.
    _owner.reset();
    plat::Sprite::dispose();
}

void UIConverter::build(const std::shared_ptr<plat::AssetSet>& group)
{
    // The movie is created only when needed. With atlas and row both stored it is not touched;
    // with the atlas alone it is made just to be measured; without an atlas it is baked and
    // measured, and a stored row is ignored.
    try {
        std::shared_ptr<plat::TextureAtlas> atlas =
            group ? group->getTextureAtlas(atlasName(_uiName)) : nullptr;
        std::shared_ptr<plat::MovieContainer> symbol;
        std::optional<std::vector<UiLayoutRecord>> records;
        if (!atlas) {
            Logger::info(SOURCE, "build :: no atlas, creating it from the movie >> %s", _uiName);
            symbol = instantiate();
            atlas = bake(*symbol, group);
        } else {
            // A row counts only beside the atlas it was measured with.
            records = storedLayout();
        }
        if (!records) {
            // After a bake the same instance is measured, so the records describe the very
            // children that were drawn into the atlas.
            if (!symbol) {
                symbol = instantiate();
            }
            records = measureAndStore(*symbol);
            vk::utils::GF::removeAllChild(symbol);
        }
        placeRecords(*records, *atlas);
    } catch (const plat::ClassNotFoundError& e) {
        Logger::error(SOURCE, "build :: no symbol >> %s :: %s", _uiName, e.what());
    } catch (const std::exception& e) {
        Logger::error(SOURCE, "build :: %s :: %s", _uiName, e.what());
    }
    // Reached after a failure too, so that a screen waiting for COMPLETE is not left hanging; it
    // may then find few children or none.
    finish();
}

std::shared_ptr<plat::MovieContainer> UIConverter::instantiate() const
{
    std::shared_ptr<plat::MovieNode> node = vk::utils::GF::getClassInstance<plat::MovieNode>(_uiName);
    plat::MovieContainer* container = node->asContainer();
    if (!container) {
        throw std::runtime_error("UIConverter::build :: symbol has no children >> " + _uiName);
    }
    // The aliasing constructor: the result points at the container part but shares ownership of
    // the node. A separate shared_ptr made from the raw pointer would delete the object a second
    // time.
    return std::shared_ptr<plat::MovieContainer>(std::move(node), container);
}

std::shared_ptr<plat::TextureAtlas> UIConverter::bake(plat::MovieContainer& symbol,
                                                      const std::shared_ptr<plat::AssetSet>& group) const
{
    const std::string name = atlasName(_uiName);
    // Must come before the bake, which writes its files under the same name.
    removeStoredPair(name);
    vk::utils::DynamicAtlas baker;
    std::shared_ptr<plat::TextureAtlas> atlas = baker.fromClipContainer(symbol, 1, 0, true, true, name);
    // Without a group the atlas stays with this converter alone, and another one for the same
    // symbol gets no share of it.
    if (group) {
        // What is left of an unreadable pair goes, so that later converters find the new atlas.
        group->removeTexture(name);
        group->removeXml(name);
        group->addTextureAtlas(name, atlas);
    }
    return atlas;
}

// An empty result means "measure again", not failure: no storage, a query that failed, no row and
// an unreadable row all end there, and the build goes on.
std::optional<std::vector<UiLayoutRecord>> UIConverter::storedLayout() const
{
    vk::controller::IStorageManager* storage = vk::controller::GameManager::storageManager.get();
    if (!storage) {
        return std::nullopt;
    }
    std::optional<vk::controller::UILayoutRow> row;
    try {
        row = storage->queryUIData(_uiName);
    } catch (const vk::controller::StorageError& e) {
        Logger::error(SOURCE, "build :: layout not read >> %s :: %s", _uiName, e.what());
        return std::nullopt;
    }
    if (!row) {
        return std::nullopt;
    }
    std::optional<std::vector<UiLayoutRecord>> records = UiLayoutRecord::parse(row->layout);
    if (!records) {
        Logger::error(SOURCE, "build :: stored layout unreadable, measured again >> %s", _uiName);
    }
    return records;
}

std::vector<UiLayoutRecord> UIConverter::measureAndStore(plat::MovieContainer& symbol) const
{
    std::vector<UiLayoutRecord> records = UiLayoutRecord::measure(symbol);
    if (vk::controller::IStorageManager* storage = vk::controller::GameManager::storageManager.get()) {
        try {
            // The version is stored beside the records. The return value does not depend on the
            // save, so this start works from the records in memory even when nothing could be
            // written.
            storage->saveUIData(_uiName, Config::UI_VERSION, UiLayoutRecord::toText(records));
        } catch (const vk::controller::StorageError& e) {
            // Only a lost copy: the next start measures again.
            Logger::error(SOURCE, "build :: layout not stored >> %s :: %s", _uiName, e.what());
        }
    }
    return records;
}

void UIConverter::placeRecords(const std::vector<UiLayoutRecord>& records, const plat::TextureAtlas& atlas)
{
    // Children are added in record order, so a later record lies in front of an earlier one. A
    // record that is neither placeholder, drawn nor text is passed over and leaves no child.
    for (const UiLayoutRecord& record : records) {
        std::shared_ptr<plat::DisplayObject> object;
        if (record.isPlaceholder()) {
            object = std::make_shared<plat::Sprite>();
        } else if (record.isDrawn()) {
            // The record "shop" draws with the picture "shop_00000": further frames of a child are
            // not used here.
            std::shared_ptr<plat::Texture> texture = atlas.getTexture(firstFrame(record.name));
            if (!texture) {
                Logger::error(SOURCE, "build :: no picture in the atlas >> %s/%s", _uiName, record.name);
            }
            if (record.isButton()) {
                auto button = std::make_shared<elements::ButtonExtended>(
                    texture ? texture : clearTexture(record.width, record.height));
                button->setUseHandCursor(true);
                button->setFontBold(true);
                button->setFontSize(BUTTON_FONT_SIZE);
                button->setFontColor(BUTTON_FONT_COLOR);
                object = button;
            } else {
                object = std::make_shared<plat::Image>(texture);
            }
        } else if (record.isTextField()) {
            auto field = std::make_shared<elements::TextFieldExtended>(record.width, record.height,
                                                                       record.text, Config::FONT_NAME,
                                                                       record.size, record.color, false);
            field->setAutoScale(true);
            // An alignment name that is absent or not known leaves the field with the alignment it
            // was made with.
            if (std::optional<plat::HAlign> align = plat::hAlignFromName(record.hAlign.value_or(""))) {
                field->setHAlign(*align);
            }
            // A label laid over a button must not take the tap meant for the button.
            field->setTouchable(false);
            object = field;
        } else {
            continue;
        }
        // This name is what lookUp searches by later, so it has to be the record's own, without
        // the frame suffix.
        object->setName(record.name);
        object->setX(record.x);
        object->setY(record.y);
        addChild(object);
    }
    _built = true;
}

void UIConverter::finish()
{
    // Set here as well for a build that threw before its last record; from now on a missing child
    // is reported as truly missing rather than as asked for too early.
    _built = true;
    // The delay matters when the group was at hand and build ran inside the constructor: the
    // caller gets its pointer, and time to add listeners, before COMPLETE is sent.
    plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] {
        // A handler may destroy this converter. The token is taken before the event so that its
        // expiry can be seen afterwards without touching a member.
        std::weak_ptr<int> alive = aliveToken();
        dispatchEventWith(plat::Event::COMPLETE);
        if (alive.expired()) {
            return;
        }
        // COMPLETE is sent once, so its handlers and whatever they captured are released. _ready
        // turns true only after they have run.
        removeEventListeners(plat::Event::COMPLETE);
        _ready = true;
    })),
                                       COMPLETE_DELAY);
}

std::shared_ptr<plat::TextField> UIConverter::setChildText(const std::string& name, const std::string& text)
{
    // With no such text field the text is dropped and null is returned, so the result needs a
    // check before use.
    std::shared_ptr<plat::TextField> field = child<plat::TextField>(name);
    if (field) {
        field->setText(text);
    }
    return field;
}

std::shared_ptr<plat::DisplayObject> UIConverter::lookUp(const std::string& name) const
{
    // Noted before the search, so that a name is recorded even when no child answers to it.
    AssetManifest::note(AssetManifest::Kind::Symbol, _uiName);
    AssetManifest::noteChild(_uiName, name);
    return getChildByName(name);
}

void UIConverter::reportMissing(const std::string& name)
{
    // insert succeeds only for a new name, so a screen that asks every frame logs it once. A name
    // reported before the build is not reported again after it.
    if (_reported.insert(name).second) {
        Logger::error(
            _uiName, _built ? "child not found >> %s" : "child not found >> %s (the layout is not built yet)",
            name);
    }
}

} // namespace vk::mobile::utils
