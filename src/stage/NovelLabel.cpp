/*
 * Shows a block of story text on a fixed stack of RubyLabel lines and reveals it from top to
 * bottom by widening one line at a time. setText fills the lines and attaches rubies and glossary
 * words; moveStart then hides them and sets the step, and each update call widens the current
 * line. moveFinish opens all lines at once. m_currentLine, m_advance and m_isEnd carry the reveal
 * between these calls. getTouchMaskIndex leads from a touched point back to a word.
 */
#include "stage/NovelLabel.hpp"

#include "story/script/MultiString.hpp"
#include "story/script/StringUtil.hpp"

#include <algorithm>

namespace {

int advanceForSpeed(int speed)
{
    switch (speed) {
    case kNovelLabelSpeedSlowest: return 2;
    case kNovelLabelSpeedSlow: return 4;
    case kNovelLabelSpeedNormal: return 6;
    case kNovelLabelSpeedFast: return 8;
    case kNovelLabelSpeedFastest: return 12;
    default: return -1;
    }
}

// Removes every trailing "。" and "、": sentence-end punctuation at a line's end is not drawn.
std::string stripLineEnd(std::string line)
{
    // Repeats until neither mark is left, so mixed endings go too: "はい、。" becomes "はい". The sizes
    // are in bytes, so each cut takes off one whole character.
    for (;;) {
        if (StringUtil::isHasSuffix(line, "。")) line.resize(line.size() - std::string_view("。").size());
        else if (StringUtil::isHasSuffix(line, "、")) line.resize(line.size() - std::string_view("、").size());
        else return line;
    }
}

} // namespace

engine::RefPtr<NovelLabel> NovelLabel::create(float fontScale, int lineCapacity, const engine::Size& size)
{
    return engine::adoptIfInit(new NovelLabel(), &NovelLabel::init, fontScale, lineCapacity, size);
}

bool NovelLabel::init(float fontScale, int lineCapacity, const engine::Size& size)
{
    m_fontScale = fontScale;
    // At least one line, which also keeps the division for the line height from dividing by zero.
    m_lineCapacity = std::max(lineCapacity, 1);
    setContentSize(size);
    const float lineHeight = size.height / static_cast<float>(m_lineCapacity);
    for (int i = 0; i < m_lineCapacity; ++i) {
        auto line = RubyLabel::createWithFontScale(fontScale);
        if (!line) return false;
        line->setContentSize(engine::Size(size.width, lineHeight));
        line->setAnchorPoint(engine::Vec2(0, 0));
        line->setPosition(0, lineHeight * static_cast<float>(m_lineCapacity - 1 - i));
        line->clipToBounds(true);
        addChild(line.get(), 0, kLineTagBase + i);
        m_lines.push_back(line.get());
    }
    return true;
}

RubyLabel* NovelLabel::getLine(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_lines.size())) return nullptr;
    return m_lines[static_cast<std::size_t>(index)];
}

int NovelLabel::shownLineCount() const
{
    // Lines beyond the capacity are never drawn, and unused labels must not hold up the reveal: 5
    // text lines on 3 labels give 3, and 2 text lines give 2.
    return std::min(m_textLineCount, m_lineCapacity);
}

void NovelLabel::setText(const char* text, const std::vector<engine::RefPtr<EventWord>>* words, bool isRead)
{
    std::vector<std::string> lines = StringUtil::componentsSeparatedByString(text ? text : "", "\n");
    // All lines are reset, also those the new text does not reach, or they would keep the previous
    // text.
    for (RubyLabel* line : m_lines) line->reset();
    m_textLineCount = static_cast<int>(lines.size());

    // Word offsets count from the start of the whole text; lineStart is the offset of the current
    // line's first character.
    int lineStart = 0;
    for (int i = 0; i < m_textLineCount && i < m_lineCapacity; ++i) {
        RubyLabel* label = m_lines[static_cast<std::size_t>(i)];
        label->setTextColor(isRead ? kReadColor : m_textColor);
        const std::string& raw = lines[static_cast<std::size_t>(i)];
        // Measured before the line end is stripped, because the word offsets count the dropped
        // punctuation as well.
        const int lineLength = MultiString::characterCount(raw);
        label->setText(stripLineEnd(raw).c_str());
        if (words) {
            for (std::size_t j = 0; j < words->size(); ++j) {
                const EventWord* word = (*words)[j].get();
                if (!word) continue;
                const int offset = word->getOffset();
                if (offset < lineStart || offset - lineStart + word->getLength() > lineLength) continue;
                // A glossary word also gets its colour and its index j in the whole list, which
                // stays the same whichever line the word falls on.
                if (word->isGlossary())
                    label->addRubyWithColorText(word->getRuby().c_str(), offset - lineStart, word->getLength(),
                                                kGlossaryColor, static_cast<int>(j));
                else
                    label->addRubyText(word->getRuby().c_str(), offset - lineStart);
            }
        }
        // The extra 1 is the line break, which the split has removed from the lines.
        lineStart += lineLength + 1;
    }
    // A text that is never started is shown whole.
    m_isEnd = true;
}

