// Helpers shared by the movie tests: the fixture movies, a registry of their own, pixel checks.
#pragma once

#include "platform/core/ClassRegistry.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieNode.h"
#include "platform/movie/RgbaBitmap.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace movie_test {

inline std::string fixture(const std::string& name)
{
    return testing_support::TempDir::read(std::string(TESSAROC_TEST_FIXTURES) + "/movie/" + name);
}

inline std::string hex(std::uint32_t argb)
{
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%08X", argb);
    return buffer;
}

// Loads the fixture movies into a registry that lives as long as the test.
class MovieTest : public ::testing::Test
{
protected:
    plat::ClassRegistry registry;

    plat::MovieLoadResult load(const std::string& file)
    {
        return plat::MovieLibrary::load(fixture(file), file, registry);
    }
    plat::MovieLoadResult loadText(const std::string& svg, const std::string& source = "test.svg")
    {
        return plat::MovieLibrary::load(svg, source, registry);
    }
    std::shared_ptr<plat::MovieNode> create(const std::string& symbol)
    {
        return registry.create<plat::MovieNode>(symbol);
    }
};

} // namespace movie_test

// Compares one pixel as 0xAARRGGBB, printed in hex.
#define EXPECT_PIXEL(bitmap, x, y, argb)                                                                     \
    EXPECT_EQ(movie_test::hex((bitmap).pixel((x), (y))), movie_test::hex(argb))                              \
        << "at (" << (x) << ", " << (y) << ")"
