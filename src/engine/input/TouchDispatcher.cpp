/*
 * Tracks touches by finger id and walks the handlers for every phase of them. The four host calls
 * convert to view space and meet in dispatch, which creates or finds the Touch, offers it to the
 * claiming handlers and, unless swallowed, to the standard ones. Each registration remembers the
 * ids it claimed or saw, which decides who hears the later phases. Handlers may change the
 * registrations while they run: removal sets a flag in the shared entry, additions wait in pending
 * lists, and finishDispatch tidies up when the outermost dispatch ends.
 */
#include "engine/input/TouchDispatcher.hpp"

#include "engine/base/Log.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/TouchHandler.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"

#include <algorithm>

namespace engine {

// The derived part is already gone here, which is fine because removal only compares the pointer
// and never calls the handler.
TouchHandler::~TouchHandler() { TouchDispatcher::shared().removeClaimingHandler(this); }
TouchesHandler::~TouchesHandler() { TouchDispatcher::shared().removeStandardHandler(this); }

namespace {
template <typename Entry>
void sortByPriority(std::vector<std::shared_ptr<Entry>>& entries)
{
    // Example: entries with (priority, order) of (0, 3), (0, 5) and (-1, 1) are served as (-1, 1),
    // (0, 5), (0, 3).
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order > b->order;
    });
}

template <typename Entry, typename Handler>
Entry* findLive(const std::vector<std::shared_ptr<Entry>>& live, const std::vector<std::shared_ptr<Entry>>& pending,
                const Handler* handler)
{
    // Dead entries don't count, so a handler removed during a dispatch can register again in that
    // same dispatch, with a new entry that holds no touches.
    for (const auto* list : {&live, &pending})
        for (const auto& entry : *list)
            if (!entry->dead && entry->handler == handler) return entry.get();
    return nullptr;
}

template <typename Entry, typename Handler>
void markDead(std::vector<std::shared_ptr<Entry>>& live, std::vector<std::shared_ptr<Entry>>& pending,
              const Handler* handler)
{
    // The entries are shared with the copy that a running dispatch walks, so the flag takes effect
    // there at once.
    for (auto* list : {&live, &pending})
        for (auto& entry : *list)
            if (entry->handler == handler) entry->dead = true;
}

template <typename Entry>
void sweep(std::vector<std::shared_ptr<Entry>>& entries)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e->dead; }), entries.end());
}
} // namespace

TouchDispatcher& TouchDispatcher::shared()
{
    // Never destroyed: handlers leave it from their destructors, also during exit.
    static TouchDispatcher* instance = new TouchDispatcher();
    return *instance;
}

void TouchDispatcher::addClaimingHandler(TouchHandler* handler, int priority, bool swallowsTouches)
{
    if (!handler) return;
    if (findLive(m_claiming, m_pendingClaiming, handler)) {
        log("[Error] -- touch handler: registered twice (priority %d), second registration ignored", priority);
        return;
    }
    // During a dispatch the entry waits in the pending list, so neither the running walk nor a
    // nested one reaches it. The order number still grows with each registration, which keeps ties
    // right after the merge.
    auto entry = std::make_shared<ClaimingEntry>(ClaimingEntry{handler, priority, swallowsTouches, m_nextOrder++, false, {}});
    (m_dispatchDepth > 0 ? m_pendingClaiming : m_claiming).push_back(std::move(entry));
    if (m_dispatchDepth == 0) sortByPriority(m_claiming);
}

void TouchDispatcher::addStandardHandler(TouchesHandler* handler, int priority)
{
    if (!handler) return;
    if (findLive(m_standard, m_pendingStandard, handler)) {
        log("[Error] -- touch handler: registered twice (priority %d), second registration ignored", priority);
        return;
    }
    auto entry = std::make_shared<StandardEntry>(StandardEntry{handler, priority, m_nextOrder++, false, {}});
    (m_dispatchDepth > 0 ? m_pendingStandard : m_standard).push_back(std::move(entry));
    if (m_dispatchDepth == 0) sortByPriority(m_standard);
}

