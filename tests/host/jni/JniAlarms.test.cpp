// The alarm screens against a Java host in a real JVM: the host hears of every save (switching an
// alarm off included) and of every deleted row, and its reload, asked for on a thread of its own,
// reaches the list on screen at the next frame it draws. The host's classes serve the built
// content as a phone's packaged assets; this thread draws, as the host's renderer would.
#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "support/ProcessDirectory.hpp"
#include "tests/host/jni/JvmFixture.hpp"
#include "voiceclock/RoraziAlamSettingScreen.hpp"
#include "voiceclock/RoraziAlarmDeleteScreen.hpp"
#include "voiceclock/RoraziAlarmListScreen.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziSwitch.hpp"

#include <memory>
#include <sstream>

using jvmtest::callStatic;

namespace {

// Each test starts an alarm screen on a headless context, drives it by calling its handlers, and
// compares the calls the Java side noted or the rows in storage. This helper sets a static string
// on the Java side; SetUp uses it to give the host its directories before loading the bridge.
// start() puts a scene on screen and frames() draws through the host's own render entry point.
// alarmCalls() empties the Java record as it reads, so every check sees just the calls since the
// one before.
void setMainActivityString(const char* field, const std::string& value)
{
    JNIEnv* env = jvmtest::g_env;
    jclass mirav = jvmtest::findClass("Mirav");
    jstring text = env->NewStringUTF(value.c_str());
    env->SetStaticObjectField(mirav, env->GetStaticFieldID(mirav, field, "Ljava/lang/String;"), text);
    // Nothing here returns to Java, which is what would release local references, so they are
    // dropped by hand or would pile up with each call.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(mirav);
}

class JniAlarms : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A directory of its own for each test keeps the alarms stored by one from appearing in
        // the other's list.
        const std::string data = miravtest::freshDirectory(info->name(), miravtest::Storage::Memory).string() + "/";
        setMainActivityString("resourceDirectory", content);
        setMainActivityString("writableDirectory", data);
        jvmtest::loadBridge();

        // Static, so the first test creates the context and later ones reuse it. If creation fails
        // the pointer stays null and each test is skipped.
        static std::unique_ptr<engine::HeadlessContext> context = engine::HeadlessContext::create(270, 480);
        // A skip in SetUp leaves out the test body, but TearDown still runs, so TearDown must not
        // rely on anything set up below this point.
        if (!context) GTEST_SKIP() << "no EGL device for a headless context";
        context->makeCurrent();
        engine::GLView& view = engine::GLView::shared();
        view.setContext(context.get());
        // Frame and design have the same size, so one point is one pixel.
        view.setFrameSize(engine::Size(270, 480));
        view.setDesignResolutionSize(engine::Size(270, 480));
        engine::Renderer::shared().setGLDefaults();
        engine::GLProgramCache::shared().loadDefaultPrograms();

        engine::logging::setQuiet(true);
        engine::FileUtils::shared().setSearchPaths({content});
        engine::FileUtils::shared().setWritablePath(data);
        engine::UserDefaults::shared().setFilePath("");
        engine::UserDefaults::shared().reload();
        // The clock is shared by the whole process and stands still from here until TearDown gives
        // it back to the system.
        engine::Clock::shared().setFixed(*engine::Clock::parse("2026-05-10 10:30"));
        GameDataUtil::loadGameData();
        RoraziStorageUtile::sqlliteCreateTable();
        // Drops whatever the setup itself made the host record, so the first alarmCalls() starts
        // from nothing.
        jvmtest::takeCalls();
    }
    void TearDown() override
    {
        engine::Director::shared().reset();
        engine::Clock::shared().setSystem();
    }

    // One frame as the host's renderer draws it.
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) callStatic("MiravRenderer", "nativeRender", "()V");
    }
    // Draws one frame and then looks for the screen as the running scene's first child. The result
    // is null when there is no running scene, no child, or a child of another type. The caller
    // does not own the pointer, and it should not be used after the next start(), which replaces
    // the scene.
    template <typename T>
    static T* start(engine::RefPtr<engine::Scene> scene)
    {
        engine::Director::shared().runWithScene(scene.get());
        frames(1);
        engine::Scene* running = engine::Director::shared().getRunningScene();
        return running && !running->getChildren().empty() ? dynamic_cast<T*>(running->getChildren().front().get())
                                                          : nullptr;
    }
    // The alarm calls the host received since the last look, one per line.
    static std::string alarmCalls()
    {
        // The record is taken whole, so calls other than addAlarm and deleteAlarm are dropped here
        // and cannot be looked up later.
        std::istringstream all(jvmtest::takeCalls());
        std::string line, kept;
        while (std::getline(all, line))
            if (line.rfind("addAlarm", 0) == 0 || line.rfind("deleteAlarm", 0) == 0) kept += line + "\n";
        return kept;
    }
    static int storeAlarm(int hour)
    {
        auto record = RoraziAlarmTblDto::createWithCopy(0, 1, hour, 0, 1, "0000000", 1, 1, "rz_001.sg", "text");
        // Returns the id of the new row, the same id the host is told when the row is deleted.
        // Writing to storage directly leaves the screens unaware of it.
        return RoraziStorageUtile::insertChAlarmTbl(record.get());
    }
};

