// EventScene, the commands of stage pieces that are built elsewhere (pictures, figures, faces,
// effects, panels, choices, the transformation choice, endings). Each one is recognised, logged as
// not yet built and never waits, so every script still runs to its end; the figure hooks the loop
// calls are empty until the figures are on the stage.
#include "story/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "story/EventFunctionID.hpp"

void EventScene::functionNotYetBuilt(const EventElement& element)
{
    engine::log("[Function] -- %s : not yet built, skipped", element.getName().c_str());
    // Without the choices panel every branch of a choice would run one after another; the
    // block is passed over whole instead.
    if (element.getFunctionID() == kFunctionSelectionExe) {
        if (Event* event = getNowEvent()) event->skipEvent();
    }
}

void EventScene::refreshWestUp(bool animated)
{
    (void)animated;
}

void EventScene::refreshWestUpPosition() {}

void EventScene::removeFace() {}

void EventScene::soundStartFigure(bool started)
{
    if (GameDataUtil::getNowWashaId() == "なし") return;
    (void)started;   // the speaking figure opens or closes its mouth
}

void EventScene::voiceLevelFigure(bool rising)
{
    if (GameDataUtil::getNowWashaId() == "なし") return;
    (void)rising;   // the speaking figure moves its mouth while the voice is audible
}

void EventScene::soundAllEnd() {}
