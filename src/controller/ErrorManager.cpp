/*
 * Routes the application's uncaught errors to the logger through one listener, using the stored
 * application pointer as the installed mark.
 */
#include "controller/ErrorManager.h"

#include "platform/core/Application.h"
#include "utils/Logger.h"

#include <string>

namespace vk::controller {

ErrorManager& ErrorManager::getInstance()
{
    static ErrorManager instance;
    return instance;
}

void ErrorManager::setGlobalErrorHandler(plat::Application& application)
{
    if (_application) {
        return;
    }
    // The pointer is kept without ownership and reset() calls through it, so the application must
    // still exist then. Clearing it there allows a new installation.
    _application = &application;
    application.captureUncaughtErrors();
    _listener = application.addEventListener(plat::Application::UNCAUGHT_ERROR, [](plat::Event& event) {
        utils::Logger::error(SOURCE, "Error :: %s", event.dataAs<std::string>("unknown error"));
    });
}

void ErrorManager::reset()
{
    if (!_application) {
        return;
    }
    _application->removeEventListener(_listener);
    _application->releaseUncaughtErrors();
    _application = nullptr;
}

} // namespace vk::controller
