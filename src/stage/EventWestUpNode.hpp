// EventWestUpNode: the layer of waist-up figures (z 40, tag 3 in the story scene). Up to three
// slots; the figure of slot i is the child with tag 10 + i, anchored at its bottom centre.
// Requests ("顔表示") wait in a queue until the interpreter ends its run of commands, so the
// figures of one run appear together. A person with a fixed place ("WU表示位置") gets that slot
// (its occupant moves to a free one); others take their own slot, a free one, or replace the
// oldest figure. Figures are placed by how many stand: at "顔一人目x座標", at the two
// "顔二人時x座標", or at a sixth, a half and five sixths of the width.
// Every change is written to 進行状況.現在WU / 現在WU属性 (entries 0-2) for a restore.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/scene/Layer.hpp"
#include "stage/EventCharacterNode.hpp"

#include <array>
#include <vector>

// A figure request not yet shown.
struct EventWu {
    int wuId = 0;
    int personId = 0;                  // digits 2-4 of the code
    engine::Color3B brightColor = engine::Color3B::white();
    int showType = 1;                  // 1 normal, 2 slow
    int stopEyeMode = -1;              // -1: keep blinking
    int stopMouthMode = -1;            // -1: keep moving
};

class EventWestUpNode : public engine::Layer {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kFirstSlotTag = 10;

    static engine::RefPtr<EventWestUpNode> createWithSize(const engine::Size& size);
    bool initWithSize(const engine::Size& size);

    static int personOfCode(int wuId) { return (wuId / 10000) % 1000; }

    void addWestUp(int wuId, const engine::Color3B& tint, int showType);
    void addWestUp(int wuId, const engine::Color3B& tint, int showType, int stopEye, int stopMouth);
    // Shows the queued requests (animated unless three come at once) and records the stage.
    void refreshWestUp(bool animate);
    void refreshWestUpPosition();
    void removeWestUp(int person, int type);
    void removeAllWestUp(int type);
    // The slot a person's next figure goes to (see the header comment).
    int getWestUpInsertNumber(int person);

    // The person's figure on stage, or null.
    EventCharacterNode* getCharacterNode(int person) const;
    EventCharacterNode* getFigureInSlot(int slot) const;
    void setStopEye(int person, int mode);
    void playEye(int person);
    void setStopMouth(int person, int mode);
    void playMouth(int person);
    void soundStart(int person);
    void voiceStart(int person);
    void voiceEnd(int person);
    void soundEnd(int person);
    void soundAllEnd();
    void setEnableSepia(bool enabled);

    int getSlotPerson(int slot) const { return slot >= 0 && slot < kSlotCount ? m_slotPerson[slot] : -1; }
    int getDisplayCounter() const { return m_displayCounter; }
    const std::vector<EventWu>& getPendingFigures() const { return m_pendingFigures; }

protected:
    EventWestUpNode() = default;

private:
    int slotOfPerson(int person) const;
    EventWu* pendingRequest(int person);
    void storeSlot(int slot);

    std::array<int, kSlotCount> m_slotPerson{-1, -1, -1};
    int m_displayCounter = 0;
    std::vector<EventWu> m_pendingFigures;
};
