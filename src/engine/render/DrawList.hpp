// DrawList: the screen's draws of one frame, in order, kept to compare with the next frame. Each
// draw carries what decides its pixels (its key: vertices, texture and its contents, program,
// blend, scissor) and where it can land (its bounds, whole framebuffer pixels). The picture at a
// pixel depends only on the draws that touch it, in their order; so two frames differ at most
// where a draw of one has no equal in the other, taken in the same order (damageAgainst).
// Nothing here calls GL.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/DamageRegion.hpp"
#include "engine/render/Renderer.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GLProgram;
class Texture2D;

// The GL scissor a draw needs: off, or one pixel rectangle.
struct GLClip {
    bool on = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const GLClip&) const = default;
    PixelRect rect() const { return {x0, y0, x1, y1}; }
};

// Compared byte for byte: laid out without padding, and zeroed before it is filled in.
struct DrawKey {
    std::uint64_t textureSerial = 0;
    std::uint64_t textureVersion = 0;
    std::uint64_t programSerial = 0;
    std::uint32_t blendSrc = 0, blendDst = 0;
    std::uint32_t mode = 0;   // GL_TRIANGLES (a quad) or GL_LINES (vertices 0 and 1)
    std::int32_t clipOn = 0, clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    Vertex vertices[4];
};
static_assert(sizeof(DrawKey) == 3 * 8 + 8 * 4 + 4 * sizeof(Vertex), "DrawKey must have no padding");

struct DrawCommand {
    DrawKey key;
    std::size_t hash = 0;
    RefPtr<Texture2D> texture;   // held until drawn; null draws the vertex colours alone
    RefPtr<GLProgram> program;
    BlendFunc blend;
    GLClip clip;          // the scissor active when it was added
    bool needsGLClip = false;   // false: cut to `clip` on the CPU already, or no clip
    bool replaces = false;      // its pixels do not depend on what is below (drawn without blending)
    PixelRect bounds;     // every pixel it can touch
    PixelRect covers;     // pixels it is sure to paint over, when `replaces` (else empty)
    bool hidden = false;  // wholly under a later draw that replaces what it covers

    void finishKey();   // fills the key's clip fields and the hash
};

class DrawList {
public:
    std::vector<DrawCommand>& commands() { return m_commands; }
    const std::vector<DrawCommand>& commands() const { return m_commands; }
    void clear() { m_commands.clear(); }

    // Marks draws wholly under later ones that replace what they cover (the few largest
    // coverers are tracked), then drops them from the list.
    void dropHidden();
    // Adds to `damage` the bounds of every draw of this list or of `previous` that has no equal
    // in the other, in order.
    void damageAgainst(const DrawList& previous, DamageRegion& damage) const;
    // Lets go of textures and programs once drawn (the keys stay for the next comparison).
    void releaseResources();

private:
    std::vector<DrawCommand> m_commands;
};

} // namespace engine
