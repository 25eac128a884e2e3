// The frame-loop boundary's error report: an exception that escapes a callback is handed here,
// logged by whoever installed a handler, and the loop goes on.
#pragma once

#include <functional>
#include <string>

namespace plat {

using UncaughtErrorHandler = std::function<void(const std::string& what)>;

// Installs the handler (the game's error manager); returns the previous one. With no handler
// the text goes to stderr.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);
void reportUncaughtError(const std::string& what);

// Runs fn and reports anything it throws; returns false when it threw.
bool runGuarded(const std::function<void()>& fn);

} // namespace plat