void NovelLabel::moveStart(int speed)
{
    m_speed = speed;
    m_advance = advanceForSpeed(speed);
    if (m_advance < 0) {
        // Without a step there is nothing to reveal: the position goes past the last line and the
        // text counts as ended at once.
        m_currentLine = m_lineCapacity;
        m_isEnd = true;
    } else {
        m_currentLine = 0;
        m_isEnd = false;
        for (RubyLabel* line : m_lines) line->setVisibleWidth(0);
    }
    // moveStart runs again for later texts, but the update must be scheduled only once.
    if (!m_isScheduled) {
        scheduleUpdate();
        m_isScheduled = true;
    }
}

void NovelLabel::update(float deltaSeconds)
{
    (void)deltaSeconds;   // the reveal counts frames, not time
    if (m_advance < 0) return;
    if (m_currentLine >= shownLineCount()) {
        // The end is reported one update after the last line has opened; after moveFinish it is
        // also this branch that sets it.
        m_isEnd = true;
        return;
    }
    RubyLabel* line = m_lines[static_cast<std::size_t>(m_currentLine)];
    float width = line->getVisibleWidth() + static_cast<float>(m_advance);
    // Compared with the width of the text, not of the line, so no updates are spent on empty
    // space. A text 50 wide at step 12 goes 12, 24, 36, 48 and is complete on the fifth update;
    // the line then opens to its full width and the next one starts with the following update.
    if (width >= line->getLabelBounds().size.width) {
        line->setVisibleWidth(line->getContentSize().width);
        ++m_currentLine;
    } else {
        line->setVisibleWidth(width);
    }
}

void NovelLabel::moveFinish()
{
    if (m_isEnd) return;
    for (RubyLabel* line : m_lines) line->setVisibleWidth(line->getContentSize().width);
    // m_isEnd is left to the next update, which finds no line remaining.
    m_currentLine = shownLineCount();
}

int NovelLabel::getTextLength() const
{
    int length = 0;
    // Counts the base text as drawn, so rubies, line breaks and stripped punctuation are not
    // included.
    for (const RubyLabel* line : m_lines) length += MultiString::characterCount(line->getBaseLabel()->getString());
    return length;
}

void NovelLabel::setClipBounds(bool enabled)
{
    for (RubyLabel* line : m_lines) line->clipToBounds(enabled);
}

int NovelLabel::getTouchMaskIndex(const engine::Vec2& point) const
{
    // The point is expected in the parent's coordinates, or in world coordinates without a parent.
    // It goes through world space because each line measures in the space of its own base label.
    const engine::Vec2 world = getParent() ? getParent()->convertToWorldSpace(point) : point;
    const RubyLabel* best = nullptr;
    engine::Vec2 bestPoint;
    // Starting from the hit limit rules out lines that are too far away; after that only a smaller
    // distance wins, so on a tie the upper line is kept. If none is near enough the result is -1.
    float bestDistance = RubyLabel::kMaskHitDistance;
    for (int i = 0; i < shownLineCount(); ++i) {
        const RubyLabel* line = m_lines[static_cast<std::size_t>(i)];
        engine::Vec2 local = line->getBaseLabel()->convertToNodeSpace(world);
        float distance = line->getTouchMaskDistance(local);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = line;
            bestPoint = local;
        }
    }
    return best ? best->getTouchMaskIndex(bestPoint) : -1;
}
