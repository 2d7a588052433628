// EventWestUpNode: slots, the queue of figure requests, placing, and the records of the stage.
#include "stage/EventWestUpNode.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "stage/BrightColor.hpp"
#include "stage/StageState.hpp"

#include <algorithm>
#include <climits>

using namespace engine;

namespace {
// An empty string and "なし" both mean that no fixed place is given, so getWestUpInsertNumber reads
// the field as a slot number only when it holds something else.
bool isNone(const Value& v) { return v.asString().empty() || v.asString() == "なし"; }
} // namespace

RefPtr<EventWestUpNode> EventWestUpNode::createWithSize(const Size& size)
{
    return adoptIfInit(new EventWestUpNode(), &EventWestUpNode::initWithSize, size);
}

bool EventWestUpNode::initWithSize(const Size& size)
{
    if (!Layer::init()) return false;
    setContentSize(size);
    ignoreAnchorPointForPosition(false);
    return true;
}

// ---- requests -----------------------------------------------------------------------------------

void EventWestUpNode::addWestUp(int wuId, const Color3B& tint, int showType) { addWestUp(wuId, tint, showType, -1, -1); }

void EventWestUpNode::addWestUp(int wuId, const Color3B& tint, int showType, int stopEye, int stopMouth)
{
    // The person is cut out of the figure code here, once, and travels with the request: 10030201
    // / 10000 = 1003, and 1003 % 1000 = person 3.
    m_pendingFigures.push_back({wuId, personOfCode(wuId), tint, showType, stopEye, stopMouth});
}

// The result points into m_pendingFigures, so it must be used at once: the next addWestUp may move
// the elements, and a refresh empties the queue.
EventWu* EventWestUpNode::pendingRequest(int person)
{
    // The last request wins: it is the one that will be on stage.
    for (auto it = m_pendingFigures.rbegin(); it != m_pendingFigures.rend(); ++it)
        if (it->personId == person) return &*it;
    return nullptr;
}

// ---- slots --------------------------------------------------------------------------------------

EventCharacterNode* EventWestUpNode::getFigureInSlot(int slot) const
{
    // slotOfPerson answers -1 for a person who is not on stage. This check turns that into null,
    // so getCharacterNode can pass the result straight on.
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return dynamic_cast<EventCharacterNode*>(getChildByTag(kFirstSlotTag + slot));
}

// -1 marks a free slot in m_slotPerson, so it must not be used as a person: a search for it would
// find the first free slot.
int EventWestUpNode::slotOfPerson(int person) const
{
    for (int i = 0; i < kSlotCount; ++i)
        if (m_slotPerson[i] == person) return i;
    return -1;
}

EventCharacterNode* EventWestUpNode::getCharacterNode(int person) const { return getFigureInSlot(slotOfPerson(person)); }

// More than a query: to free a fixed place it may move the occupant to another slot, changing
// m_slotPerson, the child's tag and the stage record. The caller must then enter the person in the
// returned slot, as refreshWestUp does.
int EventWestUpNode::getWestUpInsertNumber(int person)
{
    // The number of people in the conversation limits which slots are searched, held to 1-3: 0
    // counts as 1 and 5 as 3. A fixed place is checked against kSlotCount instead, so place 2 is
    // accepted even for a conversation of one.
    const int people = std::clamp(StageState::get("会話人数").asInt(), 1, kSlotCount);
    const Value* row = person >= 1 && person <= 7 ? GameDataUtil::getPcData(person) : GameDataUtil::getNpcData(person);
    const Value& fixed = row ? row->get("WU表示位置") : Value::null();
    if (!isNone(fixed)) {
        const int p = fixed.asInt();
        if (p >= 0 && p < kSlotCount) {
            // The place is free or already this person's own; in the second case refreshWestUp
            // replaces the old figure there.
            if (m_slotPerson[p] == -1 || m_slotPerson[p] == person) return p;
            for (int i = 0; i < people; ++i) {
                // With fixed place 1, two people and slots {-1, 4, -1}, slot 0 is free: person 4
                // moves there, the slots become {4, -1, -1} and 1 is returned.
                if (m_slotPerson[i] != -1) continue;
                // The occupant makes room: same figure, next slot.
                m_slotPerson[i] = m_slotPerson[p];
                m_slotPerson[p] = -1;
                // The tag is what ties a figure to its slot, so it has to change together with
                // m_slotPerson, and before storeSlot(i), which finds the figure by its new tag.
                // The figure's x stays as it is until refreshWestUpPosition.
                if (EventCharacterNode* moved = getFigureInSlot(p)) moved->setTag(kFirstSlotTag + i);
                storeSlot(i);
                return p;
            }
            // No slot is free for the occupant, so it stays where it is and refreshWestUp
            // dismisses it in favour of the new figure.
            return p;
        }
        log("[Error] -- WU表示位置 %d of person %d is not a slot 0-2, placed as a person without one", p, person);
    }
    // A person already in one of these slots keeps it, so a new expression replaces the old figure
    // in place.
    for (int i = 0; i < people; ++i)
        if (m_slotPerson[i] == person) return i;
    // Both the person entry and the tag must be free: a child that still carries the slot's tag
    // blocks it even when its person has been cleared.
    for (int i = 0; i < people; ++i)
        if (m_slotPerson[i] == -1 && !getFigureInSlot(i)) return i;
    // Display orders grow with each request, so the smallest belongs to the figure that came
    // first: orders 4, 2, 3 give slot 1. With no figure to compare, slot 0 is returned.
    int oldest = 0, oldestOrder = INT_MAX;
    for (int i = 0; i < people; ++i) {
        EventCharacterNode* figure = getFigureInSlot(i);
        if (figure && figure->getDisplayOrder() < oldestOrder) {
            oldestOrder = figure->getDisplayOrder();
            oldest = i;
        }
    }
    return oldest;
}

