// CustomShaders: the game's own shader programs in the engine's program cache, "ShaderSepia"
// (from the content's shaders/sepia.vsh and .fsh) and "ShaderNormal" (the engine's built-in
// position-and-texture sources), both with "a_position" at 0 and "a_texCoord" at 2.
#pragma once

inline constexpr const char* kShaderSepiaKey = "ShaderSepia";
inline constexpr const char* kShaderNormalKey = "ShaderNormal";

// Builds both programs and adds them to the cache (the loading scene's shader step). A program
// that does not build is left out with one "[Error]" line; returns whether both were added.
bool addCustomShaders();

// After a GL context loss: drops the old programs' GL objects, then builds and adds both again
// under the same keys, logging "sepia added" and "normal added".
bool reloadCustomShaders();
