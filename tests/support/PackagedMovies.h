// Loads a movie of the game's package (a path below assets/swf/) into the class registry, as the
// start-up loader does, for tests that build actions, markers or symbols without booting the game.
#pragma once

#include "support/TempDir.h"

#include "platform/core/ClassRegistry.h"
#include "platform/movie/MovieLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

inline testing::AssertionResult loadPackagedMovie(const std::string& relative)
{
    const std::string file = std::string(TESSAROC_SOURCE_DIR) + "/assets/swf/" + relative;
    const plat::MovieLoadResult result =
        plat::MovieLibrary::load(TempDir::read(file), relative, plat::ClassRegistry::instance());
    if (!result.ok()) {
        return testing::AssertionFailure() << "the packaged movie did not load >> " << relative;
    }
    return testing::AssertionSuccess();
}

} // namespace testing_support
