// A timeline: motions placed at times on one track and run as one. Appending makes a sequence;
// holds put pauses in it; labels name times to place motions at; staggers start a row of motions at
// even intervals. A motion placed on a timeline reads its start values when the timeline reaches it.
#pragma once

#include "platform/tween/Motion.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Timeline : public Motion
{
public:
    static std::shared_ptr<Timeline> create() { return std::make_shared<Timeline>(); }

    // Places motion at the end of the timeline, after everything placed so far and every hold.
    Timeline& add(std::shared_ptr<Motion> motion);
    // Places motion at seconds from the timeline's start (negative counts as 0).
    Timeline& add(std::shared_ptr<Motion> motion, double at);
    // Places motion at offset seconds after a label; throws std::invalid_argument for an unknown label.
    Timeline& add(std::shared_ptr<Motion> motion, const std::string& label, double offset = 0.0);
    // Places motion at the same time as the motion placed last (at 0 when it is the first).
    Timeline& with(std::shared_ptr<Motion> motion);
    // Places motions at the end, each starting interval seconds after the one before.
    Timeline& stagger(const std::vector<std::shared_ptr<Motion>>& motions, double interval);
    // Calls fn when the timeline reaches its present end.
    Timeline& call(std::function<void()> fn);
    // Moves the end of the timeline seconds further: a pause before what is appended next, or
    // before the timeline completes.
    Timeline& hold(double seconds);

    // Names the present end of the timeline, or a given time.
    Timeline& addLabel(const std::string& name);
    Timeline& addLabel(const std::string& name, double at);
    bool hasLabel(const std::string& name) const { return _labels.count(name) > 0; }
    // The time of a label; throws std::invalid_argument for an unknown one.
    double labelTime(const std::string& name) const;

    // Called once, when every motion on it has ended and its end is reached.
    Timeline& onComplete(std::function<void()> fn);

    double totalTime() const override { return _end; }
    double currentTime() const { return _time; }

protected:
    bool step(double seconds) override;
    void endTweensOf(const void* id) override;
    bool involves(const void* id) const override;
    void onEnd() override;
    void releaseCallbacks() override;

private:
    struct Entry
    {
        double start;
        std::shared_ptr<Motion> motion;
    };

    // Sorted by start; motions of the same start keep the order they were placed in.
    std::vector<Entry> _entries;
    std::map<std::string, double> _labels;
    std::function<void()> _onComplete;
    double _end = 0.0;
    double _lastStart = 0.0;
    double _time = 0.0;
    bool _running = false;

    void place(std::shared_ptr<Motion> motion, double at, const char* method);
};

} // namespace plat
