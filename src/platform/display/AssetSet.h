// A named store of textures, texture atlases, bitmap fonts, sounds, XML documents and raw bytes,
// with a load queue. Files are known by their base names ("assets/a/Dozov%20Uziz.mp3" is
// "Dozov Uziz"); an atlas XML is paired with the texture its imagePath names, and a font XML
// with its page texture, when the queue has loaded.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/SoundFile.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/UrlLoader.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace plat {

class AssetSet : public EventDispatcher
{
public:
    using Progress = std::function<void(double ratio)>;

    explicit AssetSet(double scaleFactor = 1.0);
    ~AssetSet() override;

    // Textures loaded from now on are made at this scale (2: their pixels show at half size).
    double scaleFactor() const { return _scaleFactor; }
    void setScaleFactor(double factor) { _scaleFactor = factor > 0.0 ? factor : 1.0; }
    // Log lines (platform log, info level) of every load step and failure while on.
    bool verbose() const { return _verbose; }
    void setVerbose(bool on) { _verbose = on; }

    // What becomes of picture files (PNG, JPEG, ".atf") loaded from now on: textures, or, for a
    // caller that decodes them itself under caps of its own, raw bytes kept under their names.
    enum class PictureMode
    {
        Decode,
        Raw
    };
    void setPictureMode(PictureMode mode) { _pictureMode = mode; }
    PictureMode pictureMode() const { return _pictureMode; }

    // The loader for this set; by default the shared one (setDefaultUrlLoader).
    void setUrlLoader(std::shared_ptr<UrlLoader> loader) { _loader = std::move(loader); }
    // The loader every set uses unless given its own; until set, local files through std files
    // and http(s) URLs through the platform HTTP client.
    static void setDefaultUrlLoader(std::shared_ptr<UrlLoader> loader);
    static std::shared_ptr<UrlLoader> defaultUrlLoader();

    // Queues a file; it is known afterwards under name, or getName(url) when name is empty.
    void enqueue(const std::string& url, const std::string& name = "");
    std::size_t numQueuedAssets() const { return _queue.size(); }
    bool isLoading() const { return _loading; }
    // Loads every queued file. onProgress gets ratios from 0 to 1, always ending with exactly
    // one 1 (for an empty queue too, and when files failed: those are left out and listed in
    // failedUrls). Never calls back inside this call. Throws std::logic_error while loading.
    void loadQueue(Progress onProgress);
    const std::vector<std::string>& failedUrls() const { return _failed; }

    // The base name of a path or URL: the part after the last "/" or "\", without a query and
    // without an extension of 1 to 4 letters, digits or underscores; "%20" becomes a blank.
    static std::string getName(const std::string& url);

    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
    // A plain texture of that name, else the first atlas region of that name; or null.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    // Every texture (plain and of atlases) whose name begins with prefix, in name order.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getTextureNames(const std::string& prefix = "") const;
    void removeTexture(const std::string& name, bool dispose = true);

    void addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);
    std::shared_ptr<TextureAtlas> getTextureAtlas(const std::string& name) const;
    void removeTextureAtlas(const std::string& name, bool dispose = true);

    void addSound(const std::string& name, std::shared_ptr<const SoundFile> sound);
    std::shared_ptr<const SoundFile> getSound(const std::string& name) const;
    std::vector<std::string> getSoundNames() const;
    void removeSound(const std::string& name);

    void addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml);
    std::shared_ptr<pugi::xml_document> getXml(const std::string& name) const;
    void removeXml(const std::string& name);

    void addByteArray(const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    std::shared_ptr<const std::vector<std::uint8_t>> getByteArray(const std::string& name) const;
    void removeByteArray(const std::string& name);

    // Fonts this set made from font XMLs (they are also registered for text fields).
    std::shared_ptr<BitmapFont> getBitmapFont(const std::string& name) const;

    // Disposes and forgets everything the set holds; a load under way is abandoned.
    void purge();
    void dispose() { purge(); }

private:
    struct Pending
    {
        std::string url;
        std::string name;
    };

    double _scaleFactor;
    bool _verbose = false;
    bool _loading = false;
    PictureMode _pictureMode = PictureMode::Decode;
    std::shared_ptr<UrlLoader> _loader;
    std::vector<Pending> _queue;
    std::vector<std::string> _failed;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
    std::map<std::string, std::shared_ptr<TextureAtlas>> _atlases;
    std::map<std::string, std::shared_ptr<const SoundFile>> _sounds;
    std::map<std::string, std::shared_ptr<pugi::xml_document>> _xmls;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> _bytes;
    std::map<std::string, std::shared_ptr<BitmapFont>> _fonts;
    Owner _owner; // callbacks of abandoned loads are skipped

    void log(const std::string& message) const;
    void fail(const std::string& url, const std::string& why);
    void store(const Pending& item, std::vector<std::uint8_t> bytes,
               std::vector<std::pair<std::string, std::shared_ptr<pugi::xml_document>>>& xmls);
    void pairXmls(std::vector<std::pair<std::string, std::shared_ptr<pugi::xml_document>>>& xmls);
};

} // namespace plat
