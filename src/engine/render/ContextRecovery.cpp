#include "engine/render/ContextRecovery.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/GLProgram.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

void recoverLostContext()
{
    Renderer& renderer = Renderer::shared();
    renderer.contextLost();
    // Forget first, rebuild after: a stale name deleted in the new context could be a live object.
    GLProgram::resetAll();
    Texture2D::invalidateAll();
    renderer.setGLDefaults();
    GLProgram::rebuildAll();
    GLProgramCache::shared().defaultProgram();   // builds it if it never existed
    Texture2D::reloadAll();
    renderer.invalidateStateCache();
}

} // namespace engine
