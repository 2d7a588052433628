/*
 * Reveals a text step by step and colours chosen words in the part shown. Mask words must be added
 * before setText, which works out their character positions once; moveNext and moveFinish then
 * only move m_textIndex and redraw through showPrefix. reset drops the words too, so they must be
 * added again for the next text.
 */
#include "stage/EventTextLabel.hpp"

#include "story/script/MultiString.hpp"

engine::RefPtr<EventTextLabel> EventTextLabel::createWithFont(const char* fontFile)
{
    return engine::adoptIfInit(new EventTextLabel(), &EventTextLabel::init,
                               "", fontFile ? fontFile : "", Alignment::Left);
}

void EventTextLabel::reset()
{
    setString("");
    m_fullText.clear();
    m_maskPositions.clear();
    m_maskWords.clear();
    m_textIndex = 0;
    m_textLength = 0;
}

void EventTextLabel::addMaskWord(const char* word)
{
    // An empty word would be found at the same offset again and again, and the scan in setText
    // would never end.
    if (word && *word) m_maskWords.emplace_back(word);
}

void EventTextLabel::setText(const char* text)
{
    // The glyphs on screen stay as they are until the next moveNext or moveFinish.
    m_fullText = text ? text : "";
    m_textLength = MultiString::characterCount(m_fullText);
    m_textIndex = 0;
    m_maskPositions.clear();
    for (std::size_t k = 0; k < m_maskWords.size(); ++k) {
        const std::string& word = m_maskWords[k];
        const int wordLength = MultiString::characterCount(word);
        std::size_t from = 0;
        // After a hit the scan goes on behind it, so occurrences never overlap.
        while ((from = m_fullText.find(word, from)) != std::string::npos) {
            // find gives bytes, but glyphs are counted in characters. In "a cat" the word "cat"
            // starts at 2 and yields positions 2, 3 and 4.
            const int position = MultiString::characterCount(std::string_view(m_fullText).substr(0, from));
            for (int i = 0; i < wordLength; ++i) m_maskPositions.push_back({position + i, static_cast<int>(k)});
            from += word.size();
        }
    }
}

void EventTextLabel::showPrefix()
{
    // Set before colouring, since the colours go to the glyphs of the string just set.
    setString(m_fullText.substr(0, MultiString::byteOffsetOfCharacter(m_fullText, m_textIndex)));
    for (const MaskPosition& mask : m_maskPositions) {
        if (mask.charIndex >= m_textIndex) continue;
        if (engine::Sprite* glyph = getGlyphAt(mask.charIndex)) glyph->setColor(m_maskColor);
    }
}

void EventTextLabel::moveNext()
{
    if (m_textIndex >= m_textLength) return;
    ++m_textIndex;
    showPrefix();
}

void EventTextLabel::moveFinish()
{
    m_textIndex = m_textLength;
    showPrefix();
}
