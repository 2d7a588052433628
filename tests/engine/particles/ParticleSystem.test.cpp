#include "support/EngineTestSupport.hpp"
#include "support/GLTestSupport.hpp"

#include "engine/base/PropertyList.hpp"
#include "engine/base/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Scene.hpp"

#include <zlib.h>

#include <fstream>

using namespace engine;
using namespace enginetest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A description with nothing random in it: every variance 0 unless a test sets one.
Value description(const std::map<std::string, std::string>& overrides = {})
{
    std::map<std::string, std::string> fields = {
        {"maxParticles", "100"}, {"duration", "-1"}, {"emitterType", "0"}, {"particleLifespan", "2"},
        {"angle", "90"}, {"speed", "60"}, {"startParticleSize", "8"}, {"finishParticleSize", "-1"},
        {"startColorRed", "1"}, {"startColorGreen", "1"}, {"startColorBlue", "1"}, {"startColorAlpha", "1"},
        {"finishColorRed", "1"}, {"finishColorGreen", "1"}, {"finishColorBlue", "1"}, {"finishColorAlpha", "1"},
        {"blendFuncSource", "770"}, {"blendFuncDestination", "771"}, {"textureFileName", "dot.png"}};
    for (auto& [k, v] : overrides) fields[k] = v;
    Value d = Value::makeDictionary();
    for (auto& [k, v] : fields) d.set(k, Value(v));
    return d;
}

std::vector<std::uint8_t> dotPng()
{
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    return *Image(4, 4, std::move(pixels)).encodePng();
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::string base64(const std::vector<std::uint8_t>& data)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        unsigned n = data[i] << 16 | (i + 1 < data.size() ? data[i + 1] << 8 : 0) | (i + 2 < data.size() ? data[i + 2] : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[n & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> gzip(const std::vector<std::uint8_t>& data)
{
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(data.size() + 128);
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Description files in a scratch resource directory, with a GL context for the textures.
class ParticleSystemTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped()) return;
        logging::setQuiet(true);
        Director::shared().reset();
        m_dir = scratchDirectory("particles");
        FileUtils::shared().setSearchPaths({m_dir.string()});
        writeFile(m_dir / "particle/fx/dot.png", dotPng());
        Random::shared().seed(7);
    }
    void TearDown() override
    {
        Director::shared().reset();
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setSearchPaths({});
        GLTest::TearDown();
    }
    std::string write(const std::string& name, const Value& d)
    {
        const std::string text = writePlist(d);
        writeFile(m_dir / name, std::vector<std::uint8_t>(text.begin(), text.end()));
        return name;
    }
    static void step(ParticleSystem& system, int frames)
    {
        for (int i = 0; i < frames; ++i) system.update(kFrame);
    }
    std::filesystem::path m_dir;
};

} // namespace

TEST_F(ParticleSystemTest, DescriptionFileGivesModesRatesAndTheTextureBesideIt)
{
    auto system = ParticleSystem::create(write("particle/fx/a.plist", description({{"emitterType", "1"},
        {"maxRadius", "50"}, {"minRadius", "10"}, {"rotatePerSecond", "90"}, {"duration", "3"}})));
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::EmitterMode::Radius);
    EXPECT_EQ(system->getTotalParticles(), 100u);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50.0f);   // maxParticles / lifespan
    EXPECT_FLOAT_EQ(system->getDuration(), 3.0f);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(TextureCache::shared().keyForTexture(system->getTexture()), "particle/fx/dot.png");
    // A premultiplied texture draws straight-alpha blending as ONE, ONE_MINUS_SRC_ALPHA.
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::kAlphaPremultiplied);
}

