// The application runtime: the descriptor the program was packaged with, the activate and
// deactivate notices of the window, the exit request the main loop reads, and the source of
// uncaught errors that the game's error manager listens to.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/UncaughtError.h"

#include <filesystem>
#include <string>

namespace plat {

// What assets/application.xml says about the program.
struct ApplicationDescriptor
{
    std::string id;
    std::string name;
    std::string versionNumber;
};

class Application : public EventDispatcher
{
public:
    // Sent when the application comes to the front again, and when it goes to the back.
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    // Sent for every uncaught error while errors are captured; the data is the error text.
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";
    // The descriptor's place below the application directory.
    static constexpr const char* DESCRIPTOR_PATH = "assets/application.xml";

    static Application& instance();

    // Reads id, name and versionNumber; throws std::runtime_error naming the file and what is
    // wrong (unreadable, malformed XML with its offset, a missing or empty element).
    static ApplicationDescriptor readDescriptor(const std::filesystem::path& file);
    // Reads the descriptor and keeps it for descriptor().
    const ApplicationDescriptor& loadDescriptor(const std::filesystem::path& file);
    const ApplicationDescriptor& descriptor() const { return _descriptor; }

    // The window's focus notices. Each sends its event only on a change of state, so repeated
    // notices of the platform do not stop or restart the game twice.
    void activate();
    void deactivate();
    bool active() const { return _active; }

    // Asks the main loop to end after the current frame.
    void exit(int code = 0);
    bool exitRequested() const { return _exitRequested; }
    int exitCode() const { return _exitCode; }

    // Routes uncaught errors of the frame loop to this object's UNCAUGHT_ERROR listeners; with
    // no listener, or from inside a listener, the text goes to the previous handler's place.
    void captureUncaughtErrors();
    // Puts back the handler that was installed before captureUncaughtErrors().
    void releaseUncaughtErrors();

    // Test hook: active, no exit request, no descriptor, no listeners, errors released.
    void reset();

private:
    Application() = default;
    void onUncaughtError(const std::string& what);

    ApplicationDescriptor _descriptor;
    bool _active = true;
    bool _exitRequested = false;
    int _exitCode = 0;
    bool _capturing = false;
    bool _reporting = false;
    UncaughtErrorHandler _previousHandler;
};

} // namespace plat
