// Creates a symbol of a part movie (hair, clothing parts, weapons) in a holder. Each movie file
// is read once per run and shared by every request for its path: requests made while it loads
// wait for that one load, later ones are served at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class MovieContainer;
class MovieFile;
class MovieNode;
} // namespace plat

namespace vk::utils {
class OnceLoader;
}

namespace vk::loader {

class AssetLoader : public std::enable_shared_from_this<AssetLoader>
{
public:
    // Called once per request, with the request itself.
    using Callback = std::function<void(AssetLoader& loader)>;

    // The file extension of movie files.
    static constexpr const char* MOVIE_EXTENSION = ".svg";

    // Starts or joins the load of path. When it is in, an instance of the symbol clsName is added
    // as the holder's last child (when both are given) and callback runs: at once, inside this
    // call, for a movie that has arrived; on a later frame otherwise, in the order the requests
    // were made. A symbol the movie lacks, or a movie that cannot be loaded, leaves displayObj
    // empty and still calls back; after a failed load the next request for the path tries again.
    static std::shared_ptr<AssetLoader> create(const std::string& path,
                                               std::shared_ptr<plat::MovieContainer> holder,
                                               const std::string& clsName, Callback callback);

    // The same for the part movie movieName (an asset record's "swf" field, outside input) in
    // the package folder folder ("assets/swf/head/"): the path is APP_DIR + folder + movieName +
    // MOVIE_EXTENSION. A name that is not [A-Za-z0-9_]+ never becomes a path: it is logged and
    // called back at once with displayObj empty.
    static std::shared_ptr<AssetLoader> createPart(const std::string& folder, const std::string& movieName,
                                                   std::shared_ptr<plat::MovieContainer> holder,
                                                   const std::string& clsName, Callback callback);
    // True for a non-empty name of ASCII letters, digits and underscores.
    static bool isMovieName(std::string_view name);
    // A request that loads nothing: it calls back at once, inside this call, with displayObj
    // empty, for a part whose movie cannot be named (callers count one callback per part).
    static std::shared_ptr<AssetLoader> empty(std::shared_ptr<plat::MovieContainer> holder,
                                              const std::string& clsName, Callback callback);

    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;
    ~AssetLoader();

    const std::string& path() const { return _path; }
    const std::shared_ptr<plat::MovieContainer>& holder() const { return _holder; }
    const std::string& clsName() const { return _clsName; }
    // The symbol instance added to the holder; null when none was made. A request other than
    // the first for its path lets go of this (and every other field) right after its callback.
    const std::shared_ptr<plat::MovieNode>& displayObj() const { return _displayObj; }
    // The loaded movie.
    const std::shared_ptr<const plat::MovieFile>& swf() const { return _swf; }
    const std::shared_ptr<utils::OnceLoader>& onceLoader() const { return _onceLoader; }

    // Test hook: forgets every movie loaded or loading, and unregisters their symbols.
    static void reset();

private:
    AssetLoader(std::string path, std::shared_ptr<plat::MovieContainer> holder, std::string clsName,
                Callback callback);

    std::string _path;
    std::shared_ptr<plat::MovieContainer> _holder;
    std::string _clsName;
    Callback _callback;
    std::shared_ptr<plat::MovieNode> _displayObj;
    std::shared_ptr<utils::OnceLoader> _onceLoader;
    std::shared_ptr<const plat::MovieFile> _swf;
    bool _first = false;
    std::vector<std::uint64_t> _listeners;

    void wait(std::shared_ptr<utils::OnceLoader> once);
    void stopListening();
    void onLoaded();
    void onFailed();
    // Creates the symbol in the holder and calls back.
    void update();
    // Lets go of every field.
    void gc();
};

} // namespace vk::loader
