// EventScene, sound and movies: background music, the looping effect, one-shot effects (which may
// hold the story until the host reports their end) and full-screen movies. Every command records
// what plays in 進行状況 so a restored game can start the music and the loop again. While skipping
// nothing fades, one-shot effects are not played and stops are immediate.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "stage/EventMovieNode.hpp"
#include "story/script/StoryAssets.hpp"
#include "story/script/StringUtil.hpp"

namespace {

// Fade-out lengths for stop commands that carry no フェード時間; a given time replaces them, and outside
// event animation the fade is 0 either way.
constexpr float kStopBgmSeconds = 1.0f;
constexpr float kStopLoopSeconds = 3.0f;

// Packs the attributes under their own names, the shape attributesOf reads back when rebuildStage
// starts the sound again.
engine::Value attributesValue(const EventElement::Attributes& attributes)
{
    engine::Value dictionary = engine::Value::makeDictionary();
    for (const auto& [key, value] : attributes) dictionary.set(key, engine::Value(value));
    return dictionary;
}

// Returns a copy, so the result does not depend on the map staying alive; none means the attribute
// is absent, which callers treat differently from empty text.
std::optional<std::string> attribute(const EventElement::Attributes& attributes, const char* key)
{
    auto found = attributes.find(key);
    if (found == attributes.end()) return std::nullopt;
    return found->second;
}

// Times in attributes are tenths of a second.
float tenthsToSeconds(const std::string& text)
{
    // A text of "25" gives 25 / 10 = 2.5 seconds.
    return engine::Value(text).asFloat() / 10.0f;
}

} // namespace

float EventScene::settingVolume(int channel) const
{
    return GameManager::sharedGameManager().getMusicVolume(channel);
}

// ---- music -------------------------------------------------------------------------------------

void EventScene::functionPlayBgm(const EventElement& element)
{
    // Text that getEventValue cannot resolve is used as written, so a plain number in the script
    // works too.
    const std::string number = getEventValue(element.getValue()).value_or(element.getValue());
    if (!StringUtil::isIntegerString(number)) {
        engine::log("[Error] -- music number \"%s\" is not a number, nothing played", number.c_str());
        return;
    }
    const int n = StringUtil::intValue(number);
    // The check reads the saved record, not the player. After a stop the record is "なし", which
    // fails the integer test, so the same number can start again.
    engine::Value playing = GameDataUtil::getGameDataObject("進行状況.現在ＢＧＭ");
    if (playing.isString() && StringUtil::isIntegerString(playing.asString()) &&
        StringUtil::intValue(playing.asString()) == n)
        return;   // already playing: not restarted, its attributes stay
    // Restoring calls setEventPlayBgm directly: the loaded record already names this number, and
    // the check above would return before anything played.
    setEventPlayBgm(n, element.getAttributes());
    GameDataUtil::setMusicFlg(n, 1);
    // Number and attributes are stored as a pair, since rebuildStage hands both back. The
    // attributes go in as the script wrote them, so 音量 is resolved anew on a restore.
    GameDataUtil::setSubstituteGameData(engine::Value::fromInt(n), "進行状況.現在ＢＧＭ");
    GameDataUtil::setSubstituteGameData(attributesValue(element.getAttributes()), "進行状況.現在ＢＧＭ属性");
}

// Starts the music without touching the record, which lets functionPlayBgm and rebuildStage share
// it.
void EventScene::setEventPlayBgm(int number, const EventElement::Attributes& attributes)
{
    GameManager& manager = GameManager::sharedGameManager();
    float volume = manager.getBackgroundVolume();
    float fade = 0;
    if (auto time = attribute(attributes, "フェード時間")) fade = tenthsToSeconds(*time);
    // 音量 is a percentage of the player's own setting, not an absolute level: with a setting of
    // 0.8, "50" gives 0.8 * 50 / 100 = 0.4.
    if (auto percent = attribute(attributes, "音量"))
        volume = volume * static_cast<float>(StringUtil::intValue(getEventValue(*percent).value_or(*percent))) / 100.0f;
    manager.playBackgroundMusic(number, volume, isEventAnimation() ? fade : 0.0f);
}

