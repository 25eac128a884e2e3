/*
 * Checks that errors thrown in a delayed call or a guarded frame reach the log once each and do
 * not stop the clock. The handler hangs on the application singleton's uncaught-error event, so
 * both singletons are reset after each test to keep a handler from leaking into the next.
 */
#include "controller/ErrorManager.h"

#include "platform/core/Application.h"
#include "platform/core/UncaughtError.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::LogCapture;
using testing_support::TestClock;
using vk::controller::ErrorManager;

namespace {

class ErrorManagerTest : public ::testing::Test
{
protected:
    TestClock clock;
    LogCapture log;
    void SetUp() override { plat::Application::instance().reset(); }
    void TearDown() override
    {
        ErrorManager::getInstance().reset();
        plat::Application::instance().reset();
    }
};

TEST_F(ErrorManagerTest, UncaughtErrorsAreLoggedOnceAndTheFrameLoopGoesOn)
{
    ErrorManager::getInstance().setGlobalErrorHandler(plat::Application::instance());
    // Installing a second time must not double the reports, which the counts of 1 below check.
    ErrorManager::getInstance().setGlobalErrorHandler(plat::Application::instance());

    int later = 0;
    // Both calls have delay 0 and fall due in the same frame, so the second one running proves the
    // throw did not cut the frame short.
    clock.clock().delayCall([] { throw std::runtime_error("boom in a delayed call"); }, 0.0);
    clock.clock().delayCall([&] { ++later; }, 0.0);
    clock.frames(1);
    EXPECT_EQ(later, 1) << "the clock went on after the error";
    EXPECT_FALSE(plat::runGuarded([] { throw std::logic_error("boom in a frame"); }));

    EXPECT_EQ(log.count("** ERROR :: ErrorManager :: Error :: boom in a delayed call"), 1u) << log.text();
    EXPECT_EQ(log.count("** ERROR :: ErrorManager :: Error :: boom in a frame"), 1u) << log.text();
}

TEST_F(ErrorManagerTest, ResetGivesTheErrorsBack)
{
    ErrorManager::getInstance().setGlobalErrorHandler(plat::Application::instance());
    ErrorManager::getInstance().reset();
    EXPECT_FALSE(ErrorManager::getInstance().installed());
    EXPECT_FALSE(plat::Application::instance().hasEventListener(plat::Application::UNCAUGHT_ERROR));
}

} // namespace
