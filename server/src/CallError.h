// A refusal of a call: its text is shown to the player as the `error` of the reply, so it names
// what was wrong without echoing secrets.
#pragma once

#include <stdexcept>
#include <string>

namespace server {

class CallError : public std::runtime_error
{
public:
    explicit CallError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace server
