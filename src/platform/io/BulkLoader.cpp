/*
 * Works through a queue in which each item moves from Waiting to Loading and ends as Loaded or
 * Failed. On each frame advanceTime begins a few waiting items: local files are read and settled
 * on the spot, while HTTP items settle later in a callback from the client. Both ways meet in
 * keep, which parses and stores the bytes, and in fail, which sends the error event. Progress and
 * completion are sent from report at the end of a frame, not from the callbacks. Listeners may
 * drop the queue or destroy the loader, so code that goes on after an event first checks the alive
 * token and the generation.
 */
#include "platform/io/BulkLoader.h"

#include "platform/core/FrameClock.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

namespace plat {

namespace {

// Items started per frame, and transfers in flight at once.
constexpr std::size_t MAX_CONNECTIONS = 6;

std::string loweredExtension(const std::string& url)
{
    // Query and fragment are cut off first, so "a/b.PNG?v=1.2" gives "png" and not "2".
    std::string path = url.substr(0, url.find_first_of("?#"));
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "pack.v2/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension;
}

// Only text is lowered, so prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool isHttp(const std::string& url)
{
    return startsWithNoCase(url, "https://") || startsWithNoCase(url, "http://");
}

std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a%20b" becomes "a b"; a percent sign without two hex digits after it, as in "100%", is
        // kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

BulkLoader::ImageDecoder& BulkLoader::imageDecoder()
{
    // One decoder is shared by all loaders and made on first use. It starts empty, which keep
    // tests before calling it.
    static ImageDecoder decoder;
    return decoder;
}

void BulkLoader::setImageDecoder(ImageDecoder decoder)
{
    imageDecoder() = std::move(decoder);
}

BulkLoader::Kind BulkLoader::kindFor(const std::string& url)
{
    const std::string extension = loweredExtension(url);
    if (extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "gif") {
        return Kind::Image;
    }
    if (extension == "xml") {
        return Kind::Xml;
    }
    if (extension == "txt" || extension == "json" || extension == "csv" || extension == "html" ||
        extension == "htm") {
        return Kind::Text;
    }
    return Kind::Bytes;
}

BulkLoader::BulkLoader(std::string name, HttpClient* client)
    : _name(std::move(name)), _client(client ? client : &HttpClient::instance())
{
}

BulkLoader::~BulkLoader()
{
    // Cancelled here because the callbacks given to the client hold a plain pointer to this
    // loader.
    for (const Item& item : _items) {
        if (item.status == Status::Loading && item.request) {
            _client->cancel(item.request);
        }
    }
}

void BulkLoader::add(const std::string& url, Kind kind, double weight)
{
    // The first call for a URL wins; a later one changes neither its kind nor its weight.
    if (_index.count(url)) {
        return;
    }
    Item item;
    item.url = url;
    item.kind = kind == Kind::Auto ? kindFor(url) : kind;
    // A negative, infinite or NaN weight counts as zero: the item still loads and must settle, but
    // does not move the weighted progress.
    item.weight = std::isfinite(weight) && weight > 0 ? weight : 0.0;
    // The size before the push is the position the item is about to take.
    _index.emplace(url, _items.size());
    _items.push_back(std::move(item));
    // New work allows another completion. After a completion _started is false, so start must be
    // called again to load it.
    _completed = false;
}

void BulkLoader::start()
{
    _started = true;
    ensureOnClock();
}

void BulkLoader::removeAll()
{
    for (const Item& item : _items) {
        if (item.status == Status::Loading && item.request) {
            _client->cancel(item.request);
        }
    }
    _items.clear();
    _index.clear();
    _started = false;
    _completed = false;
    // No real progress is below zero, so the next report is bound to send a progress event.
    _reportedProgress = -1.0;
    // Callbacks of the dropped queue compare this number and then do nothing, even if the same URL
    // has been queued again.
    ++_generation;
}

const BulkLoader::Item* BulkLoader::find(const std::string& url) const
{
    auto it = _index.find(url);
    return it == _index.end() ? nullptr : &_items[it->second];
}

BulkLoader::Status BulkLoader::status(const std::string& url) const
{
    const Item* item = find(url);
    return item ? item->status : Status::Waiting;
}

double BulkLoader::progress() const
{
    double total = 0;
    double done = 0;
    for (const Item& item : _items) {
        total += item.weight;
        // A failed item counts with its full weight, so the total can reach 1 even when some items
        // fail. With weights 1 and 3, the first failed and the second half loaded, the result is
        // (1 + 1.5) / 4 = 0.625.
        if (item.status == Status::Loaded || item.status == Status::Failed) {
            done += item.weight;
        } else if (item.status == Status::Loading && item.total > 0) {
            // Capped at 1 in case more bytes arrive than the announced total.
            done += item.weight *
                    std::min(1.0, static_cast<double>(item.loaded) / static_cast<double>(item.total));
        }
    }
    // With no weight to divide by, the answer is all or nothing: 1 once everything has settled in
    // a started or completed queue, otherwise 0. An empty queue gives 0 before start and 1 after
    // it.
    if (total <= 0) {
        return _completed || (_started && std::all_of(_items.begin(), _items.end(),
                                                      [](const Item& i) {
                                                          return i.status == Status::Loaded ||
                                                                 i.status == Status::Failed;
                                                      }))
                   ? 1.0
                   : 0.0;
    }
    return done / total;
}

std::vector<std::string> BulkLoader::failedItems() const
{
    std::vector<std::string> urls;
    for (const Item& item : _items) {
        if (item.status == Status::Failed) {
            urls.push_back(item.url);
        }
    }
    return urls;
}

std::optional<std::string> BulkLoader::getText(const std::string& url) const
{
    const Item* item = find(url);
    if (!item || item->status != Status::Loaded) {
        return std::nullopt;
    }
    // The bytes are copied unchanged, with no conversion of the character encoding.
    return std::string(item->bytes.begin(), item->bytes.end());
}

const std::vector<std::uint8_t>* BulkLoader::getBytes(const std::string& url) const
{
    const Item* item = find(url);
    return item && item->status == Status::Loaded ? &item->bytes : nullptr;
}

const pugi::xml_document* BulkLoader::getXml(const std::string& url) const
{
    const Item* item = find(url);
    // Items of another kind never get a document, so they give null here even when loaded.
    return item && item->status == Status::Loaded ? item->xml.get() : nullptr;
}

const std::any* BulkLoader::getImageData(const std::string& url) const
{
    const Item* item = find(url);
    return item && item->status == Status::Loaded && item->image.has_value() ? &item->image : nullptr;
}

void BulkLoader::ensureOnClock()
{
    if (!clock()) {
        FrameClock::main().add(this);
    }
}

std::size_t BulkLoader::loadingOverHttp() const
{
    return static_cast<std::size_t>(std::count_if(_items.begin(), _items.end(), [](const Item& item) {
        // Local items keep request at 0, and the settle callback sets it back to 0, so only open
        // transfers are counted.
        return item.status == Status::Loading && item.request != 0;
    }));
}

void BulkLoader::advanceTime(double)
{
    if (!_started) {
        return;
    }
    // Both are taken before any event can be sent, to be compared after each item begun.
    const std::weak_ptr<int> alive = aliveToken();
    const std::uint64_t generation = _generation;
    std::size_t begun = 0;
    // The size is read again on each round because an error listener may add items during the
    // loop.
    for (std::size_t i = 0; i < _items.size() && begun < MAX_CONNECTIONS; ++i) {
        if (_items[i].status != Status::Waiting) {
            continue;
        }
        // Skipped rather than ending the loop: with six transfers open, a seventh HTTP item waits
        // while a local file behind it can still start.
        if (isHttp(_items[i].url) && loadingOverHttp() >= MAX_CONNECTIONS) {
            continue;
        }
        ++begun;
        begin(i);
        // The token is tested first, because _generation must not be read once the loader is gone.
        if (alive.expired() || generation != _generation) {
            return; // an error listener destroyed the loader or dropped the queue
        }
    }
    report();
}

void BulkLoader::begin(std::size_t index)
{
    Item& item = _items[index];
    // Set before the work starts, so the item is not picked up again by a later pass of
    // advanceTime.
    item.status = Status::Loading;
    if (!isHttp(item.url)) {
        readLocal(index);
        return;
    }
    const std::string url = item.url;
    const std::uint64_t generation = _generation;
    auto settle = [this, url, generation](const HttpResult& result) {
        // The item is looked up again by URL instead of through a kept reference, since _items may
        // have grown and moved its elements in the meantime.
        auto it = _index.find(url);
        if (generation != _generation || it == _index.end()) {
            return;
        }
        const std::size_t i = it->second;
        _items[i].request = 0;
        if (!result.ok()) {
            fail(i, result.message);
            return;
        }
        std::string message;
        if (!keep(_items[i], std::vector<std::uint8_t>(result.body.begin(), result.body.end()), message)) {
            fail(i, message);
        }
    };
    auto progress = [this, url, generation](std::uint64_t loaded, std::uint64_t total) {
        auto it = _index.find(url);
        if (generation == _generation && it != _index.end()) {
            _items[it->second].loaded = loaded;
            _items[it->second].total = total;
        }
    };
    item.request = _client->get(url, settle, _owner.token(), progress);
}

void BulkLoader::readLocal(std::size_t index)
{
    Item& item = _items[index];
    std::filesystem::path path;
    if (startsWithNoCase(item.url, "file://")) {
        path = percentDecoded(std::string_view(item.url).substr(7));
    } else if (item.url.find(":/") != std::string::npos) {
        fail(index, "BulkLoader :: unsupported address >> " + item.url);
        return;
    } else {
        path = item.url;
        if (path.is_relative()) {
            path = Files::instance().applicationDirectory() / path;
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(index, "BulkLoader :: cannot read the file >> " + item.url);
        return;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail(index, "BulkLoader :: cannot read the file >> " + item.url);
        return;
    }
    std::string message;
    if (!keep(item, std::move(bytes), message)) {
        fail(index, message);
    }
}

bool BulkLoader::keep(Item& item, std::vector<std::uint8_t> bytes, std::string& message)
{
    if (item.kind == Kind::Xml) {
        auto document = std::make_shared<pugi::xml_document>();
        // The parser works on its own copy of the buffer, so bytes is still whole when it is moved
        // into the item below.
        pugi::xml_parse_result parsed = document->load_buffer(bytes.data(), bytes.size());
        if (!parsed) {
            message = "BulkLoader :: XML does not parse >> " + item.url + ": " + parsed.description() +
                      " at byte " + std::to_string(parsed.offset);
            return false;
        }
        item.xml = std::move(document);
    } else if (item.kind == Kind::Image && imageDecoder()) {
        try {
            item.image = imageDecoder()(bytes);
        } catch (...) {
            item.image.reset();
        }
        if (!item.image.has_value()) {
            message = "BulkLoader :: image does not decode >> " + item.url;
            return false;
        }
    }
    // The raw bytes are kept for each kind, so XML and images can be read as text or bytes too.
    // Until this point the item is unchanged apart from its parsed form, which fail clears.
    item.bytes = std::move(bytes);
    item.loaded = item.total = item.bytes.size();
    item.status = Status::Loaded;
    return true;
}

void BulkLoader::fail(std::size_t index, const std::string& message)
{
    Item& item = _items[index];
    item.status = Status::Failed;
    item.bytes.clear();
    item.xml.reset();
    item.image.reset();
    // The event comes last and carries copies of the URL and message, so a listener may drop the
    // queue without touching the data it was handed.
    dispatchEventWith(ERROR, false, ItemError{item.url, message});
}

void BulkLoader::report()
{
    const std::weak_ptr<int> alive = aliveToken();
    const std::uint64_t generation = _generation;
    const double now = progress();
    if (now != _reportedProgress) {
        _reportedProgress = now;
        dispatchEventWith(PROGRESS, false, now);
        if (alive.expired() || generation != _generation) {
            return;
        }
    }
    // Worked out after the progress event, so items queued by a progress listener hold back the
    // completion.
    const bool settled = std::all_of(_items.begin(), _items.end(), [](const Item& item) {
        return item.status == Status::Loaded || item.status == Status::Failed;
    });
    if (settled && !_completed) {
        // The flags are set and the clock is left before the event, so that a listener can add
        // items and call start again without having its changes undone here. Nothing touches the
        // loader after the event.
        _completed = true;
        _started = false;
        if (FrameClock* on = clock()) {
            on->remove(this);
        }
        dispatchEventWith(Event::COMPLETE);
    }
}

} // namespace plat
