// GLProgramCache: shader programs by key. Holds the engine's default position-texture-colour
// program under kPositionTextureColor and whatever the game adds ("ShaderSepia"). Nodes keep
// pointers to these programs, so reloading rebuilds the same objects in place instead of
// replacing them.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/GLProgram.hpp"

#include <map>
#include <string>

namespace engine {

class GLProgramCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";

    static GLProgramCache& shared();

    void addProgram(GLProgram* program, const std::string& key);
    // Null when the key is unknown.
    GLProgram* programForKey(const std::string& key) const;
    // The standard program, built on first use.
    GLProgram* defaultProgram();

    // Builds the default programs, or rebuilds them from their sources when they exist.
    void loadDefaultPrograms();
    void reloadDefaultPrograms() { loadDefaultPrograms(); }
    // Forgets every program's GL objects (their context is gone); sources and keys stay.
    void resetAll();
    // Compiles and links every program again (after resetAll on a new context).
    void rebuildAll();
    // Drops every entry (test isolation).
    void clear() { m_programs.clear(); m_default = nullptr; }

private:
    std::map<std::string, RefPtr<GLProgram>> m_programs;
    GLProgram* m_default = nullptr;   // the entry under kPositionTextureColor: asked for every quad
};

} // namespace engine
