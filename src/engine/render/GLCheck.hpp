// glCheck: every GL call of the engine goes through it. In debug and sanitizer builds (NDEBUG
// unset) it asks glGetError() after the call and logs each error with the call and where it was
// made, so a wrong enum or a dead name shows at the call that caused it instead of frames later;
// in release builds it is the bare call. A call whose value is wanted is written as an assignment
// inside it: glCheck(shader = glCreateShader(type)).
#pragma once

namespace engine::detail {
void checkGLErrors(const char* file, int line, const char* call);
}

#ifndef NDEBUG
#define glCheck(call)                                                \
    do {                                                             \
        call;                                                        \
        ::engine::detail::checkGLErrors(__FILE__, __LINE__, #call);  \
    } while (false)
#else
#define glCheck(call) \
    do {              \
        call;         \
    } while (false)
#endif
