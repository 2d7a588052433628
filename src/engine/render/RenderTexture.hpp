// RenderTexture: an offscreen target of w × h points (one pixel per point, unless it is made to
// span more points than it has pixels) whose texture sprites can show. Between begin() and end() everything drawn lands in it, with the texture's own
// projection; any node can be visited into it, including a scene that is not running.
// The texture holds the rows as GL writes them, bottom row first, so a sprite showing it comes
// out upside down: callers flip the sprite. saveToFile() writes the picture upright.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Node;

class RenderTexture : public Ref {
public:
    static RefPtr<RenderTexture> create(int widthPoints, int heightPoints);
    // A texture of w × h pixels onto which `drawnPoints` are drawn, shrunk or stretched: a
    // picture of a whole scene at a small size costs only the small size's pixels.
    static RefPtr<RenderTexture> create(int widthPixels, int heightPixels, Size drawnPoints);
    bool init(int widthPoints, int heightPoints);
    bool init(int widthPixels, int heightPixels, Size drawnPoints);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Clears the whole texture; inside begin/end or on its own.
    void clear(float r, float g, float b, float a);
    void end();
    // Visits the node and its subtree into the texture, from the node's own parent-space
    // transform (a scene draws as on screen). Opens and closes begin/end when not open.
    void visitNode(Node* node);

    Texture2D* getTexture() const { return m_texture.get(); }
    Size getContentSize() const { return m_texture ? m_texture->getContentSize() : Size(); }

    // The current contents, top row first, alpha not premultiplied.
    std::optional<Image> newImage();
    // PNG, upright; relative names go into the writable directory. False with a log line on failure.
    bool saveToFile(const std::string& filename);

    RenderTexture() = default;

private:
    bool ensureFramebuffer();

    RefPtr<Texture2D> m_texture;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_attachedTexture = 0;
    std::uint64_t m_generation = 0;   // the context m_framebuffer belongs to
    Size m_drawnPoints;               // what the projection spans; empty: one point a pixel
    bool m_open = false;
};

} // namespace engine
