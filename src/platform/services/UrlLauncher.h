// Opens web pages in the desktop's browser and new mails in its mail client. Only https and
// mailto addresses of plain characters are handed over, to xdg-open as one argument of its own
// (no shell ever sees them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace plat {

class UrlLauncher
{
public:
    static constexpr std::size_t MAX_URL_LENGTH = 2048;

    // The launcher of the application.
    static UrlLauncher& instance();

    UrlLauncher() = default;
    ~UrlLauncher();
    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    // True for an https address with a host, or a mailto address, made only of characters that
    // need no quoting anywhere (others must come percent-encoded).
    static bool isAllowed(std::string_view url);

    // Hands url to the desktop; false (with an error line) when it is refused or the opener
    // cannot start. An accepted url becomes lastOpened() even when not spawning.
    bool open(const std::string& url);

    // Test mode: false records the address without starting any program.
    void setSpawning(bool spawning) { _spawning = spawning; }
    bool spawning() const { return _spawning; }

    const std::string& lastOpened() const { return _lastOpened; }
    // The process id of the last opener started, or 0.
    pid_t lastChild() const { return _lastChild; }

    // Collects openers that have finished, so none lingers as a zombie.
    void reap();

private:
    bool _spawning = true;
    std::string _lastOpened;
    pid_t _lastChild = 0;
    std::vector<pid_t> _children;
};

} // namespace plat