void TouchDispatcher::removeClaimingHandler(TouchHandler* handler)
{
    markDead(m_claiming, m_pendingClaiming, handler);
    // While a dispatch runs, the dead entries stay in the lists until finishDispatch sweeps them.
    if (m_dispatchDepth == 0) {
        sweep(m_claiming);
        sweep(m_pendingClaiming);
    }
}

void TouchDispatcher::removeStandardHandler(TouchesHandler* handler)
{
    markDead(m_standard, m_pendingStandard, handler);
    if (m_dispatchDepth == 0) {
        sweep(m_standard);
        sweep(m_pendingStandard);
    }
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority)
{
    // Without a live registration this changes nothing. During a dispatch the number is stored at
    // once, but the order changes only when finishDispatch sorts.
    if (auto* entry = findLive(m_claiming, m_pendingClaiming, handler)) entry->priority = priority;
    if (m_dispatchDepth == 0) sortByPriority(m_claiming);
}

void TouchDispatcher::setPriority(TouchesHandler* handler, int priority)
{
    if (auto* entry = findLive(m_standard, m_pendingStandard, handler)) entry->priority = priority;
    if (m_dispatchDepth == 0) sortByPriority(m_standard);
}

bool TouchDispatcher::isRegistered(const TouchHandler* handler) const
{
    // A handler that still waits in the pending list counts as registered.
    return findLive(m_claiming, m_pendingClaiming, handler) != nullptr;
}

bool TouchDispatcher::isRegistered(const TouchesHandler* handler) const
{
    return findLive(m_standard, m_pendingStandard, handler) != nullptr;
}

void TouchDispatcher::removeAllHandlers()
{
    for (auto* list : {&m_claiming, &m_pendingClaiming})
        for (auto& entry : *list) entry->dead = true;
    for (auto* list : {&m_standard, &m_pendingStandard})
        for (auto& entry : *list) entry->dead = true;
    // Within a dispatch the flags are enough, as the outermost dispatch makes this call at its
    // end.
    if (m_dispatchDepth == 0) finishDispatch();
}

void TouchDispatcher::handleTouchBegan(int id, const Vec2& screenPixels)
{
    dispatch(Phase::Began, id, GLView::shared().convertScreenToView(screenPixels));
}

void TouchDispatcher::handleTouchMoved(int id, const Vec2& screenPixels)
{
    dispatch(Phase::Moved, id, GLView::shared().convertScreenToView(screenPixels));
}

void TouchDispatcher::handleTouchEnded(int id, const Vec2& screenPixels)
{
    dispatch(Phase::Ended, id, GLView::shared().convertScreenToView(screenPixels));
}

void TouchDispatcher::handleTouchCancelled(int id, const Vec2& screenPixels)
{
    dispatch(Phase::Cancelled, id, GLView::shared().convertScreenToView(screenPixels));
}

void TouchDispatcher::cancelAllTouches()
{
    // The ids are copied first because each cancel erases its touch from m_touches, which would
    // invalidate an iterator over the map. A touch that a handler ends meanwhile is no longer
    // found by dispatch and is skipped.
    std::vector<std::pair<int, Vec2>> active;
    for (auto& [id, touch] : m_touches) active.emplace_back(id, touch->getLocationInView());
    for (auto& [id, view] : active) dispatch(Phase::Cancelled, id, view);
}

