// The sounds the game starts, kept while a test listens: the hub tells every sound effect and every
// start of the music here as it plays them, so a screen test can check what a player hears
// ("select" for an accepted tap, "forbid" for a refused one). Off, it keeps nothing.
#pragma once

#include <string>
#include <vector>

namespace vk::controller {

class SoundLog
{
public:
    SoundLog() = delete;

    // Turns keeping on or off; turning it on forgets what was kept before.
    static void setRecording(bool on);
    static bool recording();

    // A sound effect starts to play (its name in the asset set: "select").
    static void effectPlayed(const std::string& name);
    // The music starts or resumes (the sound's name: its file or its name in the set).
    static void musicPlayed(const std::string& name);

    // What was kept since recording was turned on, in the order it played.
    static const std::vector<std::string>& effects();
    static const std::vector<std::string>& music();
    static void clear();
};

} // namespace vk::controller
