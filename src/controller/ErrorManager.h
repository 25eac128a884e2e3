// Logs every uncaught error of the running game as "Error :: " + its text, and lets the game go on.
#pragma once

#include <cstdint>

namespace plat {
class Application;
}

namespace vk::controller {

class ErrorManager
{
public:
    static constexpr const char* SOURCE = "ErrorManager";

    static ErrorManager& getInstance();

    // Listens to the application's uncaught errors, once; later calls change nothing.
    void setGlobalErrorHandler(plat::Application& application);
    bool installed() const { return _application != nullptr; }

    // Test hook: stops listening and gives the errors back to the previous handler.
    void reset();

private:
    ErrorManager() = default;

    plat::Application* _application = nullptr;
    std::uint64_t _listener = 0;
};

} // namespace vk::controller
