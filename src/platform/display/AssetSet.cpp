/*
 * Loads a queue of URLs and files each result by kind under a short name. enqueue collects items,
 * loadQueue requests them together, and store sorts each answer into textures, sounds, raw bytes
 * or a waiting list of XML documents. Once the last answer is in, pairXmls joins atlas and font
 * descriptions with their textures, and progress 1 is reported. The loading callbacks test a token
 * from _owner before they touch the set, and purge resets that owner.
 */
#include "platform/display/AssetSet.h"

#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/display/FileUrlLoader.h"
#include "platform/display/HttpUrlLoader.h"
#include "platform/io/ImageCodec.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>

namespace plat {

namespace {

// One slot shared by all sets. As a static inside a function it is built on first use, so it does
// not depend on the order in which other globals start.
std::shared_ptr<UrlLoader>& sharedLoader()
{
    static std::shared_ptr<UrlLoader> loader;
    return loader;
}

std::string lower(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for negative values, which bytes above
    // 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "art/Hero.PNG?v=3" gives "png". In "pack.v2/readme" the last dot stands before the last slash
// and so belongs to a folder, which gives "".
std::string extensionOf(const std::string& url)
{
    std::string path = url.substr(0, url.find('?'));
    std::size_t slash = path.find_last_of("/\\");
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    return lower(path.substr(dot + 1));
}

} // namespace

// Zero, negative and NaN factors all fail the comparison and become 1.
AssetSet::AssetSet(double scaleFactor) : _scaleFactor(scaleFactor > 0.0 ? scaleFactor : 1.0) {}

AssetSet::~AssetSet() = default;

// Passing null drops the current loader, and the next defaultUrlLoader call builds the standard
// one again.
void AssetSet::setDefaultUrlLoader(std::shared_ptr<UrlLoader> loader)
{
    sharedLoader() = std::move(loader);
}

// Built on first demand, so a program that sets its own loader beforehand never creates this pair.
std::shared_ptr<UrlLoader> AssetSet::defaultUrlLoader()
{
    if (!sharedLoader()) {
        auto files = std::make_shared<FileUrlLoader>();
        files->setHttpLoader(std::make_shared<HttpUrlLoader>());
        sharedLoader() = std::move(files);
    }
    return sharedLoader();
}

// "img/My%20Hero.png?v=2" loses its escape, query, folder and extension in turn and becomes "My
// Hero". No escape other than %20 is decoded. Two URLs that differ only in folder or extension get
// the same name, so give enqueue an explicit name for one of them.
std::string AssetSet::getName(const std::string& url)
{
    std::string text = url;
    for (std::size_t pos = text.find("%20"); pos != std::string::npos; pos = text.find("%20", pos + 1)) {
        text.replace(pos, 3, " ");
    }
    text = text.substr(0, text.find('?'));
    std::size_t slash = text.find_last_of("/\\");
    if (slash != std::string::npos) {
        text = text.substr(slash + 1);
    }
    // Only a last extension of 1 to 4 word characters goes: "a.tar.gz" gives "a.tar", while
    // "data.config" and ".png" stay whole. Static, so the pattern is compiled once.
    static const std::regex extension(R"(^(.+)\.\w{1,4}$)");
    std::smatch match;
    if (std::regex_match(text, match, extension)) {
        return match[1].str();
    }
    return text;
}

void AssetSet::log(const std::string& message) const
{
    if (_verbose) {
        // The message is an argument and not the format, so a "%20" in a URL is not read as a
        // format code.
        Log::info("AssetSet", "%s", message);
    }
}

// The log line appears only in verbose mode; _failed is the lasting record. It receives URLs while
// loading, but asset names from pairXmls.
void AssetSet::fail(const std::string& url, const std::string& why)
{
    _failed.push_back(url);
    log("failed >> " + url + " :: " + why);
}

// An item added while a load is running waits for the next loadQueue, since the running one has
// already taken its list.
void AssetSet::enqueue(const std::string& url, const std::string& name)
{
    _queue.push_back({url, name.empty() ? getName(url) : name});
    log("enqueue >> " + url);
}

// Starts all requests without waiting between them; answers may come in any order. The item list,
// the counter and the waiting XML documents are shared pointers because the callbacks outlive this
// call.
void AssetSet::loadQueue(Progress onProgress)
{
    if (_loading) {
        throw std::logic_error("AssetSet::loadQueue :: the queue is already loading");
    }
    _loading = true;
    // The failure list covers one run only, so read it before starting the next.
    _failed.clear();
    auto items = std::make_shared<std::vector<Pending>>(std::move(_queue));
    // A moved-from vector has unspecified contents; clearing it makes sure that the next queue
    // starts empty.
    _queue.clear();
    auto xmls = std::make_shared<std::vector<std::pair<std::string, std::shared_ptr<pugi::xml_document>>>>();
    auto done = std::make_shared<std::size_t>(0);
    OwnerToken token = _owner.token();

    auto finish = [this, token, onProgress, xmls]() {
        if (!token.alive()) {
            return;
        }
        pairXmls(*xmls);
        // Cleared before the final report, so the callback that receives 1 may call loadQueue
        // again without the exception above.
        _loading = false;
        log("queue loaded");
        if (onProgress) {
            onProgress(1.0);
        }
    };

    // With no items no answer would ever arrive to call finish, so the frame clock is given that
    // job.
    if (items->empty()) {
        FrameClock::main().delayCall(finish, 0.0);
        return;
    }
    // A loader set on this set wins over the shared default.
    std::shared_ptr<UrlLoader> loader = _loader ? _loader : defaultUrlLoader();
    for (std::size_t i = 0; i < items->size(); ++i) {
        const Pending& item = (*items)[i];
        log("loading >> " + item.url);
        loader->load(item.url, [this, token, items, i, done, xmls, onProgress, finish](UrlLoadResult result) {
            if (!token.alive()) {
                return;
            }
            const Pending& loaded = (*items)[i];
            if (result.ok) {
                store(loaded, std::move(result.bytes), *xmls);
            } else {
                // A failed item is recorded and still counted below, so one missing file does not
                // keep the queue from finishing.
                fail(loaded.url, result.error);
            }
            // The total is fixed before the first request, so counting also works for a loader
            // that answers inside load. With 4 items the reports are 0.2375, 0.475, 0.7125 and
            // then 1 from finish.
            ++*done;
            if (*done < items->size()) {
                if (onProgress) {
                    // Short of 1: the last step (pairing atlases and fonts) reports 1.
                    onProgress(0.95 * static_cast<double>(*done) / static_cast<double>(items->size()));
                }
            } else {
                finish();
            }
        });
    }
}

// The tests run in order: picture, sound, XML, and raw bytes for the rest. Each branch returns, so
// an item ends up in one place only.
void AssetSet::store(const Pending& item, std::vector<std::uint8_t> bytes,
                     std::vector<std::pair<std::string, std::shared_ptr<pugi::xml_document>>>& xmls)
{
    std::string ext = extensionOf(item.url);
    // The content is checked as well as the extension, so a PNG or JPEG behind a URL without one
    // is still recognised. An "atf" file is known by its extension alone.
    bool image = ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "atf" || ImageCodec::isPng(bytes) ||
                 ImageCodec::isJpeg(bytes);
    if (image && _pictureMode == PictureMode::Decode) {
        try {
            addTexture(item.name, Texture::fromBytes(bytes, _scaleFactor));
        } catch (const std::exception& e) {
            fail(item.url, e.what());
        }
        // Also leaves after a failed decode, so a broken picture is not kept as raw bytes.
        return;
    }
    // In a mode other than Decode the picture stays encoded and is found through getByteArray, not
    // getTexture.
    if (image) {
        addByteArray(item.name, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
        return;
    }
    // Sounds are kept in their encoded form, together with their URL.
    if (ext == "mp3" || ext == "wav" || ext == "ogg") {
        addSound(item.name, std::make_shared<SoundFile>(SoundFile{item.url, std::move(bytes)}));
        return;
    }
    // Only the very first byte is looked at: XML under another extension that starts with a space
    // or a byte order mark is kept as raw bytes.
    bool looksXml = ext == "xml" || ext == "fnt" || (!bytes.empty() && bytes.front() == '<');
    if (looksXml) {
        auto doc = std::make_shared<pugi::xml_document>();
        // load_buffer parses a copy of its own, so the document does not depend on bytes after
        // this method returns.
        pugi::xml_parse_result parsed = doc->load_buffer(bytes.data(), bytes.size());
        if (!parsed) {
            fail(item.url, std::string("malformed XML >> ") + parsed.description() + " at offset " +
                               std::to_string(parsed.offset));
            return;
        }
        // Held back from _xmls because the texture it describes may still be loading.
        xmls.emplace_back(item.name, std::move(doc));
        return;
    }
    addByteArray(item.name, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

// Runs after all items have arrived. An atlas or font whose texture is missing is kept as plain
// XML, so nothing is lost and the caller can still pair it by hand. Only standalone textures are
// searched, not regions inside an atlas.
void AssetSet::pairXmls(std::vector<std::pair<std::string, std::shared_ptr<pugi::xml_document>>>& xmls)
{
    for (auto& [name, doc] : xmls) {
        pugi::xml_node root = doc->document_element();
        std::string rootName = root.name();
        try {
            if (rootName == "TextureAtlas") {
                // The atlas is filed under its picture's name, not the XML's: "menu.xml" with
                // imagePath "ui.png" is found as "ui".
                std::string textureName = getName(root.attribute("imagePath").as_string());
                auto it = _textures.find(textureName);
                if (it == _textures.end()) {
                    log("no texture for atlas >> " + textureName);
                    addXml(name, doc);
                    continue;
                }
                // Created before the erase below, so if it throws the texture stays available.
                // After the erase, a second atlas naming the same picture finds none and stays
                // XML.
                addTextureAtlas(textureName, std::make_shared<TextureAtlas>(it->second, root));
                _textures.erase(textureName); // the atlas owns it now
                continue;
            }
            if (rootName == "font") {
                // Only page 0 is used. When a node or attribute is missing, pugixml passes empty
                // values along the chain, so the page is "" and normally matches no texture.
                std::string page = root.child("pages")
                                       .find_child_by_attribute("page", "id", "0")
                                       .attribute("file")
                                       .as_string();
                std::string textureName = getName(page);
                auto it = _textures.find(textureName);
                if (it == _textures.end()) {
                    log("no page texture for font >> " + textureName);
                    addXml(name, doc);
                    continue;
                }
                auto font = std::make_shared<BitmapFont>(it->second, root);
                // A font that carries no name of its own takes the name of its XML item.
                std::string fontName = font->name().empty() ? name : font->name();
                _fonts[fontName] = font;
                // Registered under the same name as in _fonts; purge relies on this to find the
                // entry again.
                BitmapFont::registerFont(fontName, font);
                _textures.erase(textureName);
                continue;
            }
        } catch (const std::exception& e) {
            // One bad description is recorded and the loop goes on with the others.
            fail(name, e.what());
            continue;
        }
        addXml(name, doc);
    }
    xmls.clear();
}

// Null is ignored. An existing texture of that name is replaced but not disposed, so other holders
// can go on using it.
void AssetSet::addTexture(const std::string& name, std::shared_ptr<Texture> texture)
{
    if (texture) {
        _textures[name] = std::move(texture);
    }
}

// A standalone texture wins over an atlas region of the same name; among atlases the first one
// that has it does.
std::shared_ptr<Texture> AssetSet::getTexture(const std::string& name) const
{
    auto it = _textures.find(name);
    if (it != _textures.end()) {
        return it->second;
    }
    for (const auto& [atlasName, atlas] : _atlases) {
        if (auto texture = atlas->getTexture(name)) {
            return texture;
        }
    }
    return nullptr;
}

std::vector<std::string> AssetSet::getTextureNames(const std::string& prefix) const
{
    std::vector<std::string> names;
    // The map is sorted, so names sharing a prefix are neighbours. For "run_" the walk may start
    // at "run_01" and ends at the first name without the prefix, such as "walk_01".
    for (auto it = _textures.lower_bound(prefix); it != _textures.end() && it->first.starts_with(prefix);
         ++it) {
        names.push_back(it->first);
    }
    for (const auto& [atlasName, atlas] : _atlases) {
        for (std::string& name : atlas->getNames(prefix)) {
            names.push_back(std::move(name));
        }
    }
    // Sorting merges the sources into one order and puts duplicates side by side, as unique needs.
    // The order is by text: "run_10" comes before "run_2", so animation frames need padded
    // numbers.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Follows the order of getTextureNames, so frame n of an animation stands at its sorted place.
std::vector<std::shared_ptr<Texture>> AssetSet::getTextures(const std::string& prefix) const
{
    std::vector<std::shared_ptr<Texture>> out;
    for (const std::string& name : getTextureNames(prefix)) {
        out.push_back(getTexture(name));
    }
    return out;
}

// Without dispose only this set's reference goes, and other holders keep a usable texture. Regions
// inside an atlas are not reached from here.
void AssetSet::removeTexture(const std::string& name, bool dispose)
{
    auto it = _textures.find(name);
    if (it != _textures.end()) {
        if (dispose) {
            it->second->dispose();
        }
        _textures.erase(it);
    }
}

void AssetSet::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas)
{
    if (atlas) {
        _atlases[name] = std::move(atlas);
    }
}

// A missing name gives null, not an exception; the sound, XML, byte and font getters do the same.
std::shared_ptr<TextureAtlas> AssetSet::getTextureAtlas(const std::string& name) const
{
    auto it = _atlases.find(name);
    return it == _atlases.end() ? nullptr : it->second;
}

// With dispose, the atlas is disposed even if others still hold it.
void AssetSet::removeTextureAtlas(const std::string& name, bool dispose)
{
    auto it = _atlases.find(name);
    if (it != _atlases.end()) {
        if (dispose) {
            it->second->dispose();
        }
        _atlases.erase(it);
    }
}

void AssetSet::addSound(const std::string& name, std::shared_ptr<const SoundFile> sound)
{
    if (sound) {
        _sounds[name] = std::move(sound);
    }
}

std::shared_ptr<const SoundFile> AssetSet::getSound(const std::string& name) const
{
    auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : it->second;
}

std::vector<std::string> AssetSet::getSoundNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, sound] : _sounds) {
        names.push_back(name);
    }
    return names;
}

void AssetSet::removeSound(const std::string& name)
{
    _sounds.erase(name);
}

void AssetSet::addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml)
{
    if (xml) {
        _xmls[name] = std::move(xml);
    }
}

// Hands out the stored document itself, so an edit by one holder is seen by the others.
std::shared_ptr<pugi::xml_document> AssetSet::getXml(const std::string& name) const
{
    auto it = _xmls.find(name);
    return it == _xmls.end() ? nullptr : it->second;
}

void AssetSet::removeXml(const std::string& name)
{
    _xmls.erase(name);
}

void AssetSet::addByteArray(const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
{
    if (bytes) {
        _bytes[name] = std::move(bytes);
    }
}

std::shared_ptr<const std::vector<std::uint8_t>> AssetSet::getByteArray(const std::string& name) const
{
    auto it = _bytes.find(name);
    return it == _bytes.end() ? nullptr : it->second;
}

void AssetSet::removeByteArray(const std::string& name)
{
    _bytes.erase(name);
}

// Looks only at the fonts of this set, not at those registered globally with BitmapFont.
std::shared_ptr<BitmapFont> AssetSet::getBitmapFont(const std::string& name) const
{
    auto it = _fonts.find(name);
    return it == _fonts.end() ? nullptr : it->second;
}

// Disposes textures, atlases and fonts even when others still hold them, then empties the maps.
// The failure list stays until the next loadQueue.
void AssetSet::purge()
{
    // Comes first, as callbacks of a running load test a token from this owner. One that stops at
    // that test never reaches finish, so _loading has to be cleared here or later loads would be
    // refused.
    _owner.reset();
    _loading = false;
    _queue.clear();
    for (auto& [name, texture] : _textures) {
        texture->dispose();
    }
    for (auto& [name, atlas] : _atlases) {
        atlas->dispose();
    }
    for (auto& [name, font] : _fonts) {
        // Another set may have registered its own font under this name since; that registration is
        // left alone.
        if (BitmapFont::getFont(name) == font) {
            BitmapFont::unregisterFont(name);
        }
        font->dispose();
    }
    _textures.clear();
    _atlases.clear();
    _sounds.clear();
    _xmls.clear();
    _bytes.clear();
    _fonts.clear();
}

} // namespace plat
