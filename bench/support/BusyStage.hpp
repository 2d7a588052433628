// The busy stage: background 5 of the demo (three layers) with two particle systems and no
// animation, one looping effect, three waist-up figures blinking and, over them, a three-line
// line in the text window, the same three lines floating in the fudo band, or a question with its
// four answers open, built by a script of the demo's own commands and pictures.
#pragma once

#include "StoryStage.hpp"
#include "engine/base/Value.hpp"

#include <string>

namespace benchsupport {

enum class BusyWindow { Line, FudoBand, Answers };

// What the story waits at once the stage is up.
inline kEventFunctionID busyStageWaitsAt(BusyWindow window)
{
    switch (window) {
    case BusyWindow::FudoBand: return kEventFunctionID::Fudo;
    case BusyWindow::Answers: return kEventFunctionID::Question;
    case BusyWindow::Line: break;
    }
    return kEventFunctionID::OutputDaihon;
}

// Writes the pack (call before open()).
inline void writeBusyStagePack(StoryStage& stage, BusyWindow window = BusyWindow::Line)
{
    const std::string line = "都の<用語>用語・神獣</用語>は、春の朝に目を覚ます。<改行/>"
                             "<ルビ>ルビ・朱雀門</ルビ>の上を、花びらが舞っている。<改行/>"
                             "鐘の音が、遠くまで響いていく■";
    std::string shown = line;
    if (window == BusyWindow::FudoBand) shown = "<浮動>" + line + "</浮動>";
    if (window == BusyWindow::Answers) {
        shown = "<選択肢実行><質問 表情=\"50000002\">鐘の音を聞いて、どうする？</質問>";
        for (const char* answer : {"門まで走る", "書記寮で待つ", "朱雀公を探す", "空を見上げる"})
            shown += std::string("<場合><選択肢>") + answer + "</選択肢></場合>";
        shown += "</選択肢実行>";
    }
    writeStoryPack(stage.pack(),
                   "<代入 変数名=\"進行状況.会話人数\">3</代入>"
                   "<背景>5</背景><ループエフェクト表示>3</ループエフェクト表示>"
                   "<顔表示>10001</顔表示><顔表示>20001</顔表示><顔表示>30001</顔表示><話者>1</話者>" + shown);
    // Dust in the lamp light and motes by the shelves: two systems of one texture, as a painter
    // who knows that one texture makes one batch would give them.
    const std::string sparks = readFile(stage.content() + "particle/bg_talk_003/bg_talk_003_02.plist");
    writeFile(stage.pack() / "particle/bg_talk_005/bg_talk_005_01.plist", sparks);
    writeFile(stage.pack() / "particle/bg_talk_005/bg_talk_005_02.plist", sparks);
}

// Puts the particles on background 5's row and takes its animation off (after open()); false
// when the built content has no such row.
inline bool arrangeBusyBackground()
{
    engine::Value* background = const_cast<engine::Value*>(GameDataUtil::getBackgroundData(5));
    engine::Value* particles = background ? background->find("パーティクル") : nullptr;
    if (!particles || particles->size() < 2) return false;
    *particles->atOrNull(0) = engine::Value("240 80");
    *particles->atOrNull(1) = engine::Value("120 160");
    if (engine::Value* animations = background->find("アニメ"))
        for (std::size_t i = 0; i < animations->size(); ++i) *animations->atOrNull(i) = engine::Value("なし");
    return true;
}

} // namespace benchsupport
