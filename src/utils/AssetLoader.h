// A named queue of files on the platform's bulk loader, with completion, progress and error
// callbacks: how the language table reads its file and the asset database its downloads.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/io/BulkLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vk::utils {

class AssetLoader
{
public:
    using Complete = std::function<void()>;
    using Progress = std::function<void(double fraction)>;
    using Error = std::function<void(const plat::BulkLoader::ItemError& error)>;

    // Objects made so far in this run; names count from 1.
    static inline int instanceCounter = 0;

    // A new bulk loader, named "AssetLoader-" + the next count.
    AssetLoader();
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    const std::string& name() const { return _name; }
    // True writes a debug line for every step of the load; false changes nothing.
    void enableLog(bool b);
    // Queues a file; kind says how its bytes are kept (the asset database loads ".atf" files as
    // raw bytes), by default by its extension.
    void enqueue(const std::string& url, plat::BulkLoader::Kind kind = plat::BulkLoader::Kind::Auto);
    // Starts the queue. Without onError a failed file is logged and the load goes on, and
    // onComplete comes once every file has loaded or failed. With onError the first failure
    // drops every file and calls onError instead, and onComplete never comes. Callbacks come on
    // later frames; any of them may dispose this loader.
    void load(Complete onComplete = nullptr, Progress onProgress = nullptr, Error onError = nullptr);
    // Drops every file and the bulk loader; the results are gone afterwards.
    void dispose();

    // The bulk loader, to read the loaded files by URL; throws std::logic_error after dispose.
    plat::BulkLoader& loader() const;

private:
    std::string _name;
    std::shared_ptr<plat::BulkLoader> _loader;
    std::vector<plat::ListenerId> _listeners;
    bool _log = false;
    Complete _onComplete;
    Progress _onProgress;
    Error _onError;

    void unhook();
};

} // namespace vk::utils
