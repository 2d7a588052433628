// The phone bridge against a real JVM: every host call with its arguments, the results coming
// back, host exceptions, threads that are not attached, and the completions the host sends.
#include "app/bridge/HostEntryPoints.hpp"
#include "app/bridge/MovieEngine.hpp"
#include "app/bridge/NativeLauncher.hpp"
#include "app/bridge/SoundEngine.hpp"
#include "app/bridge/SoundEngineDelegate.hpp"
#include "engine/scene/Node.hpp"
#include "host/jni/JniHost.hpp"
#include "support/TestAssets.hpp"
#include "tests/host/jni/JvmFixture.hpp"

#include <functional>
#include <thread>

using jvmtest::callStatic;
using jvmtest::takeCalls;

namespace {

// Drives the game's bridge classes from C++ and compares the calls a recorder class in the JVM
// wrote down, then goes the other way, calling static TestSupport methods that lead back into the
// delegates and handlers a test installed. Both directions work on state that outlives a single
// test: the loaded library, the recorder's list and its settable fields, the shared completion
// targets. SetUp loads the library and drains the recorder, but leaves its fields alone, so a test
// that changes an answer has to restore it itself.
class JniBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        jvmtest::loadBridge();   // a second load finds the library already there
        takeCalls();
    }
    // Belongs to the fixture object, so there is a new one per test, built before SetUp runs.
    hosttest::LogRecorder log;
};

// The three reports go into one list, so their order across the callbacks can be compared as well.
struct RecordingDelegate : SoundEngineDelegate {
    std::vector<std::string> heard;
    void soundEngineDidStoped(SoundEngine*, int channel) override { heard.push_back("stopped " + std::to_string(channel)); }
    void soundEngineInToSound(SoundEngine*, int channel) override { heard.push_back("in " + std::to_string(channel)); }
    void soundEngineOutOfSound(SoundEngine*, int channel) override { heard.push_back("out " + std::to_string(channel)); }
};

// Counts instead of setting a flag, because a completion delivered twice must show up as 2.
struct MovieWatcher : MovieEngineDelegate {
    int stopped = 0;
    void movieEngineDidStoped(MovieEngine*) override { ++stopped; }
};

struct NameScreen : engine::Node {
    std::vector<std::string> texts;
    void onText(engine::Node* node, const std::string& text)
    {
        // The node handed along is expected to be the target that was registered.
        EXPECT_EQ(node, this);
        texts.push_back(text);
    }
};
// Its callback takes no arguments, unlike NameScreen::onText, so the two kinds of completion must
// be kept apart.
struct ShareScreen : engine::Node {
    int posted = 0;
    void onPosted() { ++posted; }
};

// First in this file: in a run of the whole file, the library has not been loaded yet.
TEST(JniBridgeLoad, BeforeTheLibraryLoadsTheSoundServiceHasNoVmAndLoadingReportsVersion14)
{
    hosttest::LogRecorder log;
    // With a filter or another test order the library may already be loaded; then this half is
    // skipped and only the load itself is checked.
    if (host::jni::JniHost::current() == nullptr) {
        host::jni::JniHost unloaded;
        unloaded.setSoundVolume(0, 0.5f);
        EXPECT_TRUE(log.has("libSoundEngine: Failed to get the Java VM: none is stored"));
    }
    jvmtest::loadBridge();
    ASSERT_NE(host::Host::current(), nullptr);
    // Called by hand a second time just to read its result, so it has to stand being called again.
    // The major version is in the upper 16 bits and the minor in the lower: 1 and 4 give 0x10004.
    EXPECT_EQ(JNI_OnLoad(jvmtest::g_vm, nullptr), 0x10004);
}