TEST_F(ParticleSystemTest, EmbeddedTextureDataIsUsedWhenTheFileIsAbsent)
{
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "gzip" : "plain");
        TextureCache::shared().removeAllTextures();
        auto bytes = compressed ? gzip(dotPng()) : dotPng();
        auto system = ParticleSystem::create(write("particle/fx/embedded.plist",
            description({{"textureFileName", "inline.png"}, {"textureImageData", base64(bytes)}})));
        ASSERT_TRUE(system);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->pixelsWide(), 4);
    }
}

TEST_F(ParticleSystemTest, BadDescriptionsGiveNoSystemAndOneLogLine)
{
    write("particle/fx/broken.plist", Value());
    writeFile(m_dir / "particle/fx/garbage.plist", {'<', 'p', 'l', 'i'});
    write("particle/fx/empty.plist", description({{"maxParticles", "0"}}));
    write("particle/fx/notexture.plist", description({{"textureFileName", "nowhere.png"}}));
    write("particle/fx/badimage.plist", description({{"textureFileName", "x.png"}, {"textureImageData", "@@@"}}));
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"particle/fx/none.plist", "particle description missing: particle/fx/none.plist"},
        {"particle/fx/garbage.plist", "particle description unreadable: particle/fx/garbage.plist"},
        {"particle/fx/empty.plist", "particle description without particles"},
        {"particle/fx/notexture.plist", "particle texture missing: \"nowhere.png\""},
        {"particle/fx/badimage.plist", "particle texture missing: \"x.png\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_FALSE(ParticleSystem::create(c.file));
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
    }
}