void EventScene::functionStopBgm(const EventElement& element)
{
    float fade = kStopBgmSeconds;
    if (auto time = element.getAttribute("フェード時間")) fade = tenthsToSeconds(*time);
    GameManager::sharedGameManager().stopBackgroundMusic(isEventAnimation() ? fade : 0.0f);
    // "なし" is not an integer, so neither rebuildStage nor the check in functionPlayBgm takes it
    // for playing music. The attributes are emptied with it so that none outlive their track.
    GameDataUtil::setSubstituteGameData(engine::Value("なし"), "進行状況.現在ＢＧＭ");
    GameDataUtil::setSubstituteGameData(engine::Value::makeDictionary(), "進行状況.現在ＢＧＭ属性");
}

// ---- effects -----------------------------------------------------------------------------------

std::string EventScene::getValueToSEName(const std::string& name) const
{
    std::string resolved = name;
    if (StringUtil::isFindString(resolved, "背景依存")) {
        // Footsteps that match the ground of the current background.
        std::string steps;
        engine::Value background = GameDataUtil::getGameDataObject("進行状況.現在会話背景");
        // Without a numbered background or a row for it, steps stays empty and the name ends at
        // "足音・"; the callers' file check then decides whether anything plays.
        if (background.isString() && StringUtil::isIntegerString(background.asString())) {
            if (const engine::Value* row = GameDataUtil::getBackgroundData(StringUtil::intValue(background.asString())))
                steps = row->get("足音").asString();
        }
        resolved = StringUtil::replaceString(resolved, "背景依存", "足音・" + steps);
    }
    return getEventValue(resolved).value_or(resolved);
}

void EventScene::functionPlayLoopSE(const EventElement& element)
{
    // The resolved name is what gets recorded, because rebuildStage passes the record straight to
    // setEventPlayLoopSE, which does not resolve 背景依存.
    const std::string name = getValueToSEName(element.getValue());
    setEventPlayLoopSE(name, element.getAttributes());
    GameDataUtil::setSubstituteGameData(engine::Value(name), "進行状況.継続ＢＧＭ");
    GameDataUtil::setSubstituteGameData(attributesValue(element.getAttributes()), "進行状況.継続ＢＧＭ属性");
}

void EventScene::setEventPlayLoopSE(const std::string& name, const EventElement::Attributes& attributes)
{
    GameManager& manager = GameManager::sharedGameManager();
    const std::string path = StoryAssets::kSoundEffect.path(name);
    if (!manager.isFileExist(path)) {
        engine::log("[Error] -- Loop Sound Get From File Failed %s", path.c_str());
        return;
    }
    float volume = settingVolume(kSoundPlayerTypeLoopEffect);
    if (auto percent = attribute(attributes, "音量"))
        volume = volume * static_cast<float>(StringUtil::intValue(getEventValue(*percent).value_or(*percent))) / 100.0f;
    unsigned long loopStart = 0, loopEnd = 0;
    // A sound without a row keeps both sample positions at 0, and the last argument of playMusic
    // is then false, which tells these defaults from positions the table gave.
    const engine::Value* loop = GameDataUtil::getLoopSoundData(name);
    if (loop) {
        loopStart = static_cast<unsigned long>(loop->get("ループ開始サンプル数").asLongLong());
        loopEnd = static_cast<unsigned long>(loop->get("ループ終了サンプル数").asLongLong());
    }
    manager.playMusic(kSoundPlayerTypeLoopEffect, path, volume, 0, loopStart, loopEnd, true, loop != nullptr);
    engine::log("[Function] -- Play Loop SE : %s", name.c_str());
}

void EventScene::functionStopLoopSE(const EventElement& element)
{
    float fade = kStopLoopSeconds;
    if (auto time = element.getAttribute("フェード時間")) fade = tenthsToSeconds(*time);
    GameManager::sharedGameManager().stopMusic(kSoundPlayerTypeLoopEffect, isEventAnimation() ? fade : 0.0f);
    GameDataUtil::setSubstituteGameData(engine::Value("なし"), "進行状況.継続ＢＧＭ");
    GameDataUtil::setSubstituteGameData(engine::Value::makeDictionary(), "進行状況.継続ＢＧＭ属性");
}