TEST_F(JniBridge, MainActivityCallsReachTheHostWithTheirArgumentsInOrder)
{
    // The call is wrapped in a function, so building the table does not yet touch the host.
    struct Case {
        std::function<void()> call;
        std::string expected;
    };
    // Expected lines are the method name, a blank and the arguments joined by "|", with a missing
    // title arriving as a Java null. The emoji lies outside the range that JNI's modified UTF-8
    // writes as in standard UTF-8, so that row fails if the bytes are passed to NewStringUTF
    // unconverted.
    const Case cases[] = {
        {[] { NativeLauncher::orientationDevice(1); }, "changeOrientation 1"},
        {[] { NativeLauncher::postTwitter("今日はさやねと話した #mirav"); }, "postTwitter 今日はさやねと話した #mirav"},
        {[] { NativeLauncher::showWebView("https://example.org/news"); }, "startWebView https://example.org/news"},
        {[] { NativeLauncher::showTextField("朱雀😀"); }, "showTextField 朱雀😀"},
        {[] { NativeLauncher::addNotification(12); }, "addAlarm 12"},
        {[] { NativeLauncher::deleteNotification(7); }, "deleteAlarm 7"},
        {[] { NativeLauncher::showAlertView(std::string("確認"), "保存しました", "OK"); },
         "showDialogActivity 確認|保存しました|OK"},
        {[] { NativeLauncher::showAlertView(std::nullopt, "no title", "Close"); }, "showDialogActivity null|no title|Close"},
        {[] { SoundEngine::create()->playWithContentsOfFile(2, "voice/0010001.sg", 0.5f, 0.25f, 100, 2000, true, false); },
         "playSoundMusic 2|voice/0010001.sg|0.5|0.25|100|2000|true|false"},
        {[] { SoundEngine::create()->setVolume(0, 0.75f); }, "setSoundVolume 0|0.75"},
        {[] { SoundEngine::create()->stopWithFadeTime(0, 1.0f); }, "stopSoundWithFadeTime 0|1.0"},
        {[] { SoundEngine::create()->pause(1); }, "pauseSoundMusic 1"},
        {[] { SoundEngine::create()->resume(1); }, "resumeSoundMusic 1"},
        {[] { host::Host::current()->playEffect("sound/sesy/SESY000.sg", 0.999f); },
         "playEffect sound/sesy/SESY000.sg|0.999"},
    };
    for (const Case& c : cases) {
        c.call();
        // Taking empties the recorder, so each row is compared with its own call alone, and an
        // extra host call fails it too.
        EXPECT_EQ(takeCalls(), c.expected);
    }
    // Unlike the recorder, the log is not emptied between rows, so lines from the whole table can
    // be looked up here.
    EXPECT_TRUE(log.has("playSoundJNI - pType:2 loop:1 vol:0.500 fadeTime:0.250000 loopStartFrame:100 "
                        "loopEndFrame:2000 loop1 buffer:0"));
    EXPECT_TRUE(log.has("NativeLauncher::postTwitter - S"));
    EXPECT_TRUE(log.has("NativeLauncher::postTwitter - E"));
    EXPECT_FALSE(jvmtest::g_env->ExceptionCheck());
}

TEST_F(JniBridge, ResultsComeBackFromTheHost)
{
    EXPECT_EQ(NativeLauncher::getResourceDirectory(), "/data/app/resources/");
    EXPECT_EQ(NativeLauncher::getResourceDirectoryForSD(), "/sdcard/app/resources/");
    EXPECT_EQ(NativeLauncher::getWritableDirectory(), "/data/data/app/files/");
    EXPECT_TRUE(NativeLauncher::isMountSdcard());
    // The answer is read from the recorder at each call; a value cached from the first call would
    // fail the next line.
    jvmtest::setRecorderBool("mounted", false);
    EXPECT_FALSE(NativeLauncher::isMountSdcard());
    jvmtest::setRecorderString("resourceDirectory", nullptr);
    // A Java null becomes no value, which callers can tell from an empty string.
    EXPECT_EQ(NativeLauncher::getResourceDirectory(), std::nullopt);

    // 99 is a marker: success must overwrite it with the byte count, 9 for "bytes of " plus 12 for
    // the name, and a failure must leave it as it was.
    unsigned length = 99;
    auto bytes = NativeLauncher::decrypt("bg/bg_001.pg", &length);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "bytes of bg/bg_001.pg");
    EXPECT_EQ(length, 21u);
    EXPECT_TRUE(log.has("decrypt length:21"));
    length = 99;
    EXPECT_EQ(NativeLauncher::decrypt("missing/bg.pg", &length), std::nullopt);
    EXPECT_EQ(length, 99u);
    EXPECT_EQ(NativeLauncher::decryptString("story/prologue.tg"), "text of story/prologue.tg");
    EXPECT_EQ(NativeLauncher::decryptString("missing/x.tg"), std::nullopt);
    // A name from content that is absolute or climbs out never reaches the host.
    takeCalls();
    // This path goes down one level and up two, so it ends above its starting directory although
    // it begins with an ordinary name.
    EXPECT_EQ(NativeLauncher::decryptString("story/../../shared_prefs/x.tg"), std::nullopt);
    EXPECT_EQ(NativeLauncher::decrypt("/data/data/other/secret.pg"), std::nullopt);
    // An empty record shows that both names were turned away before any call into the JVM.
    EXPECT_EQ(takeCalls(), "");
    EXPECT_TRUE(log.has("asset path refused (absolute or outside the resource directories): "
                        "\"story/../../shared_prefs/x.tg\" for NativeLauncher::decryptString"));

    auto engine = SoundEngine::create();
    EXPECT_TRUE(engine->isPlaying(2));
    jvmtest::setRecorderBool("playing", false);
    EXPECT_FALSE(engine->isPlaying(2));
    takeCalls();
    // These fields live in the JVM and keep their values after the test, so the ones changed above
    // are set back for the tests that follow.
    jvmtest::setRecorderBool("playing", true);
    jvmtest::setRecorderBool("mounted", true);
    jvmtest::setRecorderString("resourceDirectory", "/data/app/resources/");
}