// Regression: maxParticles 2000000000 aborted the program (std::bad_alloc), and values that do not
// fit their integer type were cast anyway (undefined behaviour).
TEST_F(ParticleSystemTest, OutOfRangeNumbersAreBroughtToSaneValuesWithALine)
{
    const std::string oneLine =
        "<plist><dict><key>maxParticles</key><integer>2000000000</integer><key>particleLifespan</key><real>1</real>"
        "<key>blendFuncSource</key><integer>4294967297</integer><key>blendFuncDestination</key><integer>-1</integer>"
        "<key>positionType</key><real>1e300</real><key>textureFileName</key><string>dot.png</string></dict></plist>";
    writeFile(m_dir / "particle/fx/huge.plist", std::vector<std::uint8_t>(oneLine.begin(), oneLine.end()));
    LogCapture log;
    auto system = ParticleSystem::create("particle/fx/huge.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 10000u);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_TRUE(log.contains("maxParticles 2000000000 is out of range, 10000 used"));
    EXPECT_TRUE(log.contains("blendFuncSource 4294967297 is no blend factor, 0x0302 used"));
    EXPECT_TRUE(log.contains("blendFuncDestination -1 is no blend factor, 0x0303 used"));
    step(*system, 120);  // emits up to the limit and no further
    EXPECT_GT(system->getParticleCount(), 5000u);
    EXPECT_LE(system->getParticleCount(), 10000u);
}

// A texture name of a description obeys the rule of asset names; embedded pixels are inflated
// no further than the largest picture.
TEST_F(ParticleSystemTest, TexturesOutsideTheResourcesAndInflationBombsAreRefused)
{
    const std::filesystem::path outside = scratchDirectory("outside") / "secret.png";
    writeFile(outside, dotPng());
    // A gzip stream of zeros one chunk longer than the largest picture, a few hundred kilobytes.
    z_stream z{};
    deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> zeros(1 << 24), bomb;
    std::vector<std::uint8_t> chunk(1 << 20);
    for (std::size_t fed = 0; fed <= Image::kMaxBytes; fed += zeros.size()) {
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(zeros.size());
        const int flush = fed + zeros.size() > Image::kMaxBytes ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            deflate(&z, flush);
            bomb.insert(bomb.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);

    struct Case {
        const char* name;
        Value d;
        const char* logged;
    } cases[] = {
        {"absolute", description({{"textureFileName", outside.string()}}), "refused the particle texture"},
        {"climbing", description({{"textureFileName", "../../../outside/secret.png"}}), "refused the particle texture"},
        {"bomb", description({{"textureFileName", "bomb.png"}, {"textureImageData", base64(bomb)}}), "inflates past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(ParticleSystem::create(write("particle/fx/outside.plist", c.d)));
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_TRUE(log.contains("particle texture missing"));
    }
}

TEST_F(ParticleSystemTest, GravityModeMovesBySpeedAndFallsByGravity)
{
    // Straight up at 60 pt/s with no gravity: 60 points after one second.
    auto rising = ParticleSystem::create(write("particle/fx/up.plist", description({{"maxParticles", "1"}, {"emissionRate", "1000"}})));
    // Thrown sideways at 60 pt/s under gravity -120: after one second x = 60 and y ≈ -60.
    auto falling = ParticleSystem::create(write("particle/fx/fall.plist",
        description({{"maxParticles", "1"}, {"emissionRate", "1000"}, {"angle", "0"}, {"gravityy", "-120"}})));
    ASSERT_TRUE(rising && falling);
    step(*rising, 60);   // emitted on the first step, which already moves it
    step(*falling, 60);
    ASSERT_EQ(rising->getParticleCount(), 1u);
    ASSERT_EQ(falling->getParticleCount(), 1u);
    const Vec2 up = rising->getParticles()[0].position, thrown = falling->getParticles()[0].position;
    EXPECT_NEAR(up.x, 0, 0.01);
    EXPECT_NEAR(up.y, 60, 1.5);
    EXPECT_NEAR(thrown.x, 60, 1.5);
    EXPECT_NEAR(thrown.y, -60, 3);
}

TEST_F(ParticleSystemTest, RadiusModeTurnsWhileTheRadiusGoesFromStartToEnd)
{
    auto system = ParticleSystem::create(write("particle/fx/orbit.plist", description({{"emitterType", "1"},
        {"maxParticles", "1"}, {"emissionRate", "1000"}, {"angle", "0"}, {"maxRadius", "40"}, {"minRadius", "20"}, {"rotatePerSecond", "90"}})));
    ASSERT_TRUE(system);
    step(*system, 1);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const Vec2 start = system->getParticles()[0].position;
    EXPECT_NEAR(start.length(), 40, 0.5);
    step(*system, 60);   // one second of a two-second life: halfway in radius, a quarter turn on
    const Vec2 later = system->getParticles()[0].position;
    EXPECT_NEAR(later.length(), 30, 0.5);
    const float turned = std::atan2(later.y, later.x) - std::atan2(start.y, start.x);
    EXPECT_NEAR(std::remainder(turned, 2 * 3.14159265f), 3.14159265f / 2, 0.03);
}

TEST_F(ParticleSystemTest, ColourAndSizeGoFromStartToFinishOverALife)
{
    auto system = ParticleSystem::create(write("particle/fx/fade.plist", description({{"maxParticles", "1"}, {"emissionRate", "1000"},
        {"finishColorAlpha", "0"}, {"finishColorGreen", "0"}, {"startParticleSize", "10"}, {"finishParticleSize", "30"}})));
    ASSERT_TRUE(system);
    step(*system, 61);   // emitted on the first frame, then one second of its two
    ASSERT_EQ(system->getParticleCount(), 1u);
    const auto& p = system->getParticles()[0];
    EXPECT_NEAR(p.color.a, 0.5, 0.02);
    EXPECT_NEAR(p.color.g, 0.5, 0.02);
    EXPECT_NEAR(p.color.r, 1.0, 0.001);
    EXPECT_NEAR(p.size, 20, 0.3);
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateUpToTheLimitAndStopsAfterTheDuration)
{
    auto system = ParticleSystem::create(write("particle/fx/rate.plist",
        description({{"maxParticles", "40"}, {"emissionRate", "30"}, {"particleLifespan", "10"}, {"duration", "1"}})));
    ASSERT_TRUE(system);
    step(*system, 30);   // half a second at 30 per second
    EXPECT_NEAR(system->getParticleCount(), 15, 1);
    step(*system, 60);   // the emitter stopped after one second
    EXPECT_FALSE(system->isActive());
    EXPECT_NEAR(system->getParticleCount(), 30, 1);

    auto capped = ParticleSystem::create(write("particle/fx/cap.plist",
        description({{"maxParticles", "10"}, {"emissionRate", "100"}, {"particleLifespan", "10"}})));
    step(*capped, 60);
    EXPECT_EQ(capped->getParticleCount(), 10u);
    EXPECT_TRUE(capped->isActive());
}

TEST_F(ParticleSystemTest, AutoRemovingSystemLeavesItsParentWhenTheLastParticleDies)
{
    auto scene = Scene::create();
    auto parent = Node::create();
    scene->addChild(parent.get());
    const std::string file = write("particle/fx/once.plist",
        description({{"maxParticles", "5"}, {"duration", "0.5"}, {"particleLifespan", "0.5"}}));
    auto leaving = ParticleSystem::create(file);
    auto staying = ParticleSystem::create(file);
    leaving->setAutoRemoveOnFinish(true);
    parent->addChild(leaving.get(), 0, 1);
    parent->addChild(staying.get(), 0, 2);
    Director::shared().runWithScene(scene.get());
    runFrames(30);
    EXPECT_GT(leaving->getParticleCount(), 0u);
    runFrames(45);   // emitter off after 0.5 s, last particle gone 0.5 s later
    EXPECT_EQ(parent->getChildByTag(1), nullptr);
    EXPECT_FALSE(leaving->hasParent());
    EXPECT_EQ(parent->getChildByTag(2), staying.get());   // finished, but not set to leave
    EXPECT_EQ(staying->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereEmittedWhileGroupedOnesFollow)
{
    const std::string file = write("particle/fx/still.plist", description({{"maxParticles", "1"}, {"emissionRate", "1000"}, {"speed", "0"}}));
    auto loose = ParticleSystem::create(file);
    auto grouped = ParticleSystem::create(file);
    grouped->setPositionType(ParticleSystem::PositionType::Grouped);
    auto parent = Node::create();
    parent->setPosition(100, 50);
    for (auto* s : {loose.get(), grouped.get()}) {
        parent->addChild(s);
        step(*s, 2);
    }
    parent->setPosition(130, 20);   // the stage shakes or pans after the emission
    EXPECT_EQ(loose->particleWorldPosition(loose->getParticles()[0]), Vec2(100, 50));
    EXPECT_EQ(grouped->particleWorldPosition(grouped->getParticles()[0]), Vec2(130, 20));
}

TEST_F(ParticleSystemTest, ParticlesOfOneTextureShareADrawCallAndShowOnScreen)
{
    useScreen(200, 100, Size(200, 100));
    const std::string file = write("particle/fx/many.plist", description({{"maxParticles", "50"},
        {"emissionRate", "3000"}, {"speed", "0"}, {"sourcePositionVariancex", "20"}, {"startParticleSize", "12"},
        {"startColorGreen", "0"}, {"startColorBlue", "0"}, {"finishColorGreen", "0"}, {"finishColorBlue", "0"}}));
    auto root = Node::create();
    auto left = ParticleSystem::create(file), right = ParticleSystem::create(file);
    left->setPosition(50, 50);
    right->setPosition(150, 50);
    root->addChild(left.get());
    root->addChild(right.get());
    step(*left, 2);
    step(*right, 2);
    ASSERT_EQ(left->getParticleCount(), 50u);
    drawFrame([&](Renderer& r) { root->visit(r, VisitState{}); });
    // A hundred quads of one texture, program and blend, from two systems side by side.
    EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), 1);
    const Grab g = grab();
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {50, 50}), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 90}), {0, 0, 0, 255}, 8));
}
