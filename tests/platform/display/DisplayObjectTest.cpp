// The display tree: transforms and bounds, stretching, child order, stage notices, bubbling,
// ownership and disposal.
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace plat;

namespace {

// The tolerance is needed because cos(pi / 2) in doubles is about 6e-17 instead of 0, so bounds
// taken through a rotation are a hair off the round numbers expected here.
void expectRect(const Rectangle& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

} // namespace

TEST(DisplayObjectTest, BoundsFollowPositionPivotScaleAndRotation)
{
    struct Case
    {
        const char* what;
        double x, y, pivotX, pivotY, scaleX, scaleY, rotation;
        Rectangle expected;
    };
    // Each point is moved by minus the pivot, scaled, rotated, then moved to x, y. In the mirrored
    // row the x range 0..100 becomes -50..50 around the pivot, flips onto itself and lands at
    // 50..150. The quarter turn maps (x, y) to (-y, x), so a 100 x 50 box covers x -50..0 and y
    // 0..100.
    const Case cases[] = {
        {"plain", 10, 20, 0, 0, 1, 1, 0, {10, 20, 100, 50}},
        {"pivot at centre", 10, 20, 50, 25, 1, 1, 0, {-40, -5, 100, 50}},
        {"scaled", 0, 0, 0, 0, 2, 0.5, 0, {0, 0, 200, 25}},
        {"mirrored about its pivot", 100, 0, 50, 0, -1, 1, 0, {50, 0, 100, 50}},
        {"flipped vertically", 0, 100, 0, 0, 1, -1, 0, {0, 50, 100, 50}},
        {"quarter turn", 0, 0, 0, 0, 1, 1, std::numbers::pi / 2, {-50, 0, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite root;
        auto quad = std::make_shared<Quad>(100, 50);
        quad->setX(c.x);
        quad->setY(c.y);
        quad->setPivotX(c.pivotX);
        quad->setPivotY(c.pivotY);
        quad->setScaleX(c.scaleX);
        quad->setScaleY(c.scaleY);
        quad->setRotation(c.rotation);
        root.addChild(quad);
        expectRect(quad->getBounds(&root), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        // The root holds nothing but this quad, and its bounds in its own space leave its own
        // transform out, so both calls must give the same rectangle.
        expectRect(root.getBounds(&root), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(DisplayObjectTest, ConvertsPointsBetweenSpacesBothWays)
{
    Stage stage;
    auto outer = std::make_shared<Sprite>();
    outer->setX(100);
    outer->setScale(2);
    auto inner = std::make_shared<Sprite>();
    inner->setY(10);
    inner->setRotation(std::numbers::pi / 2);
    stage.addChild(outer);
    outer->addChild(inner);

    // The quarter turn takes (5, 0) to (0, 5), inner's y of 10 makes that (0, 15), and outer's
    // scale of 2 and x of 100 give (100, 30).
    Point global = inner->localToGlobal({5, 0});
    EXPECT_NEAR(global.x, 100, 1e-9); // (0, 5) in outer, doubled
    EXPECT_NEAR(global.y, 30, 1e-9);
    Point back = inner->globalToLocal(global);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // With no children there is no area to enclose, so the result is a rectangle of zero size at
    // inner's position within outer, and not one at the origin.
    expectRect(inner->getBounds(outer.get()), 0, 10, 0, 0); // an empty container is a point
}

TEST(DisplayObjectTest, SizeSettersStretchAndKeepMirroring)
{
    Sprite root;
    auto quad = std::make_shared<Quad>(100, 50);
    root.addChild(quad);
    // The mirroring has to be set before the width: setWidth takes the size of the new scale from
    // 300 / 100 and the sign from the current scale, which gives -3. The width then still reads as
    // a positive 300.
    quad->setScaleX(-1);
    quad->setWidth(300);
    quad->setHeight(25);
    EXPECT_DOUBLE_EQ(quad->scaleX(), -3);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(quad->width(), 300);

    quad->setScaleY(0); // a zero scale hides the size; setting it again still works
    // The scale must come from the unscaled height, 100 / 50 = 2. Working from the current height
    // would divide by the 0 that the zero scale has just produced.
    quad->setHeight(100);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 2);
}

TEST(DisplayObjectTest, AlphaAndRotationStayInRange)
{
    Quad quad(1, 1);
    quad.setAlpha(1.5);
    EXPECT_EQ(quad.alpha(), 1.0);
    quad.setAlpha(-1);
    EXPECT_EQ(quad.alpha(), 0.0);
    // Angles are brought back by whole turns: 3 pi / 2 less 2 pi is -pi / 2. Alpha, in contrast,
    // is clamped to 0..1.
    quad.setRotation(3 * std::numbers::pi / 2);
    EXPECT_NEAR(quad.rotation(), -std::numbers::pi / 2, 1e-12);
}

TEST(DisplayObjectTest, ChildListOperations)
{
    Sprite box;
    auto a = std::make_shared<Quad>(1, 1);
    auto b = std::make_shared<Quad>(1, 1);
    auto c = std::make_shared<Quad>(1, 1);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    box.addChild(a);
    box.addChild(b);
    box.addChildAt(c, 0); // c a b
    EXPECT_EQ(box.getChildIndex(c.get()), 0);
    // Here c is already a child, so the call moves it and adds no second entry. An index past the
    // end counts as the end, so 99 is not an error.
    box.addChildAt(c, 99); // moves to the top: a b c
    EXPECT_EQ(box.getChildAt(2), c);
    box.setChildIndex(a.get(), 1);      // b a c
    box.swapChildren(b.get(), c.get()); // c a b
    EXPECT_EQ(box.getChildAt(0)->name(), "c");
    EXPECT_EQ(box.getChildAt(2)->name(), "b");
    EXPECT_EQ(box.getChildByName("a"), a);
    EXPECT_EQ(box.getChildByName("nope"), nullptr);
    // An index outside the list, on either side, gives null and does not throw.
    EXPECT_EQ(box.getChildAt(3), nullptr);
    EXPECT_EQ(box.getChildAt(-1), nullptr);

    Sprite other;
    // A child has one parent at a time, so adding it elsewhere takes it out of its old list first.
    // That leaves box with c b.
    other.addChild(a); // taken from box
    EXPECT_EQ(a->parent(), &other);
    EXPECT_EQ(box.numChildren(), 2);

    // Both indices are inclusive, so 0, 0 removes exactly one child and does not stand for an
    // empty range.
    box.removeChildren(0, 0); // only c
    EXPECT_EQ(box.numChildren(), 1);
    EXPECT_EQ(box.getChildAt(0), b);
    EXPECT_EQ(c->parent(), nullptr);
}

TEST(DisplayObjectTest, RefusesToMakeACycle)
{
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    // The outer sprite is an ancestor of inner, so this call must leave the tree as it was. If it
    // went through, the two would own each other and walks up the parents would never end.
    inner->addChild(outer);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(inner->numChildren(), 0);
}

TEST(DisplayObjectTest, StageNoticesReachTheWholeSubtree)
{
    Stage stage;
    auto panel = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(1, 1);
    // The two are joined before any listener exists, so this step leaves no entry in the list.
    panel->addChild(child);
    std::vector<std::string> heard;
    for (auto* object :
         {static_cast<DisplayObject*>(panel.get()), static_cast<DisplayObject*>(child.get())}) {
        for (const char* type :
             {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
            bool isPanel = object == panel.get();
            // isPanel is captured by value because it ends with each pass of the loop while the
            // listener lives on. The list outlives the listeners' use and is captured by
            // reference.
            object->addEventListener(type, [&heard, isPanel](Event& e) {
                heard.push_back((isPanel ? "panel " : "child ") + e.type());
            });
        }
    }
    heard.clear();
    stage.addChild(panel);
    // Only the object that was added hears "added", while "addedToStage" goes through its whole
    // subtree, parent before child.
    EXPECT_EQ(heard, (std::vector<std::string>{"panel added", "panel addedToStage", "child addedToStage"}));
    heard.clear();
    panel->removeFromParent();
    EXPECT_EQ(heard, (std::vector<std::string>{"panel removed", "panel removedFromStage",
                                               "child removedFromStage"}));
    EXPECT_FALSE(panel->isDisposed()); // kept alive and usable for its holder
    heard.clear();
    Sprite offStage;
    offStage.addChild(panel);
    // The new parent is not on a stage, so no stage notice may follow, neither for the panel nor
    // for its child.
    EXPECT_EQ(heard, std::vector<std::string>{"panel added"});
}

TEST(DisplayObjectTest, CustomEventsBubbleWithTheirData)
{
    Sprite root;
    auto middle = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    root.addChild(middle);
    middle->addChild(leaf);
    std::vector<std::string> path;
    int seen = 0;
    root.addEventListener("hit", [&](Event& e) {
        path.push_back("root");
        seen = e.dataAs<int>();
        EXPECT_EQ(e.target(), leaf.get());
        EXPECT_EQ(e.currentTarget(), &root);
    });
    middle->addEventListener("hit", [&](Event&) { path.push_back("middle"); });
    // The event climbs from the leaf through its parents. The target stays the leaf all the way,
    // while currentTarget is the object whose listener is running. The 42 travels as the event's
    // data and is read back by type.
    leaf->dispatchEventWith("hit", true, 42);
    EXPECT_EQ(path, (std::vector<std::string>{"middle", "root"}));
    EXPECT_EQ(seen, 42);

    path.clear();
    // Without bubbling the event stays at the leaf, which has no listener of its own, so nothing
    // is recorded.
    leaf->dispatchEventWith("hit", false);
    EXPECT_TRUE(path.empty());
}

TEST(DisplayObjectTest, ListenerMayDropTheTargetAndItsParentsDuringDispatch)
{
    auto root = std::make_shared<Sprite>();
    auto panel = std::make_shared<Sprite>();
    auto button = std::make_shared<Quad>(1, 1);
    root->addChild(panel);
    panel->addChild(button);
    std::weak_ptr<Quad> watch = button;
    bool rootHeard = false;
    panel->addEventListener("triggered", [&](Event&) {
        // After these three lines neither the tree nor the test owns the panel or the button, yet
        // both are still in the middle of the dispatch. The dispatch itself has to keep them alive
        // until it returns.
        panel->removeFromParent(true); // the panel closes itself from its button's event
        panel.reset();
        button.reset();
    });
    root->addEventListener("triggered", [&](Event&) { rootHeard = true; });
    // The shared pointer from lock() is a temporary that ends with this statement. Keeping it in a
    // variable would make the test an owner, and the weak pointer could not expire below.
    auto* raw = watch.lock().get();
    raw->dispatchEventWith("triggered", true);
    EXPECT_TRUE(watch.expired()); // freed once the dispatch let go
    EXPECT_FALSE(rootHeard);      // it left the tree, so the event stopped there
}

TEST(DisplayObjectTest, DisposeFreesChildrenAndListeners)
{
    auto box = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(1, 1);
    std::weak_ptr<Quad> watch = child;
    box->addChild(child);
    child->addEventListener("x", [](Event&) {});
    // From here the box is the child's only owner, so the weak pointer shows whether dispose()
    // really let go of it.
    child.reset();
    box->addEventListener("x", [](Event&) {});
    box->dispose();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_FALSE(box->hasEventListener("x"));

    Sprite parent;
    auto other = std::make_shared<Quad>(1, 1);
    parent.addChild(other);
    // The second argument asks for disposal as well as removal. The test still holds the object,
    // so its state can be read afterwards: disposed does not mean freed.
    parent.removeChild(other.get(), true);
    EXPECT_TRUE(other->isDisposed());
    EXPECT_EQ(other->parent(), nullptr);
}
