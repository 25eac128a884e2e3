// General functions many parts share: clearing records and containers, making an instance of a
// class named by text, UTC day differences, the clock text of countdowns, horizontal centring
// and the record dump of debug lines.
#pragma once

#include "platform/core/ClassRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace vk::utils {

class GF
{
public:
    GF() = delete;

    // Deletes every key of the record (every element of a list); null is ignored.
    static void destroyObject(nlohmann::json& record);

    // Removes every child of a display container; null is ignored.
    template <class ContainerPtr>
    requires requires(const ContainerPtr& c)
    {
        static_cast<bool>(c);
        c->removeChildren();
    }
    static void removeAllChild(const ContainerPtr& container)
    {
        if (container) {
            container->removeChildren();
        }
    }

    // A new instance of the class registered under that qualified name (a game class, or a
    // symbol of a loaded movie), as a Base. Throws plat::ClassNotFoundError naming the class.
    template <class Base> static std::shared_ptr<Base> getClassInstance(const std::string& name)
    {
        return plat::ClassRegistry::instance().create<Base>(name);
    }

    // Centres the object horizontally in parent: x = (parent width - object width) / 2.
    template <class ObjectPtr, class ParentPtr>
    requires requires(const ObjectPtr& o, const ParentPtr& p) { o->setX((p->width() - o->width()) / 2); }
    static void hCenter(const ObjectPtr& object, const ParentPtr& parent)
    {
        if (object && parent) {
            object->setX((parent->width() - object->width()) / 2);
        }
    }
    // The same in the object's own parent; an object without a parent stays where it is.
    template <class ObjectPtr>
    requires requires(const ObjectPtr& o) { o->parent(); }
    static void hCenter(const ObjectPtr& object)
    {
        if (object) {
            hCenter(object, object->parent());
        }
    }

    // UTC calendar days from the day of moment to the day of date (both ms since 1970): 1 from
    // 23:59 yesterday to 00:01 today, 0 within one day, negative when date lies earlier.
    static std::int64_t dayDiff(std::int64_t momentMs, std::int64_t dateMs);
    // ceil((date2 - date1) / one day), both in ms, without cutting to midnight.
    static std::int64_t dateDiffByDay(std::int64_t date1Ms, std::int64_t date2Ms);

    // The clock text of a countdown: "00:59", "60:00" at exactly one hour, "01:01:40" above it.
    // A negative time shows as "00:00".
    static std::string formatTimeString(std::int64_t seconds);

    // The record dump of the log, with arrays written by their text form (elements joined by ",").
    static std::string printObject(const nlohmann::json& record, int depth = 0,
                                   const std::string& prefix = "");
};

} // namespace vk::utils
