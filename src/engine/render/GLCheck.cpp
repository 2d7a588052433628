#include "engine/render/GLCheck.hpp"

#include "engine/base/Log.hpp"

#include <GLES2/gl2.h>

namespace engine::detail {
namespace {
const char* errorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
    }
}
} // namespace

void checkGLErrors(const char* file, int line, const char* call)
{
    // GL keeps one flag per kind of error: read until none is left. No context, no errors to read.
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        log("[Error] -- %s (0x%x) at %s:%d: %s", errorName(error), error, file, line, call);
    }
}

} // namespace engine::detail
