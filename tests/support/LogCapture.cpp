/*
 * Swaps the logger's sink for one that stores each line in memory, and puts the former sink back
 * on destruction. Searches then run over the stored lines. Captures that overlap must end in
 * reverse order of creation, or a sink pointing to a destroyed capture is put back.
 */
#include "support/LogCapture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

LogCapture::LogCapture()
{
    // TESSAROC_TEST_LOG set: every line also goes to stdout, so a person can follow a run.
    const bool echo = std::getenv("TESSAROC_TEST_LOG") != nullptr;
    _previous = vk::utils::Logger::setSink([this, echo](const std::string& line) {
        _lines.push_back(line);
        if (echo) {
            std::fputs((line + "\n").c_str(), stdout);
        }
    });
}

LogCapture::~LogCapture()
{
    vk::utils::Logger::setSink(std::move(_previous));
}

bool LogCapture::contains(const std::string& text) const
{
    return count(text) > 0;
}

std::size_t LogCapture::count(const std::string& text) const
{
    // Counts lines, not occurrences: a line holding the text twice adds one.
    return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

std::string LogCapture::text() const
{
    std::string out;
    for (const auto& line : _lines) {
        out += line + "\n";
    }
    return out;
}

std::vector<std::string> LogCapture::linesHolding(const std::vector<std::string>& secrets) const
{
    std::vector<std::string> result;
    for (const auto& line : _lines) {
        for (const auto& secret : secrets) {
            // An empty secret would be found in every line, so it is skipped.
            if (!secret.empty() && line.find(secret) != std::string::npos) {
                result.push_back(line);
                // Stops at the first match so a line with two secrets is listed once.
                break;
            }
        }
    }
    return result;
}

} // namespace testing_support
