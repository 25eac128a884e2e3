/*
 * Passes the text of an escaped exception to the installed handler, or to stderr when there is
 * none or it throws; runGuarded() wraps a callback so that its exceptions end up here.
 */
#include "platform/core/UncaughtError.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace plat {

namespace {
UncaughtErrorHandler& handlerSlot()
{
    static UncaughtErrorHandler handler;
    return handler;
}
} // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    return std::exchange(handlerSlot(), std::move(handler));
}

void reportUncaughtError(const std::string& what)
{
    if (auto& handler = handlerSlot()) {
        try {
            handler(what);
            return;
        } catch (...) {
            // a failing handler must not take the loop down; fall back to stderr
        }
    }
    std::fprintf(stderr, "Error :: %s\n", what.c_str());
}

bool runGuarded(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportUncaughtError(e.what());
    } catch (...) {
        // A thrown value not derived from std::exception has no what(), so a fixed text stands in.
        reportUncaughtError("unknown exception");
    }
    return false;
}

} // namespace plat
