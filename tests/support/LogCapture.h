// Captures the game log for the life of the object, and checks that no secret text leaked. With
// TESSAROC_TEST_LOG set in the environment the lines are echoed to stdout as well.
#pragma once

#include "utils/Logger.h"

#include <string>
#include <vector>

namespace testing_support {

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    void clear() { _lines.clear(); }
    // True when some line contains text.
    bool contains(const std::string& text) const;
    std::size_t count(const std::string& text) const;
    // Every line joined with line breaks, for failure messages.
    std::string text() const;
    // Lines that contain any of the given secret texts (empty texts are ignored).
    std::vector<std::string> linesHolding(const std::vector<std::string>& secrets) const;

private:
    std::vector<std::string> _lines;
    vk::utils::Logger::Sink _previous;
};

} // namespace testing_support

// Fails the test when a captured line holds one of the secrets, naming the line.
#define EXPECT_NO_SECRET_IN_LOG(capture, ...)                                                                \
    do {                                                                                                     \
        auto leaked_ = (capture).linesHolding({__VA_ARGS__});                                                \
        EXPECT_TRUE(leaked_.empty()) << "secret in log line: " << (leaked_.empty() ? "" : leaked_.front());  \
    } while (0)