TEST_F(JniBridge, HostExceptionIsPrintedAndClearedAndTheCallGivesItsNeutralResult)
{
    auto engine = SoundEngine::create();
    struct Case {
        const char* method;
        // Returns true when the result was the neutral one. playSoundMusic has no result to look
        // at, so for it true only means that the call came back.
        std::function<bool()> neutral;
    };
    const Case cases[] = {
        {"decrypt", [] { return !NativeLauncher::decrypt("bg/x.pg").has_value(); }},
        {"isMountSdcard", [] { return !NativeLauncher::isMountSdcard(); }},
        {"getResourceDirectory", [] { return !NativeLauncher::getResourceDirectory().has_value(); }},
        {"isSoundPlaying", [&] { return !engine->isPlaying(0); }},
        {"playSoundMusic", [&] {
             engine->playWithContentsOfFile(0, "sound/bgm/bgm00.sg", 1, 0, 0, 0, true, false);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        jvmtest::setRecorderString("throwFrom", c.method);
        EXPECT_TRUE(c.neutral());
        EXPECT_FALSE(jvmtest::g_env->ExceptionCheck());
        // The next call goes through as if nothing happened.
        NativeLauncher::orientationDevice(0);
        // Searches for the line instead of comparing the whole text, so it does not matter whether
        // the call that threw was recorded as well.
        EXPECT_NE(takeCalls().find("changeOrientation 0"), std::string::npos);
    }
}

TEST_F(JniBridge, ThreadThatIsNotAttachedIsAttachedOnFirstUse)
{
    // A JNIEnv is valid only on its own thread, so the bridge cannot reuse the one from the main
    // thread and has to obtain another for this worker.
    std::thread worker([] {
        auto engine = SoundEngine::create();
        engine->setVolume(3, 0.25f);
        engine->stopWithFadeTime(3, 0.0f);
        NativeLauncher::addNotification(5);
    });
    // Joining first makes sure that all three calls are recorded before the list is taken.
    worker.join();
    EXPECT_EQ(takeCalls(), "setSoundVolume 3|0.25 @other-thread\nstopSoundWithFadeTime 3|0.0 @other-thread\n"
                           "addAlarm 5 @other-thread");
    EXPECT_FALSE(log.has("Failed to get the environment"));
}

TEST_F(JniBridge, SoundCompletionReachesTheChannelsDelegateOrOnlyTheLog)
{
    auto engine = SoundEngine::create();
    RecordingDelegate voice;
    engine->setDelegate(2, &voice);
    EXPECT_TRUE(log.has("SoundEngine::setDelegate : 2"));
    // The variadic arguments are not checked against the signature by the compiler; "(I)V" means
    // one int and no result.
    callStatic("TestSupport", "inToSound", "(I)V", 2);
    callStatic("TestSupport", "outOfSound", "(I)V", 2);
    callStatic("TestSupport", "finishSound", "(I)V", 2);
    EXPECT_EQ(voice.heard, (std::vector<std::string>{"in 2", "out 2", "stopped 2"}));
    EXPECT_EQ(log.count("SoundEngineManager::soundDidFinishPlaying 2"), 1);

    // The scene cleared its delegate before the sound ended: only the manager's line remains.
    engine->setDelegate(2, nullptr);
    EXPECT_TRUE(log.has("SoundEngine::setDelegate : NULL 2"));
    // Emptied so that the whole log can be compared below, without the lines from setDelegate.
    log.clear();
    callStatic("TestSupport", "finishSound", "(I)V", 2);
    callStatic("TestSupport", "finishSound", "(I)V", 7);   // no such channel
    EXPECT_EQ(voice.heard.size(), 3u);
    // The manager logs the channel whether or not a delegate is there, even for 7; nothing else
    // may be logged.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"SoundEngineManager::soundDidFinishPlaying 2",
                                                     "SoundEngineManager::soundDidFinishPlaying 7"}));

    // A delegate that goes away without clearing itself is never called afterwards.
    {
        RecordingDelegate shortLived;
        engine->setDelegate(3, &shortLived);
    }
    // The object was destroyed at the end of the block and the slot already reads null, so the
    // report below has no stale pointer to call through.
    EXPECT_EQ(engine->getSoundEngineDelegate(3), nullptr);
    callStatic("TestSupport", "finishSound", "(I)V", 3);
}

