// EventFudoNode: narration floating in a band the width of the screen, in place of the text
// window. The whole text shows at once over a stretched base, with the pulsing end marker of the
// current mode at the right of the text; a glossary word on it can be tapped (its label answers
// the word test).
#pragma once

#include "stage/NovelLabel.hpp"
#include "stage/TextPanelParts.hpp"

#include <vector>

class EventFudoNode : public textpanel::Panel {
public:
    static constexpr int kBaseTag = 0, kLabelTag = 1;
    static constexpr int kBaseZ = 0, kLabelZ = 1;

    static engine::RefPtr<EventFudoNode> create();
    bool init();

    void setTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words, bool isRead);
    void sizeToTextFit();
    NovelLabel* getLabel() const { return m_label.get(); }

protected:
    EventFudoNode() = default;

private:
    engine::RefPtr<NovelLabel> m_label;
};