// Works in passes: every request gets its slot and figure, then all standing figures are placed,
// then the new ones are shown, and last the three slots are recorded. With an empty queue nothing
// happens, not even the recording.
void EventWestUpNode::refreshWestUp(bool animate)
{
    if (m_pendingFigures.empty()) return;
    // The queue is taken over as a whole; clear() then makes sure the member is empty, which a
    // move alone does not promise.
    const std::vector<EventWu> requests = std::move(m_pendingFigures);
    m_pendingFigures.clear();
    for (const EventWu& request : requests) {
        // Requests are served in order and each sees the slots as the earlier ones left them, so a
        // second request for the same person in one run can replace the first.
        const int slot = getWestUpInsertNumber(request.personId);
        m_slotPerson[slot] = request.personId;
        if (EventCharacterNode* old = getFigureInSlot(slot)) {
            // A figure that was not shown yet, or any figure when animation is off, leaves with
            // type 0. Otherwise a slow request (showType 2) sends the old one off with 8 and other
            // requests with 7.
            const int type = !old->isShown() || !animate ? 0 : request.showType == 2 ? 8 : 7;
            old->dismissWithReoder(type);
        }
        // Raised even if the figure cannot be made; age and z order only need the numbers to grow,
        // not to be without gaps.
        ++m_displayCounter;
        auto figure = EventCharacterNode::createWithWuId(request.wuId);
        if (!figure) {
            log("[Error] -- figure %08d could not be made, slot %d left empty", request.wuId, slot);
            // The old occupant has already been dismissed, so the slot is given back; otherwise it
            // would stay taken by a person without a figure.
            m_slotPerson[slot] = -1;
            continue;
        }
        figure->setAnchorPoint({0.5f, 0});
        // The growing z puts a newer figure in front of older ones: the first after
        // removeAllWestUp gets z 11, whatever its slot.
        addChild(figure.get(), 10 + m_displayCounter, kFirstSlotTag + slot);
        figure->setShowType(request.showType);
        figure->setBright(request.brightColor);
        figure->setDisplayOrder(m_displayCounter);
        if (request.stopEyeMode >= 0) figure->setStopEye(request.stopEyeMode);
        if (request.stopMouthMode >= 0) figure->setStopMouth(request.stopMouthMode);
    }
    // Has to wait until all requests are served, because the x of each figure depends on how many
    // stand in the end.
    refreshWestUpPosition();
    // The new figures are gathered before any is shown, since the choice to fade depends on their
    // total number.
    std::vector<EventCharacterNode*> fresh;
    for (int i = 0; i < kSlotCount; ++i)
        if (EventCharacterNode* figure = getFigureInSlot(i); figure && !figure->isShown()) fresh.push_back(figure);
    // Three new figures at once (a scene opening) appear without fading.
    const bool fade = animate && fresh.size() < 3;
    for (EventCharacterNode* figure : fresh) figure->show(fade);
    // All three slots are written, after brightness and stopped eyes or mouths have been set on
    // the figures, so the record holds those too.
    for (int i = 0; i < kSlotCount; ++i) storeSlot(i);
}

// Places go by rank among the standing figures, not by slot number: with slots 0 and 2 filled, the
// figure of slot 2 takes entry 1 of the two-person places. For three at a width of 480 the x
// values are 80, 240 and 400.
void EventWestUpNode::refreshWestUpPosition()
{
    std::vector<EventCharacterNode*> standing;
    for (int i = 0; i < kSlotCount; ++i)
        if (EventCharacterNode* figure = getFigureInSlot(i)) standing.push_back(figure);
    const float width = getContentSize().width;
    switch (standing.size()) {
    case 1:
        standing[0]->setPosition(StageState::get("顔一人目x座標").asFloat(), 0);
        break;
    case 2:
        standing[0]->setPosition(StageState::getEntry("顔二人時x座標", 0).asFloat(), 0);
        standing[1]->setPosition(StageState::getEntry("顔二人時x座標", 1).asFloat(), 0);
        break;
    case 3:
        standing[0]->setPosition(width / 6, 0);
        standing[1]->setPosition(width / 2, 0);
        standing[2]->setPosition(5 * width / 6, 0);
        break;
    default:
        break;
    }
}