bool EventScene::functionChangeLoopSEVolume(const EventElement& element)
{
    auto percent = element.getAttribute("音量");
    if (!percent) return false;
    const int value = StringUtil::intValue(getEventValue(*percent).value_or(*percent));
    // Worked out from the setting, not from the current level, so repeated commands do not
    // compound: 50 followed by 50 stays at half, not a quarter.
    GameManager::sharedGameManager().setMusicVolume(kSoundPlayerTypeLoopEffect,
                                                    settingVolume(kSoundPlayerTypeLoopEffect) * value / 100.0f);
    return true;
}

// Returns true only when the effect was started; whether the story also waits depends on 待ち.
bool EventScene::functionPlaySE(const EventElement& element)
{
    if (!isEventAnimation()) return false;   // skipped effects are not heard at all
    // Waiting is the default: a missing 待ち, or any text other than "なし", holds the story.
    const bool wait = element.getAttribute("待ち").value_or("") != "なし";
    const std::string path = StoryAssets::kSoundEffect.path(getValueToSEName(element.getValue()));
    GameManager& manager = GameManager::sharedGameManager();
    // Must come before the wait below, since a file that never plays would never report its end.
    if (!manager.isFileExist(path)) {
        engine::log("[Error] -- Single Sound Get From File Failed %s", path.c_str());
        return false;
    }
    // Set before playing so that even a very short effect finds its listener. The null clears a
    // listener left by an earlier waiting effect, whose report would otherwise come for this one.
    manager.setMusicDelegate(kSoundPlayerTypeEffect, wait ? this : nullptr);
    manager.playMusic(kSoundPlayerTypeEffect, path, settingVolume(kSoundPlayerTypeEffect), 0);
    if (wait) {
        // The host's report of the effect's end resumes the story (soundEngineDidStoped).
        touchLock();
        m_run.wait();
    }
    return true;
}

// ---- movies ------------------------------------------------------------------------------------

bool EventScene::functionMovie(const EventElement& element)
{
    const std::string number = getEventValue(element.getValue()).value_or(element.getValue());
    const int movieId = StringUtil::intValue(number);
    // A movie the pack lacks would hold the story for a report that never comes.
    if (!GameManager::sharedGameManager().isFileExist(EventMovieNode::moviePath(movieId))) {
        engine::log("[Error] -- movie file missing: %s, the story goes on without it",
                    EventMovieNode::moviePath(movieId).c_str());
        return false;
    }
    auto movie = EventMovieNode::createWithMovieId(movieId);
    // Leaves before the mode and state change, so a node that could not be made does not hold the
    // story.
    if (!movie) return false;
    movie->setDelegate(this);
    addChild(movie.get(), kMovieZ, kMovieTag);
    movie->show();
    // onLoadEvent refuses a snapshot with this mode. Together with Hold it stays until
    // eventMovieNodeDidFinished puts both back.
    m_sceneMode = SceneMode::Movie;
    m_nextState = State::Hold;
    return true;
}

void EventScene::eventMovieNodeDidFinished(EventMovieNode* node)
{
    (void)node;
    // Mode and state are reset before the next command runs, because that command may set its own:
    // a second movie straight after sets Movie and Hold again, and a later reset would undo that.
    m_sceneMode = SceneMode::Normal;
    m_nextState = State::Run;
    if (nextEvent()) {
        onCallEvent();
    } else {
        m_functionId = kEventFunctionID::EventStackEnd;
        m_nextState = State::End;
    }
    // The next command already ran; the coming first frame of the run state must not run it again.
    // A command that ended the story or holds again keeps its own state.
    m_run.markRanAhead();
}

// ---- leaving -----------------------------------------------------------------------------------

void EventScene::stopAllSound()
{
    GameManager& manager = GameManager::sharedGameManager();
    // Background music is not in this list and is left as it is.
    for (int channel : {kSoundPlayerTypeLoopEffect, kSoundPlayerTypeVoice, kSoundPlayerTypeEffect}) {
        if (manager.isMusicPlaying(channel)) manager.stopMusic(channel, 0);
        // Done for idle channels as well, so none of the three keeps a pointer to this scene after
        // it is left.
        manager.setMusicDelegate(channel, nullptr);
    }
}
