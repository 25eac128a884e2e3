// The fake views count their waiting completions on themselves: a view that goes must take its
// own along and leave the others in order, and a queue that goes first must let go of its views.
#include "support/UnitFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using unit_fakes::FakeCharacterView;
using unit_fakes::Stage;

std::vector<int>& delivered()
{
    static std::vector<int> ids;
    return ids;
}

void noteDelivery(FakeCharacterView& view)
{
    delivered().push_back(view.unitId);
}

class FakeViewQueueTest : public ::testing::Test
{
public:
    FakeViewQueueTest()
    {
        delivered().clear();
        Stage::current() = &stage;
    }
    ~FakeViewQueueTest() override { Stage::current() = nullptr; }

    static std::shared_ptr<FakeCharacterView> view(int id)
    {
        auto made = std::make_shared<FakeCharacterView>();
        made->unitId = id;
        return made;
    }

    Stage stage;
};

TEST_F(FakeViewQueueTest, AViewThatGoesTakesItsCompletionsAndTheRestKeepTheirOrder)
{
    auto a = view(1);
    auto b = view(2);
    b->later(noteDelivery, 1);
    a->later(noteDelivery, 0);
    stage.later([] { delivered().push_back(0); }, 0);
    b->later(noteDelivery, 0);
    a.reset();
    EXPECT_EQ(stage.queue.size(), 4u) << "a gone view's completions are skipped, not dropped from the count";

    stage.queue.deliverFrame();
    EXPECT_EQ(delivered(), (std::vector<int>{2, 0, 2})) << "due in one frame: in the order made";
    EXPECT_TRUE(stage.queue.empty());
}

TEST_F(FakeViewQueueTest, AClearedQueueLetsGoOfItsViews)
{
    auto a = view(1);
    a->later(noteDelivery, 3);
    {
        Stage other;
        Stage::current() = &other;
        EXPECT_THROW(a->later(noteDelivery, 0), std::logic_error) << "a view waits in one queue at a time";
        stage.queue.clear();
        a->later(noteDelivery, 0);
        other.queue.deliverFrame();
        EXPECT_EQ(delivered(), (std::vector<int>{1}));
        a->later(noteDelivery, 0);
    }
    // The other stage went with a completion of the view waiting: the view forgets it.
    Stage::current() = &stage;
    a->later(noteDelivery, 0);
    stage.queue.deliverFrame();
    EXPECT_EQ(delivered(), (std::vector<int>{1, 1}));
    a.reset();
}

} // namespace
