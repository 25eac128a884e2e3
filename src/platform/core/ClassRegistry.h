// Creates objects from their qualified class names ("korvane.vk.mobile.view.MainScene").
// Game classes register at start; loaded movies add their symbols the same way.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace plat {

// Raised for a name that nothing registered, or a class that is not of the asked base type.
class ClassNotFoundError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ClassRegistry
{
public:
    static ClassRegistry& instance();

    // Registers a factory under a qualified name; Base is the type callers create it as.
    // A name registered twice is an error (a later symbol must not replace an earlier one).
    template <class Base> void add(const std::string& name, std::function<std::shared_ptr<Base>()> factory)
    {
        addEntry(name, std::type_index(typeid(Base)), std::any(std::move(factory)));
    }

    // Registers Derived, made with its default constructor, as a Base.
    template <class Base, class Derived> void add(const std::string& name)
    {
        add<Base>(name, [] { return std::static_pointer_cast<Base>(std::make_shared<Derived>()); });
    }

    // A new instance of the class of that name; throws ClassNotFoundError naming the class.
    template <class Base> std::shared_ptr<Base> create(const std::string& name) const
    {
        const std::any& factory = find(name, std::type_index(typeid(Base)));
        return std::any_cast<const std::function<std::shared_ptr<Base>()>&>(factory)();
    }

    bool contains(const std::string& name) const { return _entries.count(name) > 0; }
    // True when name is registered as a Base.
    template <class Base> bool isA(const std::string& name) const
    {
        auto it = _entries.find(name);
        return it != _entries.end() && it->second.base == std::type_index(typeid(Base));
    }

    void remove(const std::string& name) { _entries.erase(name); }
    std::vector<std::string> names() const;

    // Test hook: forgets every registration.
    void clear() { _entries.clear(); }

private:
    struct Entry
    {
        std::type_index base;
        std::any factory;
    };

    std::unordered_map<std::string, Entry> _entries;

    void addEntry(const std::string& name, std::type_index base, std::any factory);
    const std::any& find(const std::string& name, std::type_index base) const;
};

} // namespace plat
