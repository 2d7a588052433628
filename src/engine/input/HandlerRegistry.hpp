// HandlerRegistry: the borrowed handlers of one kind of host input, in order of registration.
// A dispatch walks a copy, so a handler may register another (a dialog it opens) or leave while
// it hears the input; a handler that leaves is not heard again, and its entry is dropped once the
// outermost dispatch is over.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

template <class Handler>
class HandlerRegistry {
public:
    void add(Handler* handler)   // borrowed until removed
    {
        if (!handler || contains(handler)) return;
        m_entries.push_back(std::make_shared<Entry>(Entry{handler}));
    }

    void remove(const Handler* handler)
    {
        for (auto& entry : m_entries)
            if (entry->handler == handler) entry->dead = true;
        sweep();
    }

    void removeAll()
    {
        for (auto& entry : m_entries) entry->dead = true;
        sweep();
    }

    bool contains(const Handler* handler) const
    {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const auto& e) { return !e->dead && e->handler == handler; });
    }

    // Every handler, the first registration first; true when there was one.
    template <class Hear>
    bool toEach(Hear&& hear)
    {
        Walk walk(*this);
        bool heard = false;
        for (auto& entry : walk.entries) {
            if (entry->dead) continue;
            heard = true;
            hear(*entry->handler);
        }
        return heard;
    }

    // The newest registration first, until `take` returns true for one; true when one took it.
    template <class Take>
    bool untilTaken(Take&& take)
    {
        Walk walk(*this);
        for (auto it = walk.entries.rbegin(); it != walk.entries.rend(); ++it)
            if (!(*it)->dead && take(*(*it)->handler)) return true;
        return false;
    }

private:
    struct Entry {
        Handler* handler;
        bool dead = false;
    };

    struct Walk {
        explicit Walk(HandlerRegistry& registry) : owner(registry), entries(registry.m_entries)
        {
            ++owner.m_dispatchDepth;
        }
        ~Walk()
        {
            --owner.m_dispatchDepth;
            owner.sweep();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        HandlerRegistry& owner;
        std::vector<std::shared_ptr<Entry>> entries;
    };

    void sweep()
    {
        if (m_dispatchDepth != 0) return;
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->dead; }),
                        m_entries.end());
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
    int m_dispatchDepth = 0;
};

} // namespace engine
