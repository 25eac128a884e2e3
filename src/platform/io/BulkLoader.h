// A named queue of files, local paths or https URLs, loaded a few at a time on the frame clock,
// with weighted progress, an error per failed item and one completion when every item has
// settled. Results are read back by URL as text, bytes, XML or an image.
#pragma once

#include "platform/core/Animatable.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/OwnerToken.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pugi {
class xml_document;
}

namespace plat {

class HttpClient;

class BulkLoader : public EventDispatcher, public Animatable
{
public:
    // How an item's bytes are kept: Auto picks by the extension (see kindFor).
    enum class Kind
    {
        Auto,
        Text,
        Bytes,
        Xml,
        Image,
    };
    enum class Status
    {
        Waiting,
        Loading,
        Loaded,
        Failed,
    };

    // The data of an ERROR event.
    struct ItemError
    {
        std::string url;
        std::string message;
    };

    // Sent with the weighted fraction loaded (a double from 0 to 1) whenever it changed in a frame.
    static constexpr const char* PROGRESS = "progress";
    // Sent once per item that fails, with an ItemError; the other items go on loading.
    static constexpr const char* ERROR = "error";
    // Event::COMPLETE is sent once every item has loaded or failed (also for an empty queue).

    // Turns the bytes of an image file into the display layer's picture; an empty result means
    // the bytes do not decode.
    using ImageDecoder = std::function<std::any(const std::vector<std::uint8_t>& bytes)>;

    // The HTTP client defaults to the game's one; it must outlive the loader.
    explicit BulkLoader(std::string name, HttpClient* client = nullptr);
    ~BulkLoader() override;

    const std::string& name() const { return _name; }

    // Queues a file: an https (or loopback http) URL, a "file://" URL or a path; a relative path
    // is taken from the application folder. A URL already queued is not queued twice. weight is
    // the item's share of the progress.
    void add(const std::string& url, Kind kind = Kind::Auto, double weight = 1.0);
    // Starts (or goes on with) loading the queued items, from the next frame.
    void start();
    // Drops every item and stops what is still loading; no event follows until the next start.
    void removeAll();

    std::size_t itemCount() const { return _items.size(); }
    // The status of a queued URL; Waiting for one that is not queued.
    Status status(const std::string& url) const;
    // The weighted fraction of the queue that has loaded or failed, from 0 to 1.
    double progress() const;
    // True once the completion was sent and until new items are queued.
    bool finished() const { return _completed; }
    // The URLs that failed, in queue order.
    std::vector<std::string> failedItems() const;

    // Results of loaded items; empty or null for URLs not (yet) loaded. Any item reads as text
    // or bytes; XML only when queued as XML, images only when queued as an image and a decoder
    // is installed. Pointers stay valid until removeAll or the loader goes.
    std::optional<std::string> getText(const std::string& url) const;
    const std::vector<std::uint8_t>* getBytes(const std::string& url) const;
    const pugi::xml_document* getXml(const std::string& url) const;
    const std::any* getImageData(const std::string& url) const;
    template <class T> const T* getImage(const std::string& url) const
    {
        const std::any* image = getImageData(url);
        return image ? std::any_cast<T>(image) : nullptr;
    }

    // Installs the image decoder of the display layer for every loader; without one, image items
    // keep their bytes only.
    static void setImageDecoder(ImageDecoder decoder);
    // The kind an extension gives: png, jpg, jpeg, gif: Image; xml: Xml; txt, json, csv, html,
    // htm: Text; anything else: Bytes. The extension is read before any "?" of the URL.
    static Kind kindFor(const std::string& url);

    // Starts the next items and reports progress and completion.
    void advanceTime(double seconds) override;

private:
    struct Item
    {
        std::string url;
        Kind kind = Kind::Bytes;
        double weight = 1.0;
        Status status = Status::Waiting;
        std::uint64_t loaded = 0;
        std::uint64_t total = 0;
        std::uint64_t request = 0; // the HTTP request while loading
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<pugi::xml_document> xml;
        std::any image;
    };

    std::string _name;
    HttpClient* _client;
    std::vector<Item> _items;
    std::unordered_map<std::string, std::size_t> _index;
    bool _started = false;
    bool _completed = false;
    double _reportedProgress = -1.0;
    std::uint64_t _generation = 0; // changes with removeAll, so stale work can tell
    Owner _owner;

    static ImageDecoder& imageDecoder();

    const Item* find(const std::string& url) const;
    std::size_t loadingOverHttp() const;
    void begin(std::size_t index);
    void readLocal(std::size_t index);
    // Keeps the bytes as the item's kind asks; false (and a message) when they do not parse.
    bool keep(Item& item, std::vector<std::uint8_t> bytes, std::string& message);
    void fail(std::size_t index, const std::string& message);
    void report();
    void ensureOnClock();
};

} // namespace plat
