// The phone bridge against a host that lacks classes and methods: every call logs what it could
// not find and gives its neutral result; nothing stays pending in the JVM.
#include "app/bridge/MovieEngine.hpp"
#include "app/bridge/NativeLauncher.hpp"
#include "app/bridge/SoundEngine.hpp"
#include "host/Host.hpp"
#include "support/TestAssets.hpp"
#include "tests/host/jni/JvmFixture.hpp"

using jvmtest::takeCalls;

namespace {

struct MovieWatcher : MovieEngineDelegate {
    int stopped = 0;
    void movieEngineDidStoped(MovieEngine*) override { ++stopped; }
};

TEST(JniBridgeMissing, MissingClassesAndMethodsGiveTheNeutralResult)
{
    jvmtest::loadBridge();
    hosttest::LogRecorder log;
    const std::string soundClass = std::string(MIRAV_TEST_HOST_PACKAGE) + "/com/SoundEngineNativeHelper";

    EXPECT_FALSE(NativeLauncher::isMountSdcard());
    EXPECT_EQ(NativeLauncher::getResourceDirectory(), std::nullopt);
    EXPECT_EQ(NativeLauncher::getWritableDirectory(), std::nullopt);
    unsigned length = 42;
    EXPECT_EQ(NativeLauncher::decrypt("bg/bg_001.pg", &length), std::nullopt);
    EXPECT_EQ(length, 42u);
    EXPECT_FALSE(log.has("decrypt length"));
    EXPECT_EQ(NativeLauncher::decryptString("other/x.tg"), std::nullopt);
    EXPECT_TRUE(log.has("host method not found: " + std::string(MIRAV_TEST_HOST_PACKAGE) + "/Mirav.decrypt"));

    auto sound = SoundEngine::create();
    sound->playWithContentsOfFile(0, "sound/bgm/bgm00.sg", 1, 0, 0, 0, true, false);
    EXPECT_FALSE(sound->isPlaying(0));
    EXPECT_EQ(log.count("libSoundEngine: Failed to find class of " + soundClass), 2);

    auto movie = MovieEngine::create();
    MovieWatcher watcher;
    movie->setDelegate(&watcher);
    movie->playWithContentsOfFile("movie/movie_001.mg");
    EXPECT_TRUE(log.has("Cannot create new listener object in playWithContentsOfFile"));

    host::Host::current()->playEffect("sound/sesy/SESY000.sg", 1.0f);
    EXPECT_TRUE(log.has("host class not found: " + std::string(MIRAV_TEST_HOST_PACKAGE) + "/EffectPlayer"));

    // What the host does have still works, and nothing was left pending.
    NativeLauncher::orientationDevice(1);
    EXPECT_EQ(takeCalls(), "changeOrientation 1");
    EXPECT_FALSE(jvmtest::g_env->ExceptionCheck());
    EXPECT_EQ(watcher.stopped, 0);
}

} // namespace
