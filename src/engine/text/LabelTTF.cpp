/*
 * Shows a string as a node by rendering it into an image, turning that into a texture and putting
 * it on one child sprite. init checks the size and the font before it builds the sprite, and
 * render then fills it; setString renders again only when the text differs. Rendering happens in
 * pixels, and the results are divided by the density to get back to points.
 */
#include "engine/text/LabelTTF.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/GLView.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Densities above this gain nothing visible and cost texture memory.
constexpr float kMaxDensity = 4.0f;

} // namespace

RefPtr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontFile, float fontSize,
                                  Alignment alignment)
{
    return adoptIfInit(new LabelTTF(), &LabelTTF::init, text, fontFile, fontSize, alignment);
}

bool LabelTTF::init(const std::string& text, const std::string& fontFile, float fontSize, Alignment alignment)
{
    if (fontSize <= 0) {
        log("[Error] -- TrueType label: font size %g for %s, no label", fontSize, fontFile.c_str());
        return false;
    }
    const FileUtils& files = FileUtils::shared();
    if (!files.isFileExist(fontFile)) {
        log("[Error] -- TrueType font %s not found, no label", fontFile.c_str());
        return false;
    }
    m_fontPath = files.fullPathForFilename(fontFile);
    if (!truetype::canOpen(m_fontPath)) return false;
    m_fontSize = fontSize;
    m_alignment = alignment;
    m_string = text;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_sprite = Sprite::create();
    m_sprite->setAnchorPoint({0, 0});
    addChild(m_sprite.get());
    return render();
}

void LabelTTF::setString(const std::string& text)
{
    if (text == m_string) return;
    m_string = text;
    render();
}

bool LabelTTF::render()
{
    // A scale under 1 counts as 1. With font size 20 and scale 2.5 the glyphs are rendered at 50
    // pixels, and an image 300 pixels wide becomes 120 points of content.
    const float density = std::clamp(GLView::shared().getScale(), 1.0f, kMaxDensity);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * density)));
    std::optional<Image> image = truetype::render(m_fontPath, m_string, pixelSize, m_alignment);
    // Leaving before the sprite is touched keeps its earlier texture and the content size.
    if (!image) return false;
    const int width = image->width(), height = image->height();
    RefPtr<Texture2D> texture = Texture2D::createWithImage(*image);
    if (!texture) return false;
    m_sprite->setTexture(texture.get());
    // The image size changes with the text, so the rectangle must follow each new texture.
    m_sprite->setTextureRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    m_sprite->setScale(1.0f / density);
    setContentSize({width / density, height / density});
    return true;
}

} // namespace engine
