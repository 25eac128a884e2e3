// Hit-testing and touch delivery: the deepest touchable object wins, untouchable ones let touches
// through, a touch stays with the object it began on, and hover, taps and several fingers.
#include "platform/display/TouchProcessor.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// x and y are in the parent's coordinates. Quads added later to the same parent lie on top of
// earlier ones, and the hit tests rely on that order of calls.
std::shared_ptr<Quad> addQuad(Sprite& parent, const std::string& name, double x, double y, double w, double h)
{
    auto quad = std::make_shared<Quad>(w, h);
    quad->setName(name);
    quad->setX(x);
    quad->setY(y);
    parent.addChild(quad);
    return quad;
}

// The stage is recognised by its address, so it reads "stage" even in tests that never name it.
// "none" means that not even the stage took the point.
std::string nameAt(Stage& stage, double x, double y)
{
    DisplayObject* hit = stage.hitTest({x, y});
    return hit ? (hit == &stage ? "stage" : hit->name()) : "none";
}

// Records "name phase" for every touch event that reaches an object.
struct Recorder
{
    std::vector<std::string> lines;
    // The listener keeps a pointer to this recorder and a reference to the object, so both must
    // still exist whenever a touch event is sent.
    void watch(DisplayObject& object)
    {
        object.addEventListener(TouchEvent::TOUCH, [this, &object](Event& e) {
            const TouchEvent* te = TouchEvent::from(e);
            // A fatal assertion returns from the enclosing function, which works here because the
            // lambda returns nothing.
            ASSERT_NE(te, nullptr);
            // Asks for a touch that concerns this object. An event without one is how a hover
            // target learns that the pointer has left, and it is recorded as "out".
            auto touch = te->getTouch(&object);
            lines.push_back(object.name() + " " +
                            (touch
                                 ? std::string(touchPhaseName(touch->phase)) + " " + std::to_string(touch->id)
                                 : std::string("out")));
        });
    }
};

} // namespace

TEST(TouchProcessorTest, HitTestFindsTheDeepestTouchableObject)
{
    Stage stage;
    auto panel = std::make_shared<Sprite>();
    panel->setName("panel");
    panel->setX(100);
    stage.addChild(panel);
    addQuad(*panel, "back", 0, 0, 200, 200);
    addQuad(*panel, "front", 50, 50, 50, 50);
    auto glass = addQuad(stage, "glass", 0, 0, 960, 640);
    glass->setTouchable(false); // drawn over everything, touched by nothing

    // The panel sits at x 100, so stage point (160, 60) is (60, 60) inside it. That lies in both
    // quads, and "front" wins because it was added last.
    EXPECT_EQ(nameAt(stage, 160, 60), "front");
    EXPECT_EQ(nameAt(stage, 110, 10), "back");
    // x 10 is left of the panel and only the untouchable glass covers it, so the touch falls
    // through to the stage itself.
    EXPECT_EQ(nameAt(stage, 10, 10), "stage");
    // A point beyond the stage's own area hits nothing, not even the stage.
    EXPECT_EQ(nameAt(stage, 2000, 10), "none");

    // A hidden object takes no touches either, so the quad below it gets them.
    panel->getChildByName("front")->setVisible(false);
    EXPECT_EQ(nameAt(stage, 160, 60), "back");
    panel->setTouchable(false); // a container blocks its whole subtree
    EXPECT_EQ(nameAt(stage, 160, 60), "stage");
    panel->setTouchable(true);

    // The clip rectangle is in the panel's own coordinates. Stage point (250, 150) is (150, 150)
    // there: inside the 200 x 200 "back" but past the clip edge at 100.
    panel->setClipRect(Rectangle(0, 0, 100, 100));
    EXPECT_EQ(nameAt(stage, 250, 150), "stage"); // inside "back" but clipped away
    // This is (50, 50) in the panel, within the clip. "front" also covers it but is still hidden
    // from the step above.
    EXPECT_EQ(nameAt(stage, 150, 50), "back");

    stage.setTouchable(false); // the stage-wide gate
    EXPECT_EQ(nameAt(stage, 150, 50), "none");
}

TEST(TouchProcessorTest, HitTestFollowsTransforms)
{
    Stage stage;
    auto holder = std::make_shared<Sprite>();
    holder->setX(300);
    holder->setScaleX(-1); // mirrored: its content extends to the left of x 300
    stage.addChild(holder);
    addQuad(*holder, "mirrored", 0, 0, 100, 100);
    // The mirrored local x is 300 - 250 = 50, inside the quad. For stage x 350 it would be -50,
    // outside, although an unmirrored quad would lie there.
    EXPECT_EQ(nameAt(stage, 250, 50), "mirrored");
    EXPECT_EQ(nameAt(stage, 350, 50), "stage");
}

