/*
 * Reads a context's default framebuffer back as an image, and sets the thread count for Mesa's
 * software renderer through the environment. The readback borrows the framebuffer binding and
 * restores it, then turns the rows over in memory.
 */
#include "engine/render/GLContext.hpp"

#include "engine/render/GLCheck.hpp"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

void chooseSoftwareRendererThreads()
{
    // The final 0 tells setenv not to overwrite, so a value already in the environment wins.
    const std::string threads = std::to_string(kSoftwareRendererThreads);
    ::setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

std::vector<std::uint8_t> GLContext::readPixels() const
{
    const Size size = framebufferSize();
    const auto width = static_cast<std::size_t>(size.width), height = static_cast<std::size_t>(size.height);
    std::vector<std::uint8_t> pixels(width * height * 4);
    // Besides skipping GL, this return keeps `height - 1` below from wrapping round when the
    // height is 0.
    if (pixels.empty()) return pixels;
    GLint previous = 0;
    glCheck(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous));
    glCheck(glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer()));
    glCheck(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    glCheck(glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data()));
    glCheck(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
    // GL hands rows bottom first; callers think of images top first.
    const std::size_t stride = width * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 trade places, and row 2
    // stays.
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), &pixels[top * stride], stride);
        std::memcpy(&pixels[top * stride], &pixels[bottom * stride], stride);
        std::memcpy(&pixels[bottom * stride], row.data(), stride);
    }
    return pixels;
}

} // namespace engine
