/*
 * Holds the process-wide state of the program: its descriptor, whether it is in front, and its
 * exit request. Changes of focus and uncaught errors go out as events to listeners, while an exit
 * is only recorded for others to read. Capturing errors installs a handler and remembers the one
 * before it, which takes over when nobody listens or when reporting an error fails in turn.
 */
#include "platform/core/Application.h"

#include <pugixml.hpp>

#include <cstdio>
#include <stdexcept>

namespace plat {

namespace {

std::string trimmed(const char* text)
{
    std::string value = text;
    const char* blanks = " \t\r\n";
    auto first = value.find_first_not_of(blanks);
    // Text made only of blanks counts as empty, so the descriptor reader rejects it like a missing
    // element.
    if (first == std::string::npos) {
        return {};
    }
    auto last = value.find_last_not_of(blanks);
    return value.substr(first, last - first + 1);
}

} // namespace

Application& Application::instance()
{
    static Application application;
    return application;
}

ApplicationDescriptor Application::readDescriptor(const std::filesystem::path& file)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    // File errors are told apart first, because an offset into the XML means nothing for a file
    // that could not be read.
    if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error) {
        throw std::runtime_error("Application::readDescriptor :: cannot read the descriptor >> " +
                                 file.string());
    }
    if (!parsed) {
        throw std::runtime_error("Application::readDescriptor :: malformed XML at offset " +
                                 std::to_string(parsed.offset) + " (" + parsed.description() + ") >> " +
                                 file.string());
    }
    pugi::xml_node root = doc.child("application");
    if (!root) {
        throw std::runtime_error("Application::readDescriptor :: no application element >> " + file.string());
    }
    auto field = [&](const char* name) {
        // An absent element yields an empty string, so absent, empty and blank elements all end in
        // the same error.
        std::string value = trimmed(root.child_value(name));
        if (value.empty()) {
            throw std::runtime_error(std::string("Application::readDescriptor :: missing element ") + name +
                                     " >> " + file.string());
        }
        return value;
    };
    ApplicationDescriptor descriptor;
    descriptor.id = field("id");
    descriptor.name = field("name");
    descriptor.versionNumber = field("versionNumber");
    return descriptor;
}

const ApplicationDescriptor& Application::loadDescriptor(const std::filesystem::path& file)
{
    // If reading throws, the assignment never happens and the earlier descriptor stays in place.
    _descriptor = readDescriptor(file);
    return _descriptor;
}

void Application::activate()
{
    if (_active) {
        return;
    }
    // The state changes before the event goes out, so listeners see the new value and a repeated
    // call from one of them returns early.
    _active = true;
    dispatchEventWith(ACTIVATE);
}

void Application::deactivate()
{
    if (!_active) {
        return;
    }
    _active = false;
    dispatchEventWith(DEACTIVATE);
}

void Application::exit(int code)
{
    _exitRequested = true;
    _exitCode = code;
}

void Application::captureUncaughtErrors()
{
    // A second capture would save this object's own handler as the previous one, and an error
    // without listeners would then call itself endlessly.
    if (_capturing) {
        return;
    }
    _capturing = true;
    _previousHandler = setUncaughtErrorHandler([this](const std::string& what) { onUncaughtError(what); });
}

void Application::releaseUncaughtErrors()
{
    if (!_capturing) {
        return;
    }
    _capturing = false;
    setUncaughtErrorHandler(std::move(_previousHandler));
    // A moved-from function object has no specified content, so it is emptied explicitly.
    _previousHandler = nullptr;
}

void Application::onUncaughtError(const std::string& what)
{
    // An error raised by the reporting itself must not loop back into it.
    if (_reporting || !hasEventListener(UNCAUGHT_ERROR)) {
        if (_previousHandler) {
            _previousHandler(what);
        } else {
            std::fprintf(stderr, "Error :: %s\n", what.c_str());
        }
        return;
    }
    _reporting = true;
    try {
        dispatchEventWith(UNCAUGHT_ERROR, false, what);
    } catch (...) {
        // Without this, one throwing listener would leave the flag set and later errors would
        // bypass the listeners.
        _reporting = false;
        throw;
    }
    _reporting = false;
}

void Application::reset()
{
    releaseUncaughtErrors();
    removeAllEventListeners();
    _descriptor = {};
    // The flag is set directly, so no activate event is sent.
    _active = true;
    _exitRequested = false;
    _exitCode = 0;
    _reporting = false;
}

} // namespace plat
