/*
 * Follows one pool through acquire, release and clear, and uses the created, idle and reset counts
 * to tell a reused object from a new one. Ownership moves out and back as a unique_ptr, and the
 * reset function runs when an object is returned.
 */
#include "platform/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
struct Request
{
    std::string url;
};
} // namespace

TEST(ObjectPoolTest, ReusesReturnedObjectsAndMakesNewOnesWhenEmpty)
{
    int resets = 0;
    plat::ObjectPool<Request> pool([] { return std::make_unique<Request>(); },
                                   [&](Request& r) {
                                       r.url.clear();
                                       ++resets;
                                   });
    auto a = pool.acquire();
    auto b = pool.acquire();
    EXPECT_EQ(pool.createdCount(), 2u);
    a->url = "https://example.invalid/a";
    // The address is noted before the pointer moves into the pool, to recognise the object later.
    Request* first = a.get();
    pool.release(std::move(a));
    // A null adds no idle object and triggers no reset.
    pool.release(nullptr);
    EXPECT_EQ(pool.idleCount(), 1u);
    EXPECT_EQ(resets, 1);

    auto again = pool.acquire();
    EXPECT_EQ(again.get(), first);
    EXPECT_TRUE(again->url.empty()) << "nothing of the last use comes back";
    EXPECT_EQ(pool.createdCount(), 2u);

    pool.release(std::move(again));
    pool.release(std::move(b));
    // Both idle objects are dropped, so the next acquire has to create a third. The created count
    // keeps running across a clear.
    pool.clear();
    EXPECT_EQ(pool.idleCount(), 0u);
    auto fresh = pool.acquire();
    EXPECT_EQ(pool.createdCount(), 3u);
}
