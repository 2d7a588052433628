// Texture2D: one GL texture with its pixel size and alpha mode. Content scale is 1, so the
// content size in points equals the pixel size. Texture row 0 is the top row of the image, which
// is why vertex v = 0 means "top"; render textures are the exception (GL fills them bottom-up).
// A texture keeps what it needs to come back after a lost context: its source file, or a copy of
// its pixels when it came from bytes that cannot be read again.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Image.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Ref {
public:
    // Premultiplies the image's alpha unless it is opaque or already premultiplied.
    static RefPtr<Texture2D> createWithImage(const Image& image);
    // Decodes a file found through the search paths; the file is read again after a lost context.
    static RefPtr<Texture2D> createWithFile(const std::string& filename);
    // Decodes encoded picture bytes (PNG, JPEG); keeps those bytes, not the decoded pixels, for a
    // lost context: a picture's file is many times smaller than its pixels. `what` names it in logs.
    static RefPtr<Texture2D> createWithEncodedBytes(const std::vector<std::uint8_t>& bytes, const std::string& what);
    // While one lives, the pixel buffer of a picture decoded for a texture is kept for the next
    // one (up to a 2048 × 2048 picture): a screen that shows large pictures one after another
    // saves decoding each into fresh memory, whose page faults cost as much as the upload. With
    // the last one gone, the buffer goes back with its picture.
    class DecodeBufferHold {
    public:
        DecodeBufferHold();
        ~DecodeBufferHold();
        DecodeBufferHold(const DecodeBufferHold&) = delete;
        DecodeBufferHold& operator=(const DecodeBufferHold&) = delete;
    };

    // Storage without pixels (render textures); premultiplied, since drawing blends that way.
    static RefPtr<Texture2D> createEmpty(int pixelsWide, int pixelsHigh);

    bool initWithImage(const Image& image);
    bool initWithEncodedBytes(const std::vector<std::uint8_t>& bytes, const std::string& what);
    bool initWithFile(const std::string& filename);
    bool initEmpty(int pixelsWide, int pixelsHigh);

    std::uint32_t name() const { return m_name; }
    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    const std::string& sourcePath() const { return m_sourcePath; }

    // What the renderer compares frames by: the serial is never given to another texture, the
    // version moves whenever the pixels do (an upload, a render texture drawn into).
    std::uint64_t serial() const { return m_serial; }
    std::uint64_t version() const { return m_version; }
    void noteContentsChanged();
    // Whether every texel a draw of the texture rectangle [u0, u1] × [v0, v1] can sample is
    // opaque (filtering reaches one texel past the edges). Drawn at full opacity, such a quad
    // hides what is below it. Render storage is never known to be opaque.
    bool isOpaqueIn(float u0, float v0, float u1, float v1) const;
    // Texels [x0, x1) × [y0, y1) are known to be opaque, and so is whatever filtering reaches
    // just past them (a packed picture whose edges were copied around it). The owner knows this
    // finer than the blocks the upload maps: a sheet's blocks straddle its pictures' gaps.
    void addOpaqueRect(int x0, int y0, int x1, int y1);

    // Forgets the GL name without deleting it (its context is gone).
    void invalidate() { m_name = 0; }
    // Uploads again from the kept pixels or the source file; empty storage comes back blank.
    bool reload();

    // Every live texture, cached or not (render textures, sprites' own): the lost-context path
    // forgets all their names first, then uploads them again.
    static void invalidateAll();
    static void reloadAll();

    Texture2D();
    ~Texture2D() override;

private:
    // Uploads the pixels (none: blank storage) at the texture's size; the opacity map must
    // already be theirs.
    bool upload(const std::uint8_t* pixels);
    // Takes a decoded picture's size, prepares its pixels in place and uploads them; their
    // buffer is kept for the next picture decoded while a DecodeBufferHold lives.
    bool uploadDecoded(Image image);
    // Premultiplies the pixels in place (when asked) and maps their opaque blocks, in one pass:
    // a large picture is read once, and its opaque spans are only read.
    void prepare(std::uint8_t* pixels, bool premultiply);

    std::uint32_t m_name = 0;
    std::uint64_t m_serial = 0;
    std::uint64_t m_version = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_premultiplied = false;
    std::string m_sourcePath;          // reload source when the texture came from a file
    std::vector<std::uint8_t> m_kept;  // reload source otherwise (empty for render storage)
    bool m_keptIsEncoded = false;      // m_kept holds the picture's encoded bytes, not pixels
    std::vector<bool> m_opaqueBlocks;  // per block of kOpacityBlock² texels, rows top first
    struct TexelRect {
        int x0, y0, x1, y1;
    };
    std::vector<TexelRect> m_opaqueRects;   // told by the owner, kept over a reload
    static constexpr int kOpacityBlock = 16;
};

} // namespace engine
