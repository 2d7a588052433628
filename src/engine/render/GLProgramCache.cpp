/*
 * Keeps shader programs under string keys and builds the default one on demand. The map owns the
 * programs, while a raw pointer to the default entry saves a lookup per call. Resetting and
 * rebuilding act on the stored objects, so pointers handed out earlier stay valid.
 */
#include "engine/render/GLProgramCache.hpp"

#include "engine/base/Log.hpp"

namespace engine {

GLProgramCache& GLProgramCache::shared()
{
    // Never destroyed: textures and programs released during exit still reach it.
    static GLProgramCache* instance = new GLProgramCache();
    return *instance;
}

void GLProgramCache::addProgram(GLProgram* program, const std::string& key)
{
    if (!program) {
        log("[Error] -- add program failed: null program for key \"%s\", cache unchanged", key.c_str());
        return;
    }
    // Replaces an entry already under this key, and the cache drops its reference to the old
    // program.
    m_programs[key] = program;
    // Kept in step with the map, as the raw pointer does not keep a replaced default alive.
    if (key == kPositionTextureColor) m_default = program;
}

GLProgram* GLProgramCache::programForKey(const std::string& key) const
{
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : it->second.get();
}

GLProgram* GLProgramCache::defaultProgram()
{
    // A reset program is not linked, so it falls through and is rebuilt here on next use.
    if (m_default && m_default->isLinked()) return m_default;
    loadDefaultPrograms();
    m_default = programForKey(kPositionTextureColor);
    return m_default;
}

void GLProgramCache::loadDefaultPrograms()
{
    if (GLProgram* existing = programForKey(kPositionTextureColor)) {
        existing->rebuild();
        return;
    }
    auto program = RefPtr<GLProgram>::adopt(new GLProgram());
    if (!program->initWithSources(GLProgram::positionTextureColorVertexSource(),
                                  GLProgram::positionTextureColorFragmentSource())) {
        // Keep the object anyway: it rebuilds from its sources once a context is there.
        m_programs[kPositionTextureColor] = program;
        return;
    }
    program->link();
    // Does nothing if the link failed; the program is stored either way.
    program->updateUniforms();
    m_programs[kPositionTextureColor] = program;
}

void GLProgramCache::resetAll()
{
    for (auto& [key, program] : m_programs) program->reset();
}

void GLProgramCache::rebuildAll()
{
    for (auto& [key, program] : m_programs)
        if (!program->rebuild()) log("[Error] -- rebuild program failed: \"%s\", it draws nothing", key.c_str());
}

} // namespace engine
