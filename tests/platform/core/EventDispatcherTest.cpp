/*
 * Exercises the listener list of a dispatcher, both at rest and while a running dispatch changes
 * it, and the owner token that silences a callback once its owner is gone. The listeners write
 * into locals captured by reference, and the expectations read these right after the dispatch,
 * which works because listeners run before dispatchEventWith returns.
 */
#include "platform/core/EventDispatcher.h"
#include "platform/core/OwnerToken.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using plat::Event;
using plat::EventDispatcher;

TEST(EventDispatcherTest, ListenersRunInOrderWithData)
{
    EventDispatcher dispatcher;
    std::vector<std::string> heard;
    dispatcher.addEventListener("ping", [&](Event& e) { heard.push_back("a:" + e.dataAs<std::string>()); });
    dispatcher.addEventListener("ping", [&](Event& e) { heard.push_back("b:" + e.dataAs<std::string>()); });
    dispatcher.addEventListener("other", [&](Event&) { heard.push_back("wrong"); });
    // The payload is built as a std::string, the type that both listeners ask for through dataAs.
    dispatcher.dispatchEventWith("ping", false, std::string("x"));
    EXPECT_EQ(heard, (std::vector<std::string>{"a:x", "b:x"}));
}

TEST(EventDispatcherTest, RemovalByHandleTypeAndAll)
{
    EventDispatcher dispatcher;
    int a = 0, b = 0;
    auto idA = dispatcher.addEventListener("t", [&](Event&) { ++a; });
    dispatcher.addEventListener("t", [&](Event&) { ++b; });
    dispatcher.removeEventListener(idA);
    dispatcher.dispatchEventWith("t");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // Only the listener that counts b is left for "t" here, so b staying at 1 shows the removal by
    // type.
    dispatcher.removeEventListeners("t");
    dispatcher.dispatchEventWith("t");
    EXPECT_EQ(b, 1);
    dispatcher.addEventListener("u", [&](Event&) { ++a; });
    dispatcher.removeAllEventListeners();
    dispatcher.dispatchEventWith("u");
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(dispatcher.hasEventListener("u"));
}

TEST(EventDispatcherTest, ChangesDuringDispatchUseSnapshot)
{
    EventDispatcher dispatcher;
    int late = 0, removed = 0;
    // Declared ahead of the first listener so that its lambda can refer to it. The real id is
    // assigned below, before the first dispatch reads it.
    plat::ListenerId second = 0;
    dispatcher.addEventListener("t", [&](Event&) {
        dispatcher.addEventListener("t", [&](Event&) { ++late; });
        dispatcher.removeEventListener(second);
    });
    second = dispatcher.addEventListener("t", [&](Event&) { ++removed; });
    dispatcher.dispatchEventWith("t");
    EXPECT_EQ(late, 0) << "a listener added during dispatch waits for the next one";
    EXPECT_EQ(removed, 0) << "a listener removed during dispatch does not run";
    // This round runs the first listener and the one it added last time, so late becomes 1. The
    // first listener adds another one here, which has to wait as well, or late would be 2. It also
    // removes the same id again, which must do no harm.
    dispatcher.dispatchEventWith("t");
    EXPECT_EQ(late, 1);
}

TEST(EventDispatcherTest, ManyListenersRunInOrderAndStillHonourRemovals)
{
    // More listeners than a dispatch keeps on the stack.
    EventDispatcher dispatcher;
    std::vector<int> ran;
    std::vector<plat::ListenerId> ids;
    for (int i = 0; i < 12; ++i) {
        // The index is captured by value because the loop variable is gone when the listeners run.
        // Listener 2 removes listener 10 while 3 to 11 are still waiting, so 10 is the one gap
        // expected in the order.
        ids.push_back(dispatcher.addEventListener("t", [&, i](Event&) {
            ran.push_back(i);
            if (i == 2) {
                dispatcher.removeEventListener(ids[10]);
            }
        }));
    }
    dispatcher.dispatchEventWith("t");
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
}

TEST(EventDispatcherTest, OnceListenerRunsOnce)
{
    EventDispatcher dispatcher;
    int count = 0;
    dispatcher.addOnceListener("t", [&](Event&) { ++count; });
    dispatcher.dispatchEventWith("t");
    dispatcher.dispatchEventWith("t");
    EXPECT_EQ(count, 1);
}

TEST(OwnerTokenTest, CallbackOfGoneOwnerIsSkipped)
{
    int calls = 0;
    std::function<void(int)> bound;
    {
        plat::Owner owner;
        bound = owner.bind(std::function<void(int)>([&](int v) { calls += v; }));
        // This call adds 2 while the owner lives. The call after the block comes too late and must
        // add nothing, so the sum stays 2 instead of reaching 7.
        bound(2);
    }
    bound(5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(plat::OwnerToken().alive()) << "an unbound token never expires";
}

TEST(EventDispatcherTest, ListenerMayDestroyTheDispatcher)
{
    auto dispatcher = std::make_unique<EventDispatcher>();
    int later = 0;
    // The reset destroys the dispatcher while its own dispatchEventWith is still on the call
    // stack, so the dispatch must not touch its members once this listener returns.
    dispatcher->addEventListener("done", [&](Event&) { dispatcher.reset(); });
    dispatcher->addEventListener("done", [&](Event&) { ++later; });
    dispatcher->dispatchEventWith("done");
    EXPECT_FALSE(dispatcher);
    EXPECT_EQ(later, 0) << "the listeners of a destroyed dispatcher do not run on";
}
