#include "support/HeadlessStage.h"

#include "mobile/view/GameStage.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"

#include <functional>
#include <set>
#include <sstream>

namespace testing_support {

namespace {

std::vector<std::string> split(const std::string& path)
{
    std::vector<std::string> segments;
    std::stringstream in(path);
    std::string segment;
    while (std::getline(in, segment, '/')) {
        if (!segment.empty()) {
            segments.push_back(segment);
        }
    }
    return segments;
}

void descendants(plat::DisplayObject& node, std::set<plat::DisplayObject*>& out)
{
    if (auto* container = dynamic_cast<plat::Sprite*>(&node)) {
        for (const auto& child : container->children()) {
            out.insert(child.get());
            descendants(*child, out);
        }
    }
}

// Collects the objects below node whose path from node matches segments[index...].
void match(plat::DisplayObject& node, const std::vector<std::string>& segments, std::size_t index,
           std::set<plat::DisplayObject*>& out)
{
    auto* container = dynamic_cast<plat::Sprite*>(&node);
    if (!container || index == segments.size()) {
        return;
    }
    const std::string& segment = segments[index];
    if (segment == "**") {
        if (index + 1 == segments.size()) {
            descendants(node, out);
            return;
        }
        match(node, segments, index + 1, out); // no level
        for (const auto& child : container->children()) {
            match(*child, segments, index, out); // this level, and maybe more
        }
        return;
    }
    for (const auto& child : container->children()) {
        if (segment != "*" && child->name() != segment) {
            continue;
        }
        if (index + 1 == segments.size()) {
            out.insert(child.get());
        } else {
            match(*child, segments, index + 1, out);
        }
    }
}

bool shown(const plat::DisplayObject& object)
{
    for (const plat::DisplayObject* o = &object; o; o = o->parent()) {
        if (!o->hasVisibleArea()) {
            return false;
        }
    }
    return true;
}

} // namespace

HeadlessStage::HeadlessStage() : _stage(std::make_shared<plat::Stage>(960, 640)), _touches(*_stage) {}

HeadlessStage::HeadlessStage(std::shared_ptr<plat::Stage> stage)
    : _stage(std::move(stage)), _touches(*_stage), _root(_stage->getChildAt(0)), _ownsRoot(false)
{
}

HeadlessStage::~HeadlessStage()
{
    _touches.cancelAll();
    if (_root && _ownsRoot) {
        _root->removeFromParent(true);
    }
}

vk::mobile::view::GameStage& HeadlessStage::buildGameStage()
{
    auto root = std::make_shared<vk::mobile::view::GameStage>();
    setRoot(root);
    return *root;
}

void HeadlessStage::setRoot(std::shared_ptr<plat::DisplayObject> root)
{
    _ownsRoot = true;
    if (_root) {
        _root->removeFromParent(true);
    }
    _root = std::move(root);
    if (_root) {
        _stage->addChild(_root);
    }
}

plat::DisplayObject& HeadlessStage::root() const
{
    return _root ? *_root : *_stage;
}

vk::mobile::view::GameStage* HeadlessStage::gameStage() const
{
    return dynamic_cast<vk::mobile::view::GameStage*>(_root.get());
}

void HeadlessStage::render()
{
    _renderer.render(*_stage);
}

std::vector<plat::DisplayObject*> HeadlessStage::findAll(const std::string& path) const
{
    std::set<plat::DisplayObject*> out;
    const std::vector<std::string> segments = split(path);
    if (!segments.empty()) {
        match(root(), segments, 0, out);
    }
    // Drawing order is the order of a walk from the root, a parent before its children.
    std::vector<plat::DisplayObject*> ordered;
    std::function<void(plat::DisplayObject&)> walk = [&](plat::DisplayObject& node) {
        if (out.count(&node)) {
            ordered.push_back(&node);
        }
        if (auto* container = dynamic_cast<plat::Sprite*>(&node)) {
            for (const auto& child : container->children()) {
                walk(*child);
            }
        }
    };
    walk(root());
    return ordered;
}

plat::DisplayObject* HeadlessStage::find(const std::string& path) const
{
    std::vector<plat::DisplayObject*> all = findAll(path);
    return all.empty() ? nullptr : all.back();
}

std::string HeadlessStage::pathOf(const plat::DisplayObject* object) const
{
    if (!object) {
        return "(nothing)";
    }
    if (object == _stage.get()) {
        return "(stage)";
    }
    std::string path;
    for (const plat::DisplayObject* o = object; o && o != &root(); o = o->parent()) {
        path = (o->name().empty() ? std::string("(unnamed)") : o->name()) + (path.empty() ? "" : "/" + path);
    }
    return path;
}

testing::AssertionResult HeadlessStage::tap(const std::string& path)
{
    plat::DisplayObject* object = find(path);
    if (!object) {
        return testing::AssertionFailure() << "nothing matches " << path;
    }
    return tap(*object);
}

testing::AssertionResult HeadlessStage::tap(plat::DisplayObject& object)
{
    if (object.stage() != _stage.get()) {
        return testing::AssertionFailure() << pathOf(&object) << " is not on the stage";
    }
    if (!shown(object)) {
        return testing::AssertionFailure() << pathOf(&object) << " is not visible";
    }
    const plat::Rectangle bounds = object.getBounds(nullptr);
    const double x = bounds.x + bounds.width / 2;
    const double y = bounds.y + bounds.height / 2;
    plat::DisplayObject* hit = _stage->hitTest({x, y});
    auto* container = dynamic_cast<plat::Sprite*>(&object);
    const bool onTarget = hit == &object || (hit && container && container->contains(hit));
    if (!onTarget) {
        return testing::AssertionFailure() << "tap at (" << x << ", " << y << ") on " << pathOf(&object)
                                           << " hit " << pathOf(hit) << " first";
    }
    _touches.began(1, x, y);
    _touches.ended(1, x, y);
    return testing::AssertionSuccess();
}

std::string HeadlessStage::text(const std::string& path) const
{
    plat::DisplayObject* object = find(path);
    if (auto* field = dynamic_cast<plat::TextField*>(object)) {
        return field->text();
    }
    if (auto* button = dynamic_cast<plat::Button*>(object)) {
        return button->text();
    }
    ADD_FAILURE() << "no text field or button at " << path;
    return {};
}

testing::AssertionResult HeadlessStage::answerPopup(const std::string& button)
{
    return tap("PopupLayer/**/" + button);
}

} // namespace testing_support
