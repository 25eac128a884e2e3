/*
 * Appends the names of effects and music to two separate lists while recording is on, all held in
 * one instance shared by the static methods.
 */
#include "controller/SoundLog.h"

namespace vk::controller {

namespace {

struct Kept
{
    bool on = false;
    std::vector<std::string> effects;
    std::vector<std::string> music;
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

} // namespace

void SoundLog::setRecording(bool on)
{
    // Only turning recording on empties the lists; after it is turned off they can still be read.
    kept().on = on;
    if (on) {
        clear();
    }
}

bool SoundLog::recording()
{
    return kept().on;
}

void SoundLog::effectPlayed(const std::string& name)
{
    if (kept().on) {
        kept().effects.push_back(name);
    }
}

void SoundLog::musicPlayed(const std::string& name)
{
    if (kept().on) {
        kept().music.push_back(name);
    }
}

const std::vector<std::string>& SoundLog::effects()
{
    return kept().effects;
}

const std::vector<std::string>& SoundLog::music()
{
    return kept().music;
}

void SoundLog::clear()
{
    kept().effects.clear();
    kept().music.clear();
}

} // namespace vk::controller
