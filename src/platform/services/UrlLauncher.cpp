/*
 * Checks an address and, if it passes, starts a separate opener process with it. isAllowed tests
 * the characters first, then picks the https or mailto check by prefix, so those two see only
 * plain ASCII. open collects finished openers, validates, records the address and then spawns, in
 * that order. The pids it keeps in _children are what reap waits on later.
 */
#include "platform/services/UrlLauncher.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; it hands the game's environment on to the opener.
extern char** environ;

namespace plat {


namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Letters, digits and the URL punctuation that no shell, opener or browser reads specially.
// Quotes, blanks, "$", ";", "!", "*", "(", ")", "`", "\", "<", ">", "|", "{", "}", "^" and
// anything outside ASCII must come percent-encoded.
bool plainCharacters(std::string_view url)
{
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (isAlnum(c) || std::string_view("-._~:/?#[]@&=+,").find(c) != std::string_view::npos) {
            continue;
        }
        // Both digits must lie inside the text: "%41" passes at i = 0 because 2 < 3, while "%4" is
        // refused.
        if (c == '%' && i + 2 < url.size() && isHex(url[i + 1]) && isHex(url[i + 2])) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

bool validHttps(std::string_view rest)
{
    const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, end);
    std::string_view host = authority;
    // The last colon splits off the port: "example.org:8443" gives host "example.org" and port
    // "8443". Other colons fail one of the checks: "[::1]" leaves the port "1]", and "a:1:2"
    // leaves the host "a:1".
    if (std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        host = authority.substr(0, colon);
    }
    // A plain host name: no user part ("good.example@other.example"), no bracket tricks.
    if (host.empty() || host.front() == '-' || host.front() == '.') {
        return false;
    }
    return std::all_of(host.begin(), host.end(), [](char c) { return isAlnum(c) || c == '-' || c == '.'; });
}

bool validMailto(std::string_view rest)
{
    std::string_view to = rest.substr(0, std::min(rest.find('?'), rest.size()));
    return !to.empty() && to.find('@') != std::string_view::npos &&
           to.find_first_of("/#[]") == std::string_view::npos;
}

} // namespace

UrlLauncher& UrlLauncher::instance()
{
    static UrlLauncher launcher;
    return launcher;
}

UrlLauncher::~UrlLauncher()
{
    reap();
}

bool UrlLauncher::isAllowed(std::string_view url)
{
    if (url.empty() || url.size() > MAX_URL_LENGTH || !plainCharacters(url)) {
        return false;
    }
    if (startsWithNoCase(url, "https://")) {
        return validHttps(url.substr(8));
    }
    if (startsWithNoCase(url, "mailto:")) {
        return validMailto(url.substr(7));
    }
    return false;
}

bool UrlLauncher::open(const std::string& url)
{
    reap();
    if (!isAllowed(url)) {
        Log::error("UrlLauncher", "open :: refused, only plain https and mailto addresses >> %s", url);
        return false;
    }
    // Set before the spawn, so it holds the address even if the opener then fails to start.
    _lastOpened = url;
    if (!_spawning) {
        Log::debug("UrlLauncher", "open (not spawning) >> %s", url);
        return true;
    }

    // The opener gets default signal handling and no blocked signals, whatever the game set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The mask and the default set count only with these flags; without them the opener would
    // inherit the game's blocked and ignored signals.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself, so errno is not consulted. Success says only
    // that the process started.
    if (error != 0) {
        Log::error("UrlLauncher", "open :: cannot start xdg-open >> %s", std::strerror(error));
        return false;
    }
    _lastChild = child;
    _children.push_back(child);
    Log::debug("UrlLauncher", "open >> %s", url);
    return true;
}

void UrlLauncher::reap()
{
    // Waiting for each pid by itself leaves the game's other children alone. WNOHANG gives 0 for
    // an opener still running, which stays listed. A collected pid must go, since the system may
    // reuse its number.
    std::erase_if(_children, [](pid_t child) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        return done == child || done < 0; // finished, or already collected by someone else
    });
}

} // namespace plat
