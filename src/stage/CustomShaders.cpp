// CustomShaders: the sepia sources are content files found through the search paths; a missing
// or broken file leaves the cache without the program (callers then draw without sepia).
#include "stage/CustomShaders.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/GLProgram.hpp"
#include "engine/render/GLProgramCache.hpp"

#include <vector>

namespace {

constexpr const char* kSepiaVertexFile = "shaders/sepia.vsh";
constexpr const char* kSepiaFragmentFile = "shaders/sepia.fsh";

bool finish(engine::GLProgram& program)
{
    program.bindAttribLocation("a_position", engine::GLProgram::kAttribPosition);
    program.bindAttribLocation("a_texCoord", engine::GLProgram::kAttribTexCoord);
    if (!program.link()) return false;
    program.updateUniforms();
    return true;
}

bool addSepia(bool announce)
{
    auto program = engine::RefPtr<engine::GLProgram>::adopt(new engine::GLProgram());
    if (!program->initWithFiles(kSepiaVertexFile, kSepiaFragmentFile) || !finish(*program)) {
        engine::log("[Error] -- sepia shader did not build: %s, %s; stories draw without sepia",
                    kSepiaVertexFile, kSepiaFragmentFile);
        return false;
    }
    engine::GLProgramCache::shared().addProgram(program.get(), kShaderSepiaKey);
    if (announce) engine::log("sepia added");
    return true;
}

bool addNormal(bool announce)
{
    auto program = engine::RefPtr<engine::GLProgram>::adopt(new engine::GLProgram());
    if (!program->initWithSources(engine::GLProgram::positionTextureColorVertexSource(),
                                  engine::GLProgram::positionTextureColorFragmentSource()) ||
        !finish(*program)) {
        engine::log("[Error] -- built-in position-texture shader did not build: %s not added", kShaderNormalKey);
        return false;
    }
    engine::GLProgramCache::shared().addProgram(program.get(), kShaderNormalKey);
    if (announce) engine::log("normal added");
    return true;
}

} // namespace

bool addCustomShaders()
{
    bool sepia = addSepia(false);
    bool normal = addNormal(false);
    return sepia && normal;
}

bool reloadCustomShaders()
{
    // The old programs are dropped and new ones take their keys; nodes that still hold an old
    // one (the story's sepia pictures until the host's refresh) get it rebuilt in place rather
    // than left drawing with a dead program.
    auto& cache = engine::GLProgramCache::shared();
    std::vector<engine::RefPtr<engine::GLProgram>> old;
    for (const char* key : {kShaderSepiaKey, kShaderNormalKey}) {
        if (engine::GLProgram* program = cache.programForKey(key)) {
            program->reset();
            old.emplace_back(program);
        }
    }
    bool sepia = addSepia(true);
    bool normal = addNormal(true);
    for (auto& program : old)
        if (program->referenceCount() > 1) program->rebuild();
    return sepia && normal;
}
