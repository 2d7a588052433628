// GameManager's sound façade: what every screen uses to play music, effects and voices. Volumes
// come from the settings (0-1000, used ÷ 1000); music loop points from the loop table. Calls go
// through the one SoundEngine, which the host bridge serves.
#include "app/bridge/SimpleAudioEngine.hpp"
#include "app/bridge/SoundEngine.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "story/script/StoryAssets.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The settings key of each channel and its default (as a fresh settings file has it).
struct ChannelSetting {
    const char* key;
    // Used when the settings category or the key is missing, or the value is not a string; on the
    // same scale as the setting, so 500 means 0.5.
    int fallback;
};
// Indexed by channel number, so the order must follow kSoundPlayerType. Channels 1 and 3 share one
// key, so a single setting moves both.
constexpr ChannelSetting kChannelSettings[kSoundPlayerTypeCount] = {
    {"BGM音量", 500}, {"SE音量", 999}, {"音声音量", 999}, {"SE音量", 999}};

// A loop table field: an unsigned decimal count of samples. Anything else reads 0, logged.
unsigned long loopField(const engine::Value& row, const char* key, const std::string& name)
{
    const engine::Value* field = row.find(key);
    // A missing or empty field counts as "no loop point" and gives 0 silently; only malformed text
    // is logged. This also ensures that front() below has a character to read.
    if (!field || !field->isString() || field->asString().empty()) return 0;
    const std::string& text = field->asString();
    // strtoul sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // The end check catches trailing text such as "44100x". The sign is checked separately because
    // strtoul accepts "-1" and wraps it to a huge count.
    if (errno != 0 || end != text.c_str() + text.size() || text.front() == '-' || text.front() == '+') {
        engine::log("[Error] -- loop table %s.%s is not a sample count: \"%s\", 0 taken", name.c_str(), key,
                    text.c_str());
        return 0;
    }
    return value;
}

} // namespace

SoundEngine* GameManager::getSoundEngine()
{
    // The static reference keeps the engine alive; callers get a borrowed pointer and must not
    // release it.
    static engine::RefPtr<SoundEngine> engine = SoundEngine::create();
    return engine.get();
}

float GameManager::getMusicVolume(int channel)
{
    // Must come before the table access below, which has no bounds check of its own.
    if (channel < 0 || channel >= kSoundPlayerTypeCount) return 0.0f;
    const ChannelSetting& setting = kChannelSettings[channel];
    int value = setting.fallback;
    if (const engine::Value* settings = getGameData("環境設定"))
        if (const engine::Value* v = settings->find(setting.key); v && v->isString()) value = v->asInt();
    return static_cast<float>(value) / 1000.0f;
}

void GameManager::playMusic(int channel, const std::string& path, float volume, float fadeSeconds)
{
    playMusic(channel, path, volume, fadeSeconds, 0, 0, false, false);
}

void GameManager::playMusic(int channel, const std::string& path, float volume, float fadeSeconds,
                            unsigned long loopStartSample, unsigned long loopEndSample, bool loop, bool buffer)
{
    getSoundEngine()->playWithContentsOfFile(channel, path, volume, fadeSeconds, loopStartSample, loopEndSample, loop,
                                             buffer);
}

// The id is used twice: as the key of the loop table, 5 giving "bgm05", and for the file path.
// Without a loop row both points stay 0, but the track is still played with loop set.
void GameManager::playBackgroundMusic(int id, float volume, float fadeSeconds)
{
    currentBgmNumber = id;
    char name[32];
    std::snprintf(name, sizeof name, "bgm%02d", id);
    unsigned long loopStart = 0, loopEnd = 0;
    if (const engine::Value* row = GameDataUtil::getLoopSoundData(name)) {
        loopStart = loopField(*row, "ループ開始サンプル数", name);
        loopEnd = loopField(*row, "ループ終了サンプル数", name);
    }
    playMusic(0, StoryAssets::kMusic.path(id), volume, fadeSeconds, loopStart, loopEnd, true, false);
}

void GameManager::stopBackgroundMusic(float fadeSeconds)
{
    // Cleared at once, while the music may still be fading. Calling stopMusic(0, ...) directly
    // leaves the old number in place.
    currentBgmNumber = -1;
    stopMusic(0, fadeSeconds);
}

void GameManager::setMusicVolume(int channel, float volume) { getSoundEngine()->setVolume(channel, volume); }
void GameManager::stopMusic(int channel, float fadeSeconds) { getSoundEngine()->stopWithFadeTime(channel, fadeSeconds); }
bool GameManager::isMusicPlaying(int channel) { return getSoundEngine()->isPlaying(channel); }
void GameManager::setMusicDelegate(int channel, SoundEngineDelegate* delegate) { getSoundEngine()->setDelegate(channel, delegate); }
void GameManager::pauseSoundMusic(int channel) { getSoundEngine()->pause(channel); }
void GameManager::resumeSoundMusic(int channel) { getSoundEngine()->resume(channel); }

// Goes through SimpleAudioEngine and not the SoundEngine channels, so stopMusic or pauseSoundMusic
// here do not address it. The volume is read on each call, so a changed setting applies from the
// next sound.
void GameManager::playSystemMusic(int number)
{
    char name[16];
    std::snprintf(name, sizeof name, "SESY%03d", number);
    SimpleAudioEngine::sharedEngine()->playEffect(StoryAssets::kSoundEffect.path(name), getMusicVolume(1));
}
