/*
 * Builds one backlog row as a cell. rowHeightFor and initWithHistory both take their size from the
 * same count of line breaks, so the height reported to the list and the layout inside the cell
 * agree. Voiced records also get an icon and a highlight; setContentSize later fits that highlight
 * to the cell, and the selected and highlighted setters refresh its visibility through
 * showHighlight.
 */
#include "stage/EventHistoryCell.hpp"

#include "stage/NovelLabel.hpp"
#include "stage/RubyLabel.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNStretchSprite.hpp"

#include <algorithm>

namespace {

constexpr const char* kVoiceIconPath = "in/history/talk_history_buble.pg";
constexpr const char* kHighlightPath = "in/common/setting_active_bg.pg";
const engine::Rect kHighlightCentre(35, 35, 35, 35);
const engine::Size kNameSize(80, 28);
constexpr float kTextWidth = 405;
constexpr float kTextLineHeight = 24;

// Breaks plus one: "a\nb" gives 2, an empty text still gives 1, and a trailing break adds an empty
// line.
int lineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

} // namespace

float EventHistoryCell::rowHeightFor(const EventHistory& record)
{
    return static_cast<float>(lineCount(record.getText())) * kLineHeight;
}

engine::RefPtr<EventHistoryCell> EventHistoryCell::createWithHistory(const EventHistory& record)
{
    return engine::adoptIfInit(new EventHistoryCell(), &EventHistoryCell::initWithHistory, record);
}

bool EventHistoryCell::initWithHistory(const EventHistory& record)
{
    if (!VNTableViewCell::init()) return false;
    setCascadeOpacityEnabled(true);
    // The row's top edge: the pieces hang from it by their top-anchored corner, so taller rows
    // keep them at the first text line.
    const float height = rowHeightFor(record);
    const int lines = lineCount(record.getText());

    // Number 0 counts as a voice; only negative numbers mean none. Voiceless rows leave
    // m_highlight null, which the methods below have to allow for.
    if (record.getVoiceId() >= 0) {
        // A picture that does not load leaves its piece out; the row still shows its text.
        if (auto icon = VNSprite::create(kVoiceIconPath)) {
            icon->setScale(kImageScale);
            icon->setAnchorPoint({0, 1});
            icon->setPosition(2, height - 8);
            addChild(icon.get(), 11, kVoiceIconTag);
            m_voiceIcon = icon;
        }
        if (auto highlight = VNStretchSprite::createWithFile(kHighlightPath, kHighlightCentre)) {
            highlight->setScale(kImageScale);
            highlight->setVisible(false);
            addChild(highlight.get(), 10, kHighlightTag);
            m_highlight = highlight;
        }
    }

    m_nameLabel = RubyLabel::createWithFontScale(kFontScale);
    // The box takes 24 points per line and the row 25, so two lines fill 48 of 50 points.
    m_textLabel = NovelLabel::create(kFontScale, lines, {kTextWidth, kTextLineHeight * static_cast<float>(lines)});
    if (!m_nameLabel || !m_textLabel) return false;
    m_nameLabel->setCascadeOpacityEnabled(true);
    m_nameLabel->setContentSize(kNameSize);
    m_nameLabel->setAnchorPoint({0, 1});
    m_nameLabel->setPosition(3, height + 5);
    m_nameLabel->setTextColor(engine::Color3B::black());
    // Right-aligned against the name's box.
    m_nameLabel->getBaseLabel()->setAnchorPoint({1, 0});
    m_nameLabel->getBaseLabel()->setPosition(kNameSize.width, 0);
    m_nameLabel->setText(record.getName().c_str());
    if (!record.getRuby().empty()) m_nameLabel->addRubyText(record.getRuby().c_str(), 0);
    addChild(m_nameLabel.get(), 1, kNameLabelTag);

    m_textLabel->setCascadeOpacityEnabled(true);
    // The label was created with this same line count, which keeps every index in range.
    for (int i = 0; i < lines; ++i) m_textLabel->getLine(i)->setCascadeOpacityEnabled(true);
    m_textLabel->setAnchorPoint({0, 1});
    m_textLabel->setPosition(90, height + 2);
    m_textLabel->setTextColor(engine::Color3B::black());
    m_textLabel->setClipBounds(false);
    // Never read-coloured: the backlog shows every line alike.
    m_textLabel->setText(record.getText().c_str(), &record.getWordList(), false);
    addChild(m_textLabel.get(), 1, kTextLabelTag);
    return true;
}

// Resizing is also where the highlight gets its size and place, as initWithHistory only creates it
// hidden. It stays null on voiceless rows.
void EventHistoryCell::setContentSize(const engine::Size& size)
{
    VNTableViewCell::setContentSize(size);
    if (!m_highlight) return;
    // Covers the cell; the picture's own units are points ÷ its scale.
    m_highlight->setContentSize({size.width / kImageScale, size.height / kImageScale});
    m_highlight->setPosition(size.width / 2, size.height / 2);
}

void EventHistoryCell::setSelected(bool selected)
{
    VNTableViewCell::setSelected(selected);
    showHighlight();
}

void EventHistoryCell::setHighlighted(bool highlighted)
{
    VNTableViewCell::setHighlighted(highlighted);
    showHighlight();
}

// Either state keeps the highlight up, so lifting the finger does not hide it on a row that is
// still selected.
void EventHistoryCell::showHighlight()
{
    if (m_highlight) m_highlight->setVisible(isSelected() || isHighlighted());
}
