#include "engine/base/Ref.hpp"

#include <gtest/gtest.h>

namespace {
struct Probe : engine::Ref {
    static inline int alive = 0;
    bool ok = true;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool succeed) { return succeed; }
};
} // namespace

TEST(Ref, MakeRefReturnsNullWhenInitFailsAndFreesTheObject)
{
    EXPECT_FALSE(engine::makeRef<Probe>(false));
    EXPECT_EQ(Probe::alive, 0);
    auto p = engine::makeRef<Probe>(true);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->referenceCount(), 1u);
}

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrains)
{
    {
        auto p = engine::makeRef<Probe>(true);
        p->retain();
        p->autorelease();
    }
    EXPECT_EQ(Probe::alive, 1);
    engine::drainAutoreleasePool();
    EXPECT_EQ(Probe::alive, 0);
}