TEST_F(JniBridge, MovieCompletionThatArrivesTwiceReachesTheDelegateOnce)
{
    auto engine = MovieEngine::create();
    MovieWatcher watcher;
    engine->setDelegate(&watcher);
    engine->playWithContentsOfFile("movie/movie_001.mg");
    EXPECT_TRUE(log.has("path:movie/movie_001.mg"));
    EXPECT_EQ(takeCalls(), "playMovie movie/movie_001.mg|true|true");
    callStatic("TestSupport", "finishMovie", "()V");
    callStatic("TestSupport", "finishMovie", "()V");
    EXPECT_EQ(watcher.stopped, 1);
    // The log has one line as well, so the second report is stopped before the engine handles it,
    // not merely before the delegate.
    EXPECT_EQ(log.count("MovieEngine::movieDidFinishPlaying()"), 1);

    // The engine is gone before the host reports: the late report is dropped.
    auto gone = MovieEngine::create();
    // The same watcher is used again: a late report that got through would raise its count to 2.
    // The first engine is still alive with this watcher, so the report must not be handed to that
    // one either.
    gone->setDelegate(&watcher);
    gone->playWithContentsOfFile("movie/movie_002.mg");
    gone.reset();
    callStatic("TestSupport", "finishMovie", "()V");
    EXPECT_EQ(watcher.stopped, 1);
}

TEST_F(JniBridge, TextAndPostCompletionsReachOnlyTheCallbackOfTheirKind)
{
    // Only raw pointers are passed to the launcher below; these references keep both screens alive
    // until the end of the test.
    auto names = engine::makeRef<NameScreen>();
    auto share = engine::makeRef<ShareScreen>();
    NativeLauncher::showTextField("さやね", names.get(), &NameScreen::onText);
    EXPECT_EQ(takeCalls(), "showTextField さやね");
    jvmtest::callWithString("TestSupport", "finishText", "朱音");
    EXPECT_EQ(names->texts, (std::vector<std::string>{"朱音"}));

    // Posting replaces the shared target: a late text completion must not reach the share screen.
    NativeLauncher::postTwitter("post", share.get(), &ShareScreen::onPosted);
    // At this point the target is the share screen, which registered only for posts, so the text
    // must be dropped: names keeps its single entry and posted counts just the real success.
    jvmtest::callWithString("TestSupport", "finishText", "late");
    callStatic("TestSupport", "postSucceeded", "()V");
    EXPECT_EQ(names->texts.size(), 1u);
    EXPECT_EQ(share->posted, 1);
    // The shared manager outlives this test, so its target is cleared before the screens are
    // released.
    NativeManager::sharedNativeManager()->clear();
}

TEST_F(JniBridge, AlarmReloadReachesTheHandlerTheAlarmListInstalled)
{
    int reloads = 0;
    HostEntryPoints::shared()->setReloadAlarmListHandler([&] { ++reloads; });
    callStatic("TestSupport", "reloadAlarms", "()V");
    EXPECT_EQ(reloads, 1);
    // The handler refers to a local variable and must be gone before the test returns. The reload
    // that follows also shows that having no handler is accepted.
    HostEntryPoints::shared()->setReloadAlarmListHandler(nullptr);
    callStatic("TestSupport", "reloadAlarms", "()V");
    EXPECT_EQ(reloads, 1);
}

// The reload touches the scene: asked for on a host thread, it runs on the thread that draws, before
// its next frame, once however often it was asked.
TEST_F(JniBridge, AlarmReloadFromAHostThreadRunsOnTheEngineThreadBeforeTheNextFrame)
{
    // Keeps thread ids rather than a count, so both how often and where the handler ran can be
    // checked.
    std::vector<std::thread::id> ranOn;
    HostEntryPoints::shared()->setReloadAlarmListHandler([&] { ranOn.push_back(std::this_thread::get_id()); });
    // Has to come before the host thread asks, since this call tells the bridge which thread is
    // the engine's.
    HostEntryPoints::shared()->beginFrame();   // this thread draws the frames

    callStatic("TestSupport", "reloadAlarmsOnHostThread", "(I)V", 3);
    // The request has been made but only noted; the handler must not have run on the host's
    // thread.
    EXPECT_TRUE(ranOn.empty());
    HostEntryPoints::shared()->beginFrame();
    EXPECT_EQ(ranOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    // A further frame adds nothing, so the request was used up by the frame before.
    HostEntryPoints::shared()->beginFrame();
    EXPECT_EQ(ranOn.size(), 1u);

    // On the engine thread itself the reload runs at once.
    callStatic("TestSupport", "reloadAlarms", "()V");
    // There was no beginFrame in between, so the second entry can only come from the call itself.
    EXPECT_EQ(ranOn.size(), 2u);
    HostEntryPoints::shared()->setReloadAlarmListHandler(nullptr);
}

} // namespace
