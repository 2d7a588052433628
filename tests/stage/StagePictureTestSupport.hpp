// Shared by the suites of the stage's pictures, figures and effects: the headless GL context, the
// headless desktop host (pictures come through its packaged assets), a scratch pack in front of
// the built content for pictures a test draws itself, the game data of the built tables, and a
// running scene whose frames step the director, the scheduler and the host's mixer together.
#pragma once

#include "support/GLTestSupport.hpp"
#include "support/PackHost.hpp"
#include "support/TestAssets.hpp"

#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Random.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "stage/CustomShaders.hpp"

#include <fstream>
#include <memory>

namespace stagetest {

class PictureTest : public enginetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped()) return;
        engine::logging::setQuiet(true);
        useScreen(480, 270, engine::Size(480, 270));
        engine::Director::shared().reset();
        engine::TextureCache::shared().removeAllTextures();
        m_host = makeHost(hosttest::packHostConfig(m_pack.str(), m_data.str()));
        hosttest::attachPackHost(*m_host, m_pack.str());
        engine::FileUtils::shared().setWritablePath(m_data.str());
        GameManager& manager = GameManager::sharedGameManager();
        manager.getGameData().clear();
        manager.inStoryScene = true;
        GameDataUtil::loadGameData();
        GameDataUtil::loadEventData(-1);
        addCustomShaders();
        engine::Random::shared().seed(11);
        m_scene = engine::Scene::create();
        engine::Director::shared().runWithScene(m_scene.get());
        frames(1);
    }

    void TearDown() override
    {
        if (!m_host) return;
        m_scene.reset();
        engine::Director::shared().reset();
        engine::TextureCache::shared().removeAllTextures();
        GameManager::sharedGameManager().inStoryScene = false;
        HostEntryPoints::attach(nullptr);
        m_host.reset();
        GLTest::TearDown();
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            m_host->beginFrame();
            engine::Director::shared().mainLoop();
        }
    }

    // A picture of one colour in the scratch pack (".pg" pictures are PNG bytes).
    void writePicture(const std::string& path, int width, int height, engine::Color4B colour = {200, 60, 60, 255})
    {
        std::vector<std::uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height * 4);
        for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        writeBytes(path, *engine::Image(width, height, std::move(pixels)).encodePng());
    }
    void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        const auto full = m_pack.path() / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    static void setSepia(bool on)
    {
        GameDataUtil::getCoreDataObject("進行状況")->set("現在フィルター", engine::Value(on ? "1" : "なし"));
    }
    static std::string status(const std::string& field)
    {
        return GameDataUtil::getCoreDataObject("進行状況")->get(field).asString();
    }
    static const engine::Value& statusValue(const std::string& field)
    {
        return GameDataUtil::getCoreDataObject("進行状況")->get(field);
    }
    static bool cached(const std::string& path) { return engine::TextureCache::shared().textureForKey(path) != nullptr; }

    // Suites that listen to what the game asks of the host give their own.
    virtual std::unique_ptr<host::DesktopHost> makeHost(const host::DesktopHostConfig& config)
    {
        return std::make_unique<host::DesktopHost>(config);
    }

    engine::Scene& scene() { return *m_scene; }
    host::DesktopHost& desktop() { return *m_host; }
    const std::filesystem::path& pack() const { return m_pack.path(); }

private:
    hosttest::ScratchDir m_pack;
    hosttest::ScratchDir m_data;
    std::unique_ptr<host::DesktopHost> m_host;
    engine::RefPtr<engine::Scene> m_scene;
};

} // namespace stagetest