void EventWestUpNode::storeSlot(int slot)
{
    // The person entry decides first, so a cleared slot is recorded as empty even if a child with
    // its tag is still there.
    EventCharacterNode* figure = m_slotPerson[slot] == -1 ? nullptr : getFigureInSlot(slot);
    if (!figure) {
        StageState::setEntry("現在WU", slot, Value("なし"));
        StageState::setEntry("現在WU属性", slot, Value::makeDictionary());
        return;
    }
    StageState::setEntry("現在WU", slot, Value::fromInt(figure->getWuId()));
    Value attributes = Value::makeDictionary();
    attributes.set("輝度", Value(brightColorToString(figure->getBright())));
    // A mode is written only for eyes or a mouth that are held still; a missing key stands for one
    // that moves, like -1 in EventWu.
    if (!figure->isPlayingEye()) attributes.set("目モード", Value::fromInt(figure->getEyeMode()));
    if (!figure->isPlayingMouth()) attributes.set("口モード", Value::fromInt(figure->getMouthMode()));
    StageState::setEntry("現在WU属性", slot, std::move(attributes));
}

// ---- removing -------------------------------------------------------------------------------------

void EventWestUpNode::removeWestUp(int person, int type)
{
    const int slot = slotOfPerson(person);
    // Someone who is not on stage is left alone, and a request of theirs still in the queue stays
    // there for the next refresh.
    if (slot < 0) return;
    if (EventCharacterNode* figure = getFigureInSlot(slot)) figure->dismissWithReoder(type);
    // Cleared before storeSlot, which then records "なし" without looking for the figure.
    m_slotPerson[slot] = -1;
    storeSlot(slot);
}

void EventWestUpNode::removeAllWestUp(int type)
{
    for (int i = 0; i < kSlotCount; ++i) {
        // Goes by slot and not by person, so a figure whose person entry is already -1 is
        // dismissed as well.
        if (EventCharacterNode* figure = getFigureInSlot(i)) figure->dismissWithReoder(type);
        m_slotPerson[i] = -1;
        storeSlot(i);
    }
    m_pendingFigures.clear();
    m_displayCounter = 0;
}

// ---- eyes, mouth and voice --------------------------------------------------------------------------

void EventWestUpNode::setStopEye(int person, int mode)
{
    // The figure on stage comes first and its slot is recorded anew; a queued request is changed
    // only when the person has none, and is recorded when it is refreshed.
    if (EventCharacterNode* figure = getCharacterNode(person)) {
        figure->setStopEye(mode);
        storeSlot(slotOfPerson(person));
    } else if (EventWu* request = pendingRequest(person)) {
        request->stopEyeMode = mode;
    }
}

void EventWestUpNode::playEye(int person)
{
    if (EventCharacterNode* figure = getCharacterNode(person)) {
        figure->playEye();
        storeSlot(slotOfPerson(person));
    } else if (EventWu* request = pendingRequest(person)) {
        // -1 takes back an earlier setStopEye on the request, so refreshWestUp leaves the eyes of
        // the new figure as they were made.
        request->stopEyeMode = -1;
    }
}

void EventWestUpNode::setStopMouth(int person, int mode)
{
    if (EventCharacterNode* figure = getCharacterNode(person)) {
        figure->setStopMouth(mode);
        storeSlot(slotOfPerson(person));
    } else if (EventWu* request = pendingRequest(person)) {
        request->stopMouthMode = mode;
    }
}

void EventWestUpNode::playMouth(int person)
{
    if (EventCharacterNode* figure = getCharacterNode(person)) {
        figure->playMouth();
        storeSlot(slotOfPerson(person));
    } else if (EventWu* request = pendingRequest(person)) {
        request->stopMouthMode = -1;
    }
}

void EventWestUpNode::soundStart(int person)
{
    // Unlike the eye and mouth modes, sound and voice calls are not kept for a queued request:
    // without a figure on stage they do nothing.
    if (EventCharacterNode* figure = getCharacterNode(person)) figure->soundStart();
}

void EventWestUpNode::voiceStart(int person)
{
    if (EventCharacterNode* figure = getCharacterNode(person)) figure->voiceStart();
}

void EventWestUpNode::voiceEnd(int person)
{
    if (EventCharacterNode* figure = getCharacterNode(person)) figure->voiceEnd();
}

void EventWestUpNode::soundEnd(int person)
{
    if (EventCharacterNode* figure = getCharacterNode(person)) figure->soundEnd();
}

void EventWestUpNode::soundAllEnd()
{
    for (int i = 0; i < kSlotCount; ++i)
        if (EventCharacterNode* figure = getFigureInSlot(i)) figure->soundEnd();
}

void EventWestUpNode::setEnableSepia(bool enabled)
{
    // Goes through the children instead of the slots, so a figure that no longer has a slot but is
    // still a child changes too. The setting is not stored here, so figures added later do not get
    // it from this call.
    for (const auto& child : getChildren())
        if (auto* figure = dynamic_cast<EventCharacterNode*>(child.get())) figure->setEnableSepia(enabled);
}
