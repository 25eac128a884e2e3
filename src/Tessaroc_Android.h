// The Android build of the entry: the same start, on the platform word "Android".
#pragma once

#include "Tessaroc.h"

namespace vk {

class Tessaroc_Android : public Tessaroc
{
public:
    Tessaroc_Android(Device device, data::DeploymentSettings settings, Services services = {});
};

} // namespace vk
