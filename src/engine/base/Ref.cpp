#include "engine/base/Ref.hpp"

#include <cassert>
#include <vector>

namespace engine {
namespace {
std::vector<Ref*>& pool()
{
    static std::vector<Ref*> objects;
    return objects;
}
} // namespace

void Ref::release()
{
    assert(m_referenceCount > 0 && "release of a dead object");
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    pool().push_back(this);
    return this;
}

void drainAutoreleasePool()
{
    // Releasing may destroy objects whose destructors autorelease others: drain until empty.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* object : batch) object->release();
    }
}

} // namespace engine