TEST_F(JniAlarms, TheHostHearsOfEverySaveAndEveryDeletedRow)
{
    auto* editor = start<RoraziAlamSettingScreen>(RoraziAlamSettingScreen::scene(0));
    ASSERT_NE(editor, nullptr);
    editor->onClickSet(editor->getButton(RoraziAlamSettingScreen::kTagDoneButton));
    // Read after the save: the editor was opened with 0, for a new alarm, and has a real id only
    // once the row is stored.
    const int id = editor->getAlarmId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(alarmCalls(), "addAlarm " + std::to_string(id) + "\n");

    // Opened with the stored id, the editor changes that row, so the second call names the same
    // alarm and no new one.
    editor = start<RoraziAlamSettingScreen>(RoraziAlamSettingScreen::scene(id));
    editor->getSwitch(RoraziAlamSettingScreen::kTagEnabledSwitch)->setOn(false);
    editor->onClickSet(editor->getButton(RoraziAlamSettingScreen::kTagDoneButton));
    EXPECT_EQ(alarmCalls(), "addAlarm " + std::to_string(id) + "\n") << "switching off is a save too";

    const int kept = storeAlarm(7), gone = storeAlarm(8);
    auto* remove = start<RoraziAlarmDeleteScreen>(RoraziAlarmDeleteScreen::scene());
    ASSERT_NE(remove, nullptr);
    engine::TableView* table = remove->getTable();
    remove->tableCellTouched(table, table->cellAtIndex(0));
    // The table shows the edited alarm, `kept` and `gone` in that order; touching cells 0 and 2
    // marks the outer two and leaves the middle one.
    remove->tableCellTouched(table, table->cellAtIndex(2));
    remove->onClickOk(nullptr);
    EXPECT_EQ(alarmCalls(), "deleteAlarm " + std::to_string(id) + "\ndeleteAlarm " + std::to_string(gone) + "\n");
    // Has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(RoraziStorageUtile::selectChAlarmTblAll().size(), 1u);
    EXPECT_EQ(RoraziStorageUtile::selectChAlarmTblAll()[0]->getAlarmId(), kept);
}

TEST_F(JniAlarms, AReloadFromTheHostsOwnThreadReachesTheListAtTheNextFrame)
{
    auto* list = start<RoraziAlarmListScreen>(RoraziAlarmListScreen::scene());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getAlarms().empty());
    storeAlarm(6);   // the host's side changed the alarms
    callStatic("TestSupport", "reloadAlarmsOnHostThread", "(I)V", 1);
    // The request has been made but no frame drawn, so the list must still be the old one: it
    // changes on the drawing thread alone.
    EXPECT_TRUE(list->getAlarms().empty()) << "not on the host's thread";
    frames(1);
    EXPECT_EQ(list->getAlarms().size(), 1u);
    // The table's cells have to be rebuilt along with the data, or the screen would go on showing
    // an empty list.
    EXPECT_EQ(list->getTable()->getCellsInView().size(), 1u);
}

} // namespace
