// GameManager: the application singleton. It owns the variable store (GameData), the scene-routing
// request the root scene acts on, the temporary heroine name, the main menu's banner counters and
// the sound façade. Created on first use and never destroyed; engine thread only.
#pragma once

#include "data/GameData.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/Value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Node;
class Texture2D;
} // namespace engine
class SoundEngine;
class SoundEngineDelegate;

class GameManager {
public:
    static GameManager& sharedGameManager();

    GameData& getGameData() { return *m_gameData; }
    // A category of the store, or nullptr.
    engine::Value* getGameData(std::string_view category) { return m_gameData->getCategory(category); }

    engine::Size getPixelSize() const { return m_pixelSize; }
    void setPixelSize(engine::Size size) { m_pixelSize = size; }

    // The heroine's given name carried into the next story start; none until the name entry or
    // the end of the prologue sets it.
    void setTmpHeroineName(std::optional<std::string> name) { m_tmpHeroineName = std::move(name); }
    const std::optional<std::string>& getTmpHeroineName() const { return m_tmpHeroineName; }

    // True when the file is found under a resource directory (search paths) or as an absolute path.
    bool isFileExist(const std::string& path) const;

    // Texture caches: drop a texture with the sprite frames cut from it; the frame and texture
    // cached under a path; or the texture of every sprite below `node` but the font's atlas of
    // its labels. Sprites that still show a texture keep it alive; only the caches forget it.
    void removeTextureCache(engine::Texture2D* texture);
    void removeTextureCacheByPath(const std::string& path);
    void removeNodeTextureCache(engine::Node* node);

    // reloadAlarmList() (the alarm list on screen, tag 90, reloads) comes with the voice clock.

    // Scene routing (what the root scene opens next) and the shell's counters.
    int nextSceneRequest = -1;  // -1 logo, -2 title, -3 voice clock, -4 back from it; else a load number
    bool loadIntoStory = false;
    bool inStoryScene = false;
    int bannerNumber = 11;
    int lastBannerNumber = 4;
    int currentBgmNumber = -1;  // the background music playing, -1 for none

    // ---- sound façade --------------------------------------------------------------------------
    // Declared and defined by the host bridge (GameManagerSound.cpp): the four channels, volumes
    // from 環境設定, background music with loop points from ループサウンド, system sounds.
    // Channels are kSoundPlayerType (0 music, 1 looping effect, 2 voice, 3 one-shot sound).
    SoundEngine* getSoundEngine();   // the only one, made on first use
    // The channel's volume setting ÷ 1000 ("BGM音量", "SE音量", "音声音量", "SE音量"); 0 for
    // a channel outside 0-3.
    float getMusicVolume(int channel);
    float getBackgroundVolume() { return getMusicVolume(0); }
    float getVoiceVolume() { return getMusicVolume(2); }
    // Once: no loop, no loop points, no buffer.
    void playMusic(int channel, const std::string& path, float volume, float fadeSeconds);
    void playMusic(int channel, const std::string& path, float volume, float fadeSeconds,
                   unsigned long loopStartSample, unsigned long loopEndSample, bool loop, bool buffer);
    // "sound/bgm/bgm%02d.sg" on channel 0, looping with the loop points of the loop table's row
    // "bgm%02d" (0 and 0 without one); remembers `id` as currentBgmNumber.
    void playBackgroundMusic(int id, float volume, float fadeSeconds);
    void playBackgroundMusic(int id) { playBackgroundMusic(id, getBackgroundVolume(), 0.0f); }
    void playBackgroundMusic(int id, float fadeSeconds) { playBackgroundMusic(id, getBackgroundVolume(), fadeSeconds); }
    // currentBgmNumber = -1; channel 0 fades out.
    void stopBackgroundMusic(float fadeSeconds = 1.0f);
    void setBackgroundMusicVolume(float volume) { setMusicVolume(0, volume); }
    void setBackgroundMusicVolume() { setMusicVolume(0, getBackgroundVolume()); }
    void setMusicVolume(int channel, float volume);
    void stopMusic(int channel, float fadeSeconds);
    bool isMusicPlaying(int channel);
    void setMusicDelegate(int channel, SoundEngineDelegate* delegate);
    void pauseSoundMusic(int channel);
    void resumeSoundMusic(int channel);
    // "sound/sesy/SESY%03d.sg" once through the effect player, at "SE音量" ÷ 1000.
    void playSystemMusic(int number);
    // ---- end of sound façade -------------------------------------------------------------------

private:
    GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    engine::RefPtr<GameData> m_gameData;
    engine::Size m_pixelSize;
    std::optional<std::string> m_tmpHeroineName;
};
