/*
 * Checks Logger through the lines it prints, captured per test, and through the ring of recent
 * lines that getErrorDump returns. A message has its placeholders filled and is then printed if
 * the current level allows it. Name, level and ring are static, so the fixture resets them before
 * and after each test. Printing and redacting JSON return their results to the caller instead of
 * logging them.
 */
#include "support/LogCapture.h"
#include "platform/core/Log.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using testing_support::LogCapture;
using vk::utils::Logger;

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Logger::reset();
        Logger::setName("App");
    }
    void TearDown() override { Logger::reset(); }
};

TEST_F(LoggerTest, LineFormatsAndLevels)
{
    LogCapture log;
    // A line of level L prints when L is at most the current level: debug (20) prints at 30.
    Logger::setLogLevel(Logger::LOG_INFO);
    Logger::info("Src", "hello");
    Logger::debug("Src", "shown");
    Logger::error("Src", "bad");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "[App] -- INFO :: Src :: hello");
    EXPECT_EQ(log.lines()[1], "[App] ++ DEBUG :: Src :: shown");
    EXPECT_EQ(log.lines()[2], "[App] ** ERROR :: Src :: bad");

    log.clear();
    // Info is level 30, above debug's 20, so choosing debug hides info lines.
    Logger::setLogLevel(Logger::LOG_DEBUG);
    Logger::info("Src", "hidden");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LoggerTest, ErrorLevelPrintsOnlyErrorsButRingKeepsAll)
{
    LogCapture log;
    Logger::setLogLevel(Logger::LOG_ERROR);
    Logger::info("S", "i");
    Logger::error("S", "e");
    EXPECT_EQ(log.lines().size(), 1u);
    // Writes n0 to n50, one line more than the 50 that the ring holds, so n0 has dropped out along
    // with the older "e" and the dump begins with n1.
    for (int i = 0; i < 51; ++i) {
        Logger::error("S", "n%s", i);
    }
    std::string dump = Logger::getErrorDump();
    EXPECT_EQ(dump.find("[App] ** ERROR :: S :: e"), std::string::npos) << "oldest lines drop out";
    // With a start position of 0, rfind matches only at the very beginning. The comma after n1 is
    // the separator between lines and keeps n10 from matching.
    EXPECT_EQ(dump.rfind("[App] ** ERROR :: S :: n1,", 0), 0u);
    EXPECT_NE(dump.find(",[App] ** ERROR :: S :: n50"), std::string::npos);
}

TEST_F(LoggerTest, UnsupportedLevelIsRefused)
{
    LogCapture log;
    Logger::setLogLevel(Logger::LOG_INFO);
    Logger::setLogLevel(25);
    EXPECT_EQ(Logger::logLevel(), Logger::LOG_INFO);
    EXPECT_EQ(log.lines().at(0),
              "[App] :: log level is not supported :: supported log levels >> 99,30,20,10");
}

TEST_F(LoggerTest, ArgumentsReplacePlaceholdersOnce)
{
    struct Case
    {
        std::string message;
        std::vector<std::string> args;
        std::string expected;
    };
    // Each argument fills the next placeholder of the original message, from left to right.
    // Placeholders without an argument stay, and surplus arguments are dropped. Text already
    // inserted is not searched again, so in the third case "y" goes to the second original
    // placeholder. A line break becomes a backslash and an n, which keeps one message on one line.
    const Case cases[] = {
        {"a %s b %s", {"x"}, "a x b %s"},
        {"no placeholder", {"x", "y"}, "no placeholder"},
        {"%s and %s", {"%s", "y"}, "%s and y"},      // an argument's "%s" is never substituted
        {"v=%s", {"line1\nline2"}, "v=line1\\nline2"}, // no forged log line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Logger::format(c.message, c.args), c.expected) << c.message;
    }
    LogCapture log;
    Logger::info("S", "%s %s %s", true, 3, 2.5);
    EXPECT_EQ(log.lines().at(0), "[App] -- INFO :: S :: true 3 2.5");
}

TEST_F(LoggerTest, PrintObjectNestsAndRedacts)
{
    auto record = nlohmann::json::parse(R"({"a":1,"b":{"c":"x"},"l":[1,2],"secret":"s3"})");
    std::string dump = Logger::printObject(record);
    // Objects and arrays get a fixed heading before their entries, and the "secret" entry is
    // missing altogether rather than masked.
    EXPECT_EQ(dump, "[a] => 1\n[b] => [object Object] {\n\t[c] => x\n}\n[l] => [Array] {\n\t[0] => 1\n\t[1] => 2\n}\n");
    EXPECT_EQ(Logger::printObject(nullptr), "null");
}

TEST_F(LoggerTest, RedactRemovesSecretsAtAnyDepth)
{
    auto record = nlohmann::json::parse(
        R"({"authToken":"t","account":{"id":5,"secret":"s"},"list":[{"accessToken":"a","password":"p","keep":1}]})");
    auto copy = Logger::redact(record);
    // Whole entries are removed, also from objects inside arrays. The JSON type keeps its keys
    // sorted, so comparing the dumped text is reliable.
    EXPECT_EQ(copy.dump(), R"({"account":{"id":5},"list":[{"keep":1}]})");
    EXPECT_TRUE(record.contains("authToken")) << "the original is untouched";
}

TEST_F(LoggerTest, PlatformLinesGoThroughTheGameLog)
{
    LogCapture log;
    plat::Log::error("Sound", "cannot read >> %s", "a\nb");
    // The platform's message gets the same prefix and the same escaping of line breaks as the
    // game's own lines, and it enters the same ring.
    EXPECT_EQ(log.lines().at(0), "[App] ** ERROR :: Sound :: cannot read >> a\\nb");
    EXPECT_NE(Logger::getErrorDump().find("cannot read"), std::string::npos);
}
