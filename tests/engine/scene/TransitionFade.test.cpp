/*
 * Runs scene changes through a fade on the shared Director and checks when scenes enter and exit,
 * how opaque the cover is and what the stack holds afterwards. The recording scenes write their
 * entries and exits into one shared events list, so its order shows the order across scenes. Time
 * is counted in frames, 60 to the second, and a change takes effect on the frame after it is asked
 * for. The tests cover the ways to change scene, a timer started on entry, and a second change
 * made while a fade is still running.
 */
#include "engine/scene/Director.hpp"
#include "engine/scene/TransitionFade.hpp"

#include "support/EngineTestSupport.hpp"

#include <cmath>
#include <functional>

using namespace engine;
using TransitionFadeTest = enginetest::EngineTest;
using enginetest::RecordingScene;
using enginetest::runFrames;

namespace {
using Events = std::vector<std::string>;
} // namespace

// Each case builds root → middle → top, runs one scene change through a fade and checks the
// incoming scene entered when the fade started, the colour, and who runs at the end.
TEST_F(TransitionFadeTest, FadeTransitionsEnterTheIncomingSceneAtTheStartAndSwapAtTheEnd)
{
    // The seconds field repeats the duration written inside the change function. The two must
    // agree, because the frame counts below are worked out from this field.
    struct Case {
        const char* what;
        float seconds;
        Color3B color;
        // Issues the change; returns the name of the scene that must come in.
        std::function<std::string(Director&, Scene* fresh)> change;
        // The stack holds three scenes before the change, so a push leaves 4, a replace 3, a pop 2
        // and a pop to root 1.
        std::size_t stackAfter;
    };
    const Case cases[] = {
        {"push, 0.3 s through black", 0.3f, Color3B::black(),
         [](Director& d, Scene* fresh) {
             d.pushScene(TransitionFade::create(0.3f, fresh).get());
             return std::string("fresh");
         },
         4},
        {"replace, 0.5 s through black", 0.5f, Color3B::black(),
         [](Director& d, Scene* fresh) {
             d.replaceScene(TransitionFade::create(0.5f, fresh).get());
             return std::string("fresh");
         },
         3},
        {"pop, 0.3 s through white", 0.3f, Color3B::white(),
         [](Director& d, Scene*) {
             // A pop passes a maker instead of a finished fade, because the incoming scene is one
             // already on the director's stack and not one the caller supplies.
             d.popScene(TransitionFade::maker(0.3f, Color3B::white()));
             return std::string("middle");
         },
         2},
        {"pop to root, 1.0 s through black", 1.0f, Color3B::black(),
         [](Director& d, Scene*) {
             d.popToRootScene(TransitionFade::maker(1.0f));
             return std::string("root");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The director is shared by the cases, so each must start from an empty engine or the
        // stack counts would carry over.
        resetEngine();
        events.clear();
        Director& director = Director::shared();
        auto root = RecordingScene::create("root", &events);
        auto middle = RecordingScene::create("middle", &events);
        auto top = RecordingScene::create("top", &events);
        auto fresh = RecordingScene::create("fresh", &events);
        start(root);
        director.pushScene(middle.get());
        runFrames(1);
        director.pushScene(top.get());
        runFrames(1);
        // Building the stack records entries and exits of its own; they are dropped so that only
        // those of the change remain.
        events.clear();

        const std::string incoming = c.change(director, fresh.get());
        runFrames(1);
        // While the change runs, the fade itself is the running scene, which is how the test gets
        // hold of it.
        auto* fade = dynamic_cast<TransitionFade*>(director.getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->getFadeColor(), c.color);
        EXPECT_EQ(events, (Events{"enter " + incoming})) << "entry runs when the transition starts";
        EXPECT_TRUE(top->isRunning()) << "the outgoing scene runs until the end";

        // Up to the colour at the midpoint, clear again at the end.
        const int frames = static_cast<int>(std::lround(c.seconds * 60));
        // At 0.3 s there are 18 frames. One has run already, so 8 more reach frame 9, the
        // midpoint; the next 8 reach frame 17, with the fade still running, and the single frame
        // after that ends it.
        runFrames(frames / 2 - 1);
        EXPECT_GE(fade->getCoverOpacity(), 240);
        runFrames(frames / 2 - 1);
        EXPECT_TRUE(director.isTransitionRunning());
        EXPECT_LT(fade->getCoverOpacity(), 40);
        runFrames(1);
        EXPECT_FALSE(director.isTransitionRunning());
        EXPECT_EQ(events, (Events{"enter " + incoming, "exit top"}));
        EXPECT_EQ(director.getSceneCount(), c.stackAfter);
        ASSERT_NE(director.getTopScene(), nullptr);
        EXPECT_EQ(director.getRunningScene(), director.getTopScene());
    }
}

TEST_F(TransitionFadeTest, EntryDelaysCountFromTheStartOfTheUncoveringFade)
{
    // The root scene schedules its routing 0.4 s after each entry: under a 0.3 s fade it must
    // fire 24 frames after the fade started, not after the fade ended.
    class Root : public Scene {
    public:
        // Root is entered twice, at the start and again when the pop uncovers it, and each entry
        // schedules the timer anew.
        void onEnter() override
        {
            Scene::onEnter();
            scheduleOnce("next", [this](float) { firedAtFrame = Director::shared().getTotalFrames(); }, 0.4f);
        }
        std::uint64_t firedAtFrame = 0;
    };
    Director& director = Director::shared();
    auto root = RefPtr<Root>::adopt(new Root());
    root->init();
    start(root);
    director.pushScene(Scene::create().get());
    runFrames(5);
    // Clears whatever the first entry may have left, so a value found later can come only from the
    // second.
    root->firedAtFrame = 0;
    director.popScene(TransitionFade::maker(0.3f));
    // The fade starts on the next frame, hence the + 1. That frame counts as the first of the
    // timer's 24 (0.4 × 60), so the timer fires 23 frames later.
    const std::uint64_t fadeStart = director.getTotalFrames() + 1;
    // Thirty frames cover the 24 but not a count begun at the fade's end, which would need 18 + 24
    // = 42 and leave firedAtFrame at 0.
    runFrames(30);
    EXPECT_EQ(root->firedAtFrame, fadeStart + 23);
}

TEST_F(TransitionFadeTest, ChangeDuringAFadeEndsTheFadeFirst)
{
    Director& director = Director::shared();
    auto root = RecordingScene::create("root", &events);
    auto a = RecordingScene::create("a", &events);
    auto b = RecordingScene::create("b", &events);
    start(root);
    director.pushScene(TransitionFade::create(0.3f, a.get()).get());
    // Five of the fade's 18 frames, so the replace arrives in mid-fade.
    runFrames(5);
    director.replaceScene(b.get());
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), b.get());
    // Root exits before a does: the fade is completed first, which makes a the running scene, and
    // only then does b take its place.
    EXPECT_EQ(events, (Events{"enter root", "enter a", "exit root", "exit a", "enter b"}));
    // The push left root and a on the stack; the replace swaps only the top one, so root is still
    // below b.
    EXPECT_EQ(director.getSceneCount(), 2u);
    EXPECT_EQ(director.getPreviousScene(), root.get());
}
