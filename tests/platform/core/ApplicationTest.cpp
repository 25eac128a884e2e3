/*
 * Exercises the application singleton: reading its XML descriptor, announcing focus changes,
 * recording an exit request and passing on uncaught errors. The fixture resets the singleton
 * around each test and installs an error handler that collects texts in a vector. Once a test
 * starts capturing, reports go to the UNCAUGHT_ERROR listeners first, and they reach the vector
 * when nobody listens, when a report is already being delivered, or after the capture is released.
 */
#include "platform/core/Application.h"
#include "platform/core/FrameClock.h"
#include "platform/core/UncaughtError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using plat::Application;
using testing_support::TempDir;

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app().reset();
        // Setting a handler returns the previous one, which is kept so that TearDown can put it
        // back.
        _saved = plat::setUncaughtErrorHandler([this](const std::string& what) { fallback.push_back(what); });
    }
    void TearDown() override
    {
        app().reset();
        // The installed handler captures this, so it has to be replaced before the fixture object
        // is destroyed.
        plat::setUncaughtErrorHandler(std::move(_saved));
    }
    static Application& app() { return Application::instance(); }

    std::vector<std::string> fallback;

private:
    plat::UncaughtErrorHandler _saved;
};

TEST_F(ApplicationTest, ReadsThePackagedDescriptor)
{
    // loadDescriptor also stores the result in the application, which the check on descriptor()
    // relies on; the static readDescriptor used below only returns what it read.
    const auto& descriptor =
        app().loadDescriptor(std::string(TESSAROC_SOURCE_DIR) + "/" + Application::DESCRIPTOR_PATH);
    EXPECT_EQ(descriptor.id, "com.korvane.tessaroc");
    EXPECT_EQ(descriptor.name, "Tessaroc");
    EXPECT_EQ(descriptor.versionNumber, "1.0.0");
    EXPECT_EQ(app().descriptor().name, "Tessaroc");

    TempDir dir;
    // Spaces and line breaks around an element's text are trimmed, so " x.y " is read as "x.y".
    auto spaced = Application::readDescriptor(dir.write(
        "a.xml", "<application>\n  <id> x.y </id><name>\n N \n</name><versionNumber>2.1</versionNumber>"
                 "</application>"));
    EXPECT_EQ(spaced.id, "x.y");
    EXPECT_EQ(spaced.name, "N");
}

TEST_F(ApplicationTest, BrokenDescriptorsNameWhatIsWrong)
{
    TempDir dir;
    struct Case
    {
        const char* file;
        const char* content; // null: the file does not exist
        const char* error;
    };
    // The blank name belongs to the missing-element cases because its text is empty once trimmed.
    const Case cases[] = {
        {"missing.xml", nullptr, "cannot read the descriptor"},
        {"bad.xml", "<application><id>x</id><name>", "malformed XML at offset"},
        {"root.xml", "<app><id>x</id></app>", "no application element"},
        {"noversion.xml", "<application><id>x</id><name>n</name></application>",
         "missing element versionNumber"},
        {"blank.xml", "<application><id>x</id><name>  </name><versionNumber>1</versionNumber></application>",
         "missing element name"},
    };
    for (const Case& c : cases) {
        // For null content only the path is formed and nothing is written, so the read meets a
        // file that does not exist.
        auto path = c.content ? dir.write(c.file, c.content) : dir / c.file;
        try {
            Application::readDescriptor(path);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
            EXPECT_NE(what.find(c.file), std::string::npos) << "names the file: " << what;
        }
    }
}

TEST_F(ApplicationTest, FocusNoticesOnlyOnChange)
{
    std::vector<std::string> heard;
    app().addEventListener(Application::ACTIVATE, [&](plat::Event& e) { heard.push_back(e.type()); });
    app().addEventListener(Application::DEACTIVATE, [&](plat::Event& e) { heard.push_back(e.type()); });
    // Five calls bring only two events: the application starts active, so the first call changes
    // nothing, and neither does the repeat of each later call.
    app().activate(); // already active
    app().deactivate();
    app().deactivate();
    EXPECT_FALSE(app().active());
    app().activate();
    app().activate();
    EXPECT_TRUE(app().active());
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(ApplicationTest, ExitRequest)
{
    EXPECT_FALSE(app().exitRequested());
    // Only records the request and the code; the process goes on, and acting on it is left to
    // whoever reads exitRequested.
    app().exit(3);
    EXPECT_TRUE(app().exitRequested());
    EXPECT_EQ(app().exitCode(), 3);
}

TEST_F(ApplicationTest, UncaughtErrorsReachListenersAndTheLoopGoesOn)
{
    app().captureUncaughtErrors();
    std::vector<std::string> heard;
    app().addEventListener(Application::UNCAUGHT_ERROR,
                           [&](plat::Event& e) { heard.push_back(e.dataAs<std::string>()); });

    plat::FrameClock clock;
    int after = 0;
    // Both callbacks fall due in the same 16 ms step and the throwing one is first, so the count
    // shows that the clock reports the error and still runs the rest.
    clock.delayCall([] { throw std::runtime_error("bad callback"); }, 0.001);
    clock.delayCall([&] { ++after; }, 0.001);
    clock.advance(0.016);
    EXPECT_EQ(heard, (std::vector<std::string>{"bad callback"}));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(fallback.empty());

    app().releaseUncaughtErrors();
    // The listener is still registered but must not hear this; after the release the text goes to
    // the earlier handler.
    plat::reportUncaughtError("after release");
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(fallback, (std::vector<std::string>{"after release"}));
}

TEST_F(ApplicationTest, UncaughtErrorWithoutOrFromAListenerFallsBack)
{
    app().captureUncaughtErrors();
    plat::reportUncaughtError("nobody listens");
    EXPECT_EQ(fallback, (std::vector<std::string>{"nobody listens"}));

    int calls = 0;
    app().addEventListener(Application::UNCAUGHT_ERROR, [&](plat::Event&) {
        ++calls;
        // A report made during delivery goes straight to the fallback; sending it to the listeners
        // again would recurse without end.
        plat::reportUncaughtError("raised while reporting");
        throw std::runtime_error("listener failed");
    });
    plat::reportUncaughtError("first");
    EXPECT_EQ(calls, 1) << "no loop back into the listener";
    // The entries are "nobody listens" and "raised while reporting". The exception thrown by the
    // listener does not escape the report and adds no entry of its own.
    EXPECT_EQ(fallback.size(), 2u);
    EXPECT_EQ(fallback[1], "raised while reporting");

    // The mark that a report is in progress must be cleared even when the listener throws;
    // otherwise this one would go to the fallback and calls would stay at 1.
    plat::reportUncaughtError("second");
    EXPECT_EQ(calls, 2) << "a failed report does not leave the capture stuck";
}
