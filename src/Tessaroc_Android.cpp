/*
 * Runs the common constructor and then names the platform; the order matters because the common
 * constructor clears Config::OS.
 */
#include "Tessaroc_Android.h"

#include "data/Config.h"

namespace vk {

Tessaroc_Android::Tessaroc_Android(Device device, data::DeploymentSettings settings, Services services)
    : Tessaroc(std::move(device), std::move(settings), std::move(services))
{
    data::Config::OS = data::Config::OS_ANDROID;
}

} // namespace vk
