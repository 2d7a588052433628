// LabelTTF: text drawn with a TrueType font file through FreeType, for the few texts that do not
// use the bitmap font. The font file is found through the search paths (a name like
// "roraziTtf.ttf"); create() gives none, with a log line, when it is missing or unreadable.
// The text is rendered once per change into a texture at the screen's pixel density and shown
// by one child sprite, so the label's content size is in points while the glyphs stay sharp.
// Lines break at "\n"; each line is aligned inside the widest. Colour and opacity reach the
// text through the usual cascade (the sprite is white).
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Node.hpp"
#include "engine/text/TrueTypeText.hpp"

#include <string>

namespace engine {

class LabelTTF : public Node {
public:
    using Alignment = truetype::Alignment;

    // `fontSize` in points: the height of one line of the font's em.
    static RefPtr<LabelTTF> create(const std::string& text, const std::string& fontFile, float fontSize,
                                   Alignment alignment = Alignment::Center);
    bool init(const std::string& text, const std::string& fontFile, float fontSize, Alignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_string; }
    float getFontSize() const { return m_fontSize; }
    const std::string& getFontPath() const { return m_fontPath; }
    // The sprite showing the rendered text (scaled down by the density it was rendered at).
    Sprite* getTextSprite() const { return m_sprite.get(); }

    bool supportsColorOpacity() const override { return true; }

protected:
    LabelTTF() = default;

private:
    bool render();

    std::string m_string;
    std::string m_fontPath;
    float m_fontSize = 0;
    Alignment m_alignment = Alignment::Center;
    RefPtr<Sprite> m_sprite;
};

} // namespace engine