void TouchDispatcher::dispatch(Phase phase, int id, const Vec2& view)
{
    RefPtr<Touch> touch;
    if (phase == Phase::Began) {
        // The old touch is cancelled before the checks below, so its handlers hear an end even
        // when the new touch is then ignored.
        if (m_touches.count(id)) {
            log("[Error] -- touch %d began twice, the first one is cancelled", id);
            dispatch(Phase::Cancelled, id, view);
        }
        // Leaving without an entry in m_touches is what makes the later phases of this id return
        // early. Touches already in progress are not stopped here: their moves and ends still go
        // out.
        if (!m_enabled || Director::shared().isTransitionRunning()) return;
        touch = RefPtr<Touch>::adopt(new Touch(id, view));
        m_touches[id] = touch;
    } else {
        auto it = m_touches.find(id);
        if (it == m_touches.end()) return;   // began while ignored, or already ended
        touch = it->second;
        touch->moveTo(view);
        // The id is freed before any handler runs, so a handler that calls cancelAllTouches
        // doesn't end this touch a second time. The local RefPtr keeps the Touch alive until the
        // walk is over.
        if (phase != Phase::Moved) m_touches.erase(it);
    }

    ++m_dispatchDepth;
    // Walk copies: a handler may remove itself or others, or add new ones, while it runs.
    auto claiming = m_claiming;
    bool swallowed = false;
    for (auto& entry : claiming) {
        if (entry->dead) continue;
        if (phase == Phase::Began) {
            // A handler that removes itself inside touchBegan gets no claim even if it returns
            // true, and the touch goes on to the next handler.
            if (!entry->handler->touchBegan(touch.get()) || entry->dead) continue;
            entry->claimed.push_back(id);
        } else {
            auto claim = std::find(entry->claimed.begin(), entry->claimed.end(), id);
            if (claim == entry->claimed.end()) continue;
            // Erased before the callback, since a nested dispatch from the handler may change the
            // list and invalidate the iterator.
            if (phase != Phase::Moved) entry->claimed.erase(claim);
            if (phase == Phase::Moved) entry->handler->touchMoved(touch.get());
            else if (phase == Phase::Ended) entry->handler->touchEnded(touch.get());
            else entry->handler->touchCancelled(touch.get());
        }
        // Reached only by a registration that holds a claim on the touch. A handler that claims
        // without swallowing lets the walk go on, so several can hold the same touch.
        if (entry->swallows) {
            swallowed = true;
            break;
        }
    }
    // A touch swallowed at its start never reached these handlers, so none of them has seen it.
    if (!swallowed) {
        // The callbacks take a list, but each dispatch carries exactly one touch.
        const std::vector<Touch*> touches{touch.get()};
        auto standard = m_standard;
        for (auto& entry : standard) {
            if (entry->dead) continue;
            if (phase == Phase::Began) {
                entry->seen.push_back(id);
            } else {
                // If the handler that swallowed the start has left since, later phases do get this
                // far; the missing id keeps this handler from hearing a move or end without a
                // start.
                auto seen = std::find(entry->seen.begin(), entry->seen.end(), id);
                if (seen == entry->seen.end()) continue;
                if (phase != Phase::Moved) entry->seen.erase(seen);
            }
            switch (phase) {
            case Phase::Began: entry->handler->touchesBegan(touches); break;
            case Phase::Moved: entry->handler->touchesMoved(touches); break;
            case Phase::Ended: entry->handler->touchesEnded(touches); break;
            case Phase::Cancelled: entry->handler->touchesCancelled(touches); break;
            }
        }
    }
    // A nested dispatch leaves the lists alone, because the outer one may still be walking.
    if (--m_dispatchDepth == 0) finishDispatch();
}

void TouchDispatcher::finishDispatch()
{
    // Merging comes before the sweep, so a handler added and removed within one dispatch is
    // dropped too, and the sort comes last to place the newcomers.
    for (auto& entry : m_pendingClaiming) m_claiming.push_back(std::move(entry));
    for (auto& entry : m_pendingStandard) m_standard.push_back(std::move(entry));
    m_pendingClaiming.clear();
    m_pendingStandard.clear();
    sweep(m_claiming);
    sweep(m_standard);
    sortByPriority(m_claiming);
    sortByPriority(m_standard);
}

} // namespace engine