TEST(TouchProcessorTest, AnObjectScaledToNothingTakesNoTouch)
{
    // A progress fill scaled to 0 has no inverse transform: it must not catch every touch.
    Stage stage;
    auto under = addQuad(stage, "under", 0, 0, 960, 640);
    auto fill = addQuad(stage, "fill", 190, 40, 142, 12);
    fill->setScaleX(0);
    EXPECT_EQ(nameAt(stage, 480, 560), "under");
    // This point is on the left edge of the collapsed fill, the one place where a zero-width
    // object might still seem to match.
    EXPECT_EQ(nameAt(stage, 190, 45), "under");
    // Once it has a width again the fill takes touches: 142 * 0.5 = 71, so it covers x 190 to 261.
    // That includes 200 but not 480.
    fill->setScaleX(0.5);
    EXPECT_EQ(nameAt(stage, 200, 45), "fill");
    EXPECT_EQ(nameAt(stage, 480, 560), "under");
    auto flat = std::make_shared<Sprite>();
    // Here the container is flattened, not the quad, so the missing inverse has to be noticed on
    // the way down to the child.
    flat->setScaleY(0);
    stage.addChild(flat);
    addQuad(*flat, "flattened", 0, 0, 960, 640);
    EXPECT_EQ(nameAt(stage, 480, 560), "under");
}

TEST(TouchProcessorTest, TouchStaysWithTheObjectItBeganOnAndBubbles)
{
    testing_support::TestClock clock;
    Stage stage;
    stage.setName("stage");
    auto a = addQuad(stage, "a", 0, 0, 100, 100);
    auto b = addQuad(stage, "b", 200, 0, 100, 100);
    Recorder rec;
    rec.watch(*a);
    rec.watch(*b);
    rec.watch(stage);
    // Works on the stage by reference, so the stage is declared first and outlives it.
    TouchProcessor touches(stage);

    touches.began(1, 50, 50);
    touches.moved(1, 250, 50); // over b now, still a's touch
    touches.ended(1, 250, 50);
    // The stage's lines come from bubbling, after the target's own. They show a phase and not
    // "out", so a touch on a child also counts as a touch for its ancestors. "b" never appears,
    // although the finger ends over it.
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"a began 1", "stage began 1", "a moved 1", "stage moved 1",
                                                   "a ended 1", "stage ended 1"}));
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST(TouchProcessorTest, SeveralFingersKeepTheirIds)
{
    testing_support::TestClock clock;
    Stage stage;
    auto a = addQuad(stage, "a", 0, 0, 100, 100);
    auto b = addQuad(stage, "b", 200, 0, 100, 100);
    std::vector<std::pair<int, TouchPhase>> seenByB;
    b->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        // Walks all touches of the event, not just those on b, so that the other finger shows up
        // too.
        for (const Touch& t : TouchEvent::from(e)->touches()) {
            seenByB.emplace_back(t.id, t.phase);
        }
    });
    TouchProcessor touches(stage);
    touches.began(1, 50, 50);
    // The first began went to a, so b has heard nothing until now and its list starts with this
    // event.
    touches.began(2, 250, 50);
    EXPECT_EQ(touches.activeTouchCount(), 2u);
    // b's event carries both touches: its own as it changed, the other one as stationary.
    EXPECT_EQ(seenByB,
              (std::vector<std::pair<int, TouchPhase>>{{1, TouchPhase::Stationary}, {2, TouchPhase::Began}}));
    // Both fingers are still down here, and dropping them must leave no touch active.
    touches.cancelAll();
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST(TouchProcessorTest, HoverTellsTheOldTargetWhenThePointerLeaves)
{
    testing_support::TestClock clock;
    Stage stage;
    stage.setName("stage");
    auto a = addQuad(stage, "a", 0, 0, 100, 100);
    auto b = addQuad(stage, "b", 200, 0, 100, 100);
    Recorder rec;
    rec.watch(*a);
    rec.watch(*b);
    TouchProcessor touches(stage);
    touches.hover(50, 50);
    // A move within the same object is reported again, hence two equal lines for "a".
    touches.hover(60, 50);
    // Crossing to another object sends two events, and the old target hears that it lost the
    // pointer before the new one hears of it. Four calls therefore give five lines.
    touches.hover(250, 50);
    touches.hoverOut();
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"a hover 0", "a hover 0", "a out", "b hover 0", "b out"}));
    EXPECT_EQ(touches.hoverTarget(), nullptr);
}

TEST(TouchProcessorTest, CountsQuickTapsAtOnePlace)
{
    testing_support::TestClock clock;
    Stage stage;
    auto a = addQuad(stage, "a", 0, 0, 100, 100);
    std::vector<int> counts;
    a->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        // A tap has more than one phase. Filtering on Began counts each tap once.
        if (auto t = TouchEvent::from(e)->getTouch(a.get(), TouchPhase::Began)) {
            counts.push_back(t->tapCount);
        }
    });
    TouchProcessor touches(stage);
    touches.tap(10, 10);
    clock.advance(0.1);
    // Two units away and 0.1 later still counts as the same place and a quick repeat, so the count
    // rises to 2.
    touches.tap(12, 10);
    clock.advance(0.5);
    // The place is unchanged, so only the pause of 0.5 can set the count back to 1.
    touches.tap(12, 10);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

TEST(TouchProcessorTest, TargetRemovedMidTouchIsReleasedSafely)
{
    testing_support::TestClock clock;
    Stage stage;
    auto a = addQuad(stage, "a", 0, 0, 100, 100);
    TouchProcessor touches(stage);
    touches.began(1, 10, 10);
    // The object leaves the stage while its touch is still active, and the next line gives up the
    // test's own reference.
    a->removeFromParent(true);
    a.reset();
    // The finger goes on after its object is gone. Both calls must cope with the lost target, and
    // the touch must still leave the active list when it ends.
    touches.moved(1, 20, 20);
    touches.ended(1, 20, 20);
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}
