/*
 * Checks the two ways a key travels. Back and Menu go to every registered handler, while arrows
 * and Enter go to the newest first and stop at the one that takes them. Layers take part while
 * their keypad is enabled and their scene is running; handlers added by hand stay until they are
 * removed.
 */
#include "engine/input/KeyDispatcher.hpp"
#include "engine/scene/Layer.hpp"

#include "support/EngineTestSupport.hpp"

using namespace engine;
using enginetest::runFrames;
using KeyDispatcherTest = enginetest::EngineTest;

namespace {
using Log = std::vector<std::string>;

class KeyLayer : public Layer {
public:
    static RefPtr<KeyLayer> create(std::string name, Log* log)
    {
        auto layer = RefPtr<KeyLayer>::adopt(new KeyLayer());
        layer->init();
        layer->m_name = std::move(name);
        layer->m_log = log;
        return layer;
    }
    void keyBackClicked() override { m_log->push_back(m_name + " back"); }
    void keyMenuClicked() override { m_log->push_back(m_name + " menu"); }

private:
    std::string m_name;
    Log* m_log = nullptr;
};
} // namespace

TEST_F(KeyDispatcherTest, KeysReachTheKeyEnabledLayersOfTheRunningSceneOnly)
{
    Director& director = Director::shared();
    Log log;
    auto title = Scene::create();
    auto titleLayer = KeyLayer::create("title", &log);
    titleLayer->setKeypadEnabled(true);
    // Never enables its keypad, so its silence shows that being in the running scene is not
    // enough.
    auto deaf = KeyLayer::create("deaf", &log);
    title->addChild(titleLayer.get());
    title->addChild(deaf.get());
    start(title);
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Back));
    EXPECT_EQ(log, (Log{"title back"}));

    auto talk = Scene::create();
    auto talkLayer = KeyLayer::create("talk", &log);
    talkLayer->setKeypadEnabled(true);
    talk->addChild(talkLayer.get());
    director.pushScene(talk.get());
    // Gives the scene change a frame to take effect before the next key is sent. The same is done
    // after popScene.
    runFrames(1);
    log.clear();
    KeyDispatcher::shared().dispatch(Key::Menu);
    EXPECT_EQ(log, (Log{"talk menu"}));

    talkLayer->setKeypadEnabled(false);
    // The title layer still has its keypad enabled, but its scene lies beneath the running one, so
    // nobody hears the key.
    EXPECT_FALSE(KeyDispatcher::shared().dispatch(Key::Back));
    director.popScene();
    runFrames(1);
    log.clear();
    // The title layer hears keys again without being enabled a second time.
    KeyDispatcher::shared().dispatch(Key::Back);
    EXPECT_EQ(log, (Log{"title back"}));
}

namespace {
// A hand-registered handler that takes the navigation keys it is told to.
class FocusHandler : public KeyHandler {
public:
    FocusHandler(std::string name, Log* log, bool takes) : m_name(std::move(name)), m_log(log), m_takes(takes) {}
    void keyBackClicked() override { m_log->push_back(m_name + " back"); }
    // Every key other than Enter is logged as "arrow". The return value decides whether older
    // handlers are still asked.
    bool keyNavigationClicked(Key key) override
    {
        m_log->push_back(m_name + (key == Key::Enter ? " enter" : " arrow"));
        return m_takes;
    }

private:
    std::string m_name;
    Log* m_log;
    bool m_takes;
};
} // namespace

TEST_F(KeyDispatcherTest, ArrowsAndEnterGoNewestFirstAndStopWhereTaken)
{
    start(Scene::create());
    Log log;
    FocusHandler screen("screen", &log, true), dialog("dialog", &log, true), passing("passing", &log, false);
    KeyDispatcher& keys = KeyDispatcher::shared();
    keys.addHandler(&screen);
    keys.addHandler(&dialog);
    // The dialog was added last and takes the key, so `screen` is not asked.
    EXPECT_TRUE(keys.dispatch(Key::Down));
    EXPECT_EQ(log, (Log{"dialog arrow"}));

    keys.addHandler(&passing);
    log.clear();
    // `passing` is now the newest but declines, so the key moves on to the dialog and stops there.
    EXPECT_TRUE(keys.dispatch(Key::Enter));
    EXPECT_EQ(log, (Log{"passing enter", "dialog enter"}));

    // Back still reaches everyone, oldest first.
    log.clear();
    // keyBackClicked returns nothing, so `takes` has no influence here and no handler can stop the
    // key.
    keys.dispatch(Key::Back);
    EXPECT_EQ(log, (Log{"screen back", "dialog back", "passing back"}));

    keys.removeHandler(&dialog);
    keys.removeHandler(&screen);
    log.clear();
    EXPECT_FALSE(keys.dispatch(Key::Left));   // nobody took it: the host may fall back
    EXPECT_EQ(log, (Log{"passing arrow"}));
    keys.removeHandler(&passing);
}
