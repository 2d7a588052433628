// GLProgram: one linked shader program with the engine's standard attributes ("a_position" at 0,
// "a_color" at 1, "a_texCoord" at 2) and uniforms ("CC_MVPMatrix", "CC_Texture0"). Programs can be
// reset (GL objects dropped, after a lost context) and rebuilt from their sources.
#pragma once

#include "engine/base/Ref.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GLProgram : public Ref {
public:
    static constexpr int kAttribPosition = 0;
    static constexpr int kAttribColor = 1;
    static constexpr int kAttribTexCoord = 2;

    // From source text / from files found through the search paths.
    static RefPtr<GLProgram> createWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    static RefPtr<GLProgram> createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    bool initWithFiles(const std::string& vertexFile, const std::string& fragmentFile);

    void bindAttribLocation(const std::string& name, int index);
    bool link();
    void updateUniforms();
    void use();
    // Drops the GL objects (the context that owned them is gone); the sources stay.
    void reset();
    // Compiles and links again from the kept sources.
    bool rebuild();

    std::uint32_t programId() const { return m_program; }
    // Never given to another program: the renderer compares frames by it.
    std::uint64_t serial() const { return m_serial; }
    bool isLinked() const { return m_linked; }
    int mvpMatrixLocation() const { return m_mvpLocation; }
    int textureLocation() const { return m_textureLocation; }

    // Built-in source of the standard position-texture-colour program.
    static const char* positionTextureColorVertexSource();
    static const char* positionTextureColorFragmentSource();

    // Every live program, cached or held by nodes alone: a lost context resets and rebuilds them all.
    static void resetAll();
    static void rebuildAll();

    GLProgram();
    ~GLProgram() override;

private:
    bool compileShaders();
    void deleteObjects();

    std::vector<std::pair<std::string, int>> m_attribBindings;  // kept for rebuild()
    bool m_linked = false;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    std::uint32_t m_program = 0;
    std::uint64_t m_serial = 0;
    std::uint32_t m_vertexShader = 0;
    std::uint32_t m_fragmentShader = 0;
    int m_mvpLocation = -1;
    int m_textureLocation = -1;
};

} // namespace engine
