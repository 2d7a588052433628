// EventHistoryCell: one backlog row: the speaker's name (right-aligned, its reading over the
// first character), the line as it was shown (one label line per text line, its words as plain
// readings), and for a voiced line a voice mark and a highlight that shows while the row is
// pressed or its voice plays. Every child passes the row's opacity on, so the backlog's fade
// reaches the text.
#pragma once

#include "stage/EventHistory.hpp"
#include "ui/VNTableViewCell.hpp"

class NovelLabel;
class RubyLabel;
class VNStretchSprite;

class EventHistoryCell : public VNTableViewCell {
public:
    static constexpr int kHighlightTag = 10;
    static constexpr int kVoiceIconTag = 11;
    static constexpr int kNameLabelTag = 12;
    static constexpr int kTextLabelTag = 13;
    static constexpr float kFontScale = 0.49f;
    static constexpr float kLineHeight = 25;   // of the row, per text line

    // The row height for a record: 25 points per text line.
    static float rowHeightFor(const EventHistory& record);

    static engine::RefPtr<EventHistoryCell> createWithHistory(const EventHistory& record);
    bool initWithHistory(const EventHistory& record);

    void setContentSize(const engine::Size& size) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    bool hasVoiceIcon() const { return m_voiceIcon != nullptr; }
    VNStretchSprite* getHighlight() const { return m_highlight.get(); }
    RubyLabel* getNameLabel() const { return m_nameLabel.get(); }
    NovelLabel* getNovelLabel() const { return m_textLabel.get(); }

protected:
    EventHistoryCell() = default;

private:
    void showHighlight();

    engine::RefPtr<VNStretchSprite> m_highlight;
    engine::RefPtr<engine::Node> m_voiceIcon;
    engine::RefPtr<RubyLabel> m_nameLabel;
    engine::RefPtr<NovelLabel> m_textLabel;
};
