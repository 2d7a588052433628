/*
 * Checks reference counting through objects that count how many of them are alive. The creation
 * helpers must return one owned reference, or null with the object already freed when
 * initialisation fails. The last two tests let the owner go first and show that the object lasts
 * until the pool is drained.
 */
#include "engine/base/Ref.hpp"

#include <gtest/gtest.h>

namespace {
struct Probe : engine::Ref {
    // Shared by all tests here, so each has to let go of its objects for the next one to count
    // from 0.
    static inline int alive = 0;
    bool ok = true;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool succeed) { return succeed; }
};

// Made only through create(), as engine classes are.
class Guarded : public Probe {
public:
    static engine::RefPtr<Guarded> create(int value)
    {
        // The initialiser is protected and can be named only inside the class; the helper calls it
        // through the pointer and needs no access of its own.
        return engine::adoptIfInit(new Guarded(), &Guarded::initWithValue, value);
    }
    static engine::RefPtr<Guarded> createInherited(bool succeed)
    {
        // This pointer has the type of a Probe member, since init is declared there, so the helper
        // must accept a base class member for a Guarded object.
        return engine::adoptIfInit(new Guarded(), &Guarded::init, succeed);
    }
    static engine::RefPtr<Guarded> createTwice(int value)
    {
        // A callable may chain steps. With 3 the second call stores 6; with -3 the first fails and
        // the second never runs.
        return engine::adoptIfInit(new Guarded(),
                                   [&](Guarded& g) { return g.initWithValue(value) && g.initWithValue(value * 2); });
    }
    int value = 0;

protected:
    Guarded() = default;
    bool initWithValue(int v)
    {
        value = v;
        return v >= 0;
    }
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

TEST(Ref, AdoptIfInitRunsTheNamedInitialiserAndFreesTheObjectWhenItFails)
{
    EXPECT_FALSE(Guarded::create(-1));
    EXPECT_FALSE(Guarded::createInherited(false));
    EXPECT_FALSE(Guarded::createTwice(-3));
    // Three failed creations, one for each form of initialiser, and none may leave an object
    // behind.
    EXPECT_EQ(Probe::alive, 0);

    auto named = Guarded::create(4);
    auto inherited = Guarded::createInherited(true);
    auto twice = Guarded::createTwice(3);
    ASSERT_TRUE(named && inherited && twice);
    EXPECT_EQ(named->value, 4);
    EXPECT_EQ(twice->value, 6);
    EXPECT_EQ(named->referenceCount(), 1u);
}

TEST(Ref, KeptUntilFrameEndOutlivesItsLastOwner)
{
    auto owner = engine::makeRef<Probe>(true);
    owner->keepUntilFrameEnd();
    // Drops the only RefPtr; what remains is the hold that lasts until the drain.
    owner.reset();
    EXPECT_EQ(Probe::alive, 1);
    engine::drainAutoreleasePool();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrains)
{
    {
        auto p = engine::makeRef<Probe>(true);
        // This extra reference is the one autorelease gives back later. The count goes from 2 to 1
        // when p leaves the block, and to 0 at the drain. Without the retain, both p and the pool
        // would release the same reference.
        p->retain();
        p->autorelease();
    }
    EXPECT_EQ(Probe::alive, 1);
    engine::drainAutoreleasePool();
    EXPECT_EQ(Probe::alive, 0);
}
