/*
 * Lets a test find, touch and read display objects by slash-separated names. A path is split and
 * matched recursively from the root; findAll() puts the matches into drawing order and find()
 * takes the last of them. Touches by path or object first pass reachable(), which hit-tests the
 * object's centre, and then feed the touch processor with frames in between. Such a frame is the
 * onFrame hook when one is set, so an owner can step its own world, and otherwise a clock step and
 * a render. The readers go through require(), which records a test failure when nothing matches.
 */
#include "support/HeadlessStage.h"

#include "mobile/view/GameStage.h"
#include "platform/core/FrameClock.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <sstream>

namespace testing_support {

namespace {

// began, moved and ended have to carry the same id to count as one finger.
constexpr int TOUCH_ID = 1;
constexpr std::size_t NEAREST_SHOWN = 5;

std::vector<std::string> split(const std::string& path)
{
    std::vector<std::string> segments;
    std::stringstream in(path);
    std::string segment;
    while (std::getline(in, segment, '/')) {
        // Empty parts are dropped, so "/A//B/" reads as A, B, and "" gives no segments at all.
        if (!segment.empty()) {
            segments.push_back(segment);
        }
    }
    return segments;
}

// Adds all that lies below node at any depth, but not node itself. The set matters to match(),
// where "**" can reach one object by several routes.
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
    // An object that cannot hold children ends its branch here, since each remaining segment needs
    // a level below.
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
        // "*" takes exactly one level of any name. Siblings may share a name, and then every one
        // of them is followed.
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

// Every object below node (itself included), a parent before its children, in drawing order.
void walk(plat::DisplayObject& node, const std::function<void(plat::DisplayObject&)>& visit)
{
    visit(node);
    if (auto* container = dynamic_cast<plat::Sprite*>(&node)) {
        for (const auto& child : container->children()) {
            walk(*child, visit);
        }
    }
}

// Levenshtein distance without regard to case, kept in a single row: after round i, row[j] is the
// distance between the first i characters of a and the first j of b. "txt" to "text" gives 1,
// "btnOk" to "BtnOK" gives 0.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal.
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The three choices are dropping a character of a, inserting one of b, and keeping or
            // replacing the current one.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The alpha an object shows with: its own times every parent's.
double shownAlpha(const plat::DisplayObject* object)
{
    double shown = 1.0;
    for (const plat::DisplayObject* o = object; o; o = o->parent()) {
        // An object at 0.5 inside a parent at 0.5 shows with 0.25.
        shown *= o->alpha();
    }
    return shown;
}

// The id in an icon widget's name ("AssetIcon_1300001", "icon1300001").
std::optional<int> iconIdOf(const std::string& name)
{
    for (const std::string prefix : {"AssetIcon_", "icon"}) {
        // The name has to be longer than the prefix, so digits is never empty; all_of would accept
        // an empty string and stoi would then throw.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string digits = name.substr(prefix.size());
        const bool numeric = std::all_of(digits.begin(), digits.end(),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        // Nine digits reach at most 999999999, which fits a 32-bit int, so stoi cannot overflow; a
        // longer number is no id.
        if (numeric && digits.size() <= 9) {
            return std::stoi(digits);
        }
    }
    return std::nullopt;
}

} // namespace

HeadlessStage::HeadlessStage() : _stage(std::make_shared<plat::Stage>(960, 640)), _touches(*_stage) {}

// Wraps a stage that somebody else built: its first child becomes the root for paths, and
// _ownsRoot stays false so that the destructor leaves it in place.
HeadlessStage::HeadlessStage(std::shared_ptr<plat::Stage> stage)
    : _stage(std::move(stage)), _touches(*_stage), _root(_stage->getChildAt(0)), _ownsRoot(false)
{
}

HeadlessStage::~HeadlessStage()
{
    // Touches are cancelled while the objects they are on still stand on the stage.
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
    // From here on the root is removed by this object, even when the stage was handed in from
    // outside. The previous root goes in either case, and a null root leaves the stage without
    // one.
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
    // Without a root, paths start at the stage's own children.
    return _root ? *_root : *_stage;
}

vk::mobile::view::GameStage* HeadlessStage::gameStage() const
{
    return dynamic_cast<vk::mobile::view::GameStage*>(_root.get());
}

void HeadlessStage::frame()
{
    // The hook replaces the whole step, drawing included, so a hook that wants a picture calls
    // render() itself. It must not call frame(), which would come straight back here.
    if (onFrame) {
        onFrame();
        return;
    }
    plat::FrameClock::main().advance(FRAME);
    render();
}

void HeadlessStage::render()
{
    _renderer.render(*_stage);
}

// ---- finding ----

std::vector<plat::DisplayObject*> HeadlessStage::findAll(const std::string& path) const
{
    std::set<plat::DisplayObject*> out;
    const std::vector<std::string> segments = split(path);
    if (!segments.empty()) {
        match(root(), segments, 0, out);
    }
    std::vector<plat::DisplayObject*> ordered;
    // The set is ordered by address, so the tree is walked once more to bring the matches into
    // drawing order.
    walk(root(), [&](plat::DisplayObject& node) {
        if (out.count(&node)) {
            ordered.push_back(&node);
        }
    });
    return ordered;
}

plat::DisplayObject* HeadlessStage::find(const std::string& path) const
{
    std::vector<plat::DisplayObject*> all = findAll(path);
    // The last one drawn lies in front, so when two popups have a button of the same name, the
    // upper one is taken.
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
    // The root itself is left out, so a path made of real names can be given back to find().
    for (const plat::DisplayObject* o = object; o && o != &root(); o = o->parent()) {
        path = (o->name().empty() ? std::string("(unnamed)") : o->name()) + (path.empty() ? "" : "/" + path);
    }
    return path;
}

std::string HeadlessStage::describeMissing(const std::string& path) const
{
    const std::vector<std::string> segments = split(path);
    // The longest start of the path that still matches, and what lies below it.
    std::size_t matched = segments.size();
    std::vector<plat::DisplayObject*> bases;
    // Shorter and shorter starts are tried; the full path is skipped because it is the one that
    // failed. "A/B/C" tries A/B, then A, then falls back to the root.
    while (matched > 0) {
        --matched;
        if (matched == 0) {
            bases = {&root()};
            break;
        }
        std::set<plat::DisplayObject*> out;
        match(root(), std::vector<std::string>(segments.begin(), segments.begin() + matched), 0, out);
        if (!out.empty()) {
            bases.assign(out.begin(), out.end());
            break;
        }
    }
    // The first name of the rest, to rank what is there by how close its name comes.
    std::string wanted;
    // Wildcards say nothing about a name and are passed over. If only wildcards remain, wanted
    // stays empty and the distance is just the length of each name, so short names come first.
    for (std::size_t i = matched; i < segments.size() && wanted.empty(); ++i) {
        if (segments[i] != "*" && segments[i] != "**") {
            wanted = segments[i];
        }
    }
    // The matches themselves count too: after a "**" they are already a level down.
    std::set<plat::DisplayObject*> below;
    for (plat::DisplayObject* base : bases) {
        if (base != &root()) {
            below.insert(base);
        }
        descendants(*base, below);
    }
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (plat::DisplayObject* candidate : below) {
        // Sorting the pairs puts equal distances in order of their paths, so the message does not
        // depend on addresses.
        ranked.emplace_back(editDistance(candidate->name(), wanted), pathOf(candidate));
    }
    std::sort(ranked.begin(), ranked.end());
    std::string message = "nothing matches " + path + "; nearest:";
    if (ranked.empty()) {
        // bases is empty when the path had no segments, as the loop above then never ran.
        const bool atRoot = bases.empty() || bases.front() == &root();
        return message + " (no objects below " + (atRoot ? "the root" : pathOf(bases.front())) + ")";
    }
    for (std::size_t i = 0; i < std::min(ranked.size(), NEAREST_SHOWN); ++i) {
        message += (i == 0 ? " " : ", ") + ranked[i].second;
    }
    return message;
}

plat::DisplayObject* HeadlessStage::require(const std::string& path) const
{
    plat::DisplayObject* object = find(path);
    if (!object) {
        // Records a failure without stopping the test and returns null, so each caller has to
        // handle null.
        ADD_FAILURE() << describeMissing(path);
    }
    return object;
}

// ---- touching ----

testing::AssertionResult HeadlessStage::reachable(plat::DisplayObject& object, plat::Point& at) const
{
    if (object.stage() != _stage.get()) {
        return testing::AssertionFailure() << pathOf(&object) << " is not on the stage";
    }
    // The object may be visible itself and still be hidden by a parent, so the whole chain is
    // checked and the first blocking one is named.
    for (const plat::DisplayObject* o = &object; o; o = o->parent()) {
        if (!o->hasVisibleArea()) {
            return testing::AssertionFailure()
                   << pathOf(&object) << " is not visible"
                   << (o == &object ? std::string() : " (" + pathOf(o) + " is hidden)");
        }
    }
    const plat::Rectangle bounds = object.getBounds(nullptr);
    at = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    // The point in at stays as the touch processor takes it; only the hit test works in the
    // stage's own space, hence the inverted matrix.
    plat::DisplayObject* hit =
        _stage->hitTest(_stage->transformationMatrix().inverted().transformPoint(at.x, at.y));
    auto* container = dynamic_cast<plat::Sprite*>(&object);
    // A hit on something inside the object counts, such as the label of a button. An overlay in
    // front does not, and the message names it.
    const bool onTarget = hit == &object || (hit && container && container->contains(hit));
    if (!onTarget) {
        return testing::AssertionFailure() << "tap at (" << at.x << ", " << at.y << ") on " << pathOf(&object)
                                           << " hit " << pathOf(hit) << " first";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult HeadlessStage::tap(const std::string& path)
{
    plat::DisplayObject* object = find(path);
    if (!object) {
        return testing::AssertionFailure() << describeMissing(path);
    }
    return tap(*object);
}

testing::AssertionResult HeadlessStage::tap(plat::DisplayObject& object)
{
    plat::Point at;
    testing::AssertionResult reached = reachable(object, at);
    if (reached) {
        tapAt(at.x, at.y);
    }
    return reached;
}

void HeadlessStage::tapAt(double x, double y)
{
    // A frame runs between press and release, so the scene sees the finger down. None follows the
    // release, so whatever needs time afterwards has to be pumped by the caller.
    _touches.began(TOUCH_ID, x, y);
    frame();
    _touches.ended(TOUCH_ID, x, y);
}

testing::AssertionResult HeadlessStage::drag(const std::string& path, double dx, double dy, int steps)
{
    plat::DisplayObject* object = find(path);
    if (!object) {
        return testing::AssertionFailure() << describeMissing(path);
    }
    plat::Point at;
    testing::AssertionResult reached = reachable(*object, at);
    if (reached) {
        drag(at, dx, dy, steps);
    }
    return reached;
}

void HeadlessStage::drag(plat::Point from, double dx, double dy, int steps)
{
    // At least one step, which also keeps the division below from dividing by 0.
    steps = std::max(steps, 1);
    _touches.began(TOUCH_ID, from.x, from.y);
    frame();
    for (int i = 1; i <= steps; ++i) {
        // part ends at exactly 1: dx = 100 in 4 steps moves to 25, 50, 75 and 100, so the release
        // happens where the last move ended.
        const double part = static_cast<double>(i) / steps;
        _touches.moved(TOUCH_ID, from.x + dx * part, from.y + dy * part);
        frame();
    }
    _touches.ended(TOUCH_ID, from.x + dx, from.y + dy);
}

testing::AssertionResult HeadlessStage::answerPopup(const std::string& button)
{
    // The leading layer name keeps a button of the same name in the scene underneath from being
    // taken.
    const std::string path = "PopupLayer/**/" + button;
    // At rest: the same place and alpha in two frames running.
    auto state = [&]() -> std::optional<std::vector<double>> {
        // Looked up anew each time, as the popup may appear or be replaced while frames pass,
        // which would leave a kept pointer stale.
        plat::DisplayObject* object = find(path);
        if (!object) {
            return std::nullopt;
        }
        const plat::Rectangle b = object->getBounds(nullptr);
        return std::vector<double>{b.x, b.y, b.width, b.height, shownAlpha(object)};
    };
    std::optional<std::vector<double>> before = state();
    for (int i = 0; i < POPUP_FRAMES; ++i) {
        frame();
        std::optional<std::vector<double>> now = state();
        // Two missing objects also compare equal, so now has to hold a value before it counts as
        // rest.
        if (now && now == before) {
            break;
        }
        before = now;
    }
    // Runs even if the popup never came or never settled; the tap's own checks then give the
    // reason.
    return tap(path);
}

// ---- reading ----

std::string HeadlessStage::text(const std::string& path) const
{
    plat::DisplayObject* object = require(path);
    if (!object) {
        return {};
    }
    if (auto* field = dynamic_cast<plat::TextField*>(object)) {
        return field->text();
    }
    if (auto* button = dynamic_cast<plat::Button*>(object)) {
        return button->text();
    }
    ADD_FAILURE() << "no text field or button at " << path << " (" << pathOf(object) << ")";
    return {};
}

testing::AssertionResult HeadlessStage::isVisible(const std::string& path) const
{
    // A missing object is recorded as a failure at once, so a test that expects false does not
    // pass merely because the path is wrong.
    plat::DisplayObject* object = require(path);
    if (!object) {
        return testing::AssertionFailure() << "nothing matches " << path;
    }
    if (object->stage() != _stage.get()) {
        return testing::AssertionFailure() << pathOf(object) << " is not on the stage";
    }
    // Only the visible flags along the chain are read, so an object covered by another still
    // passes here, while tap() would refuse it.
    for (const plat::DisplayObject* o = object; o; o = o->parent()) {
        if (!o->visible()) {
            return testing::AssertionFailure()
                   << pathOf(object) << " is hidden" << (o == object ? std::string() : " by " + pathOf(o));
        }
    }
    return testing::AssertionSuccess() << pathOf(object) << " is visible";
}

double HeadlessStage::alpha(const std::string& path) const
{
    plat::DisplayObject* object = require(path);
    return object ? shownAlpha(object) : 0.0;
}

double HeadlessStage::ownAlpha(const std::string& path) const
{
    plat::DisplayObject* object = require(path);
    return object ? object->alpha() : 0.0;
}

testing::AssertionResult HeadlessStage::isEnabled(const std::string& path) const
{
    plat::DisplayObject* object = require(path);
    if (!object) {
        return testing::AssertionFailure() << "nothing matches " << path;
    }
    auto* button = dynamic_cast<plat::Button*>(object);
    if (!button) {
        // Recorded separately from the result, so expecting "not enabled" fails for something that
        // is no button.
        ADD_FAILURE() << pathOf(object) << " is not a button";
        return testing::AssertionFailure() << pathOf(object) << " is not a button";
    }
    if (!button->enabled()) {
        return testing::AssertionFailure() << pathOf(object) << " is disabled";
    }
    return testing::AssertionSuccess() << pathOf(object) << " is enabled";
}

testing::AssertionResult HeadlessStage::isTouchable(const std::string& path) const
{
    plat::DisplayObject* object = require(path);
    if (!object) {
        return testing::AssertionFailure() << "nothing matches " << path;
    }
    // One untouchable parent is enough to block the object, so the whole chain has to agree.
    for (const plat::DisplayObject* o = object; o; o = o->parent()) {
        if (!o->touchable()) {
            return testing::AssertionFailure() << pathOf(object) << " is untouchable"
                                               << (o == object ? std::string() : " through " + pathOf(o));
        }
    }
    return testing::AssertionSuccess() << pathOf(object) << " is touchable";
}

std::optional<int> HeadlessStage::iconId(const std::string& path) const
{
    std::vector<int> ids = iconIds(path);
    // The first id in drawing order, or none when the object holds no icon.
    return ids.empty() ? std::nullopt : std::optional<int>(ids.front());
}

std::vector<int> HeadlessStage::iconIds(const std::string& path) const
{
    std::vector<int> ids;
    plat::DisplayObject* object = require(path);
    if (!object) {
        return ids;
    }
    // An icon widget's own pictures carry icon names too ("icon" + id): count a widget once.
    std::set<const plat::DisplayObject*> widgets;
    walk(*object, [&](plat::DisplayObject& node) {
        // walk() visits parents first, so a widget is already in the set when its pictures come
        // up. The climb includes object itself and stops above it. "AssetIcon_7" holding "icon7"
        // gives 7 once, while two separate widgets with id 7 give it twice.
        for (const plat::DisplayObject* o = node.parent(); o && o != object->parent(); o = o->parent()) {
            if (widgets.count(o)) {
                return;
            }
        }
        if (std::optional<int> id = iconIdOf(node.name())) {
            ids.push_back(*id);
            widgets.insert(&node);
        }
    });
    return ids;
}

} // namespace testing_support
