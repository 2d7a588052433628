// CharaInfoView: a route character's profile panel (280 × 180 points): the name image with the
// voice cast's credit, three sample-voice toggles on their plate and the description image. Its
// voices play on channel 3 at the voice volume; one toggle at a time is on, the one whose voice
// plays, and opening the panel plays the first. As channel 3's delegate it switches every toggle
// off when the voice ends.
#pragma once

#include "app/bridge/SoundEngineDelegate.hpp"
#include "engine/scene/Node.hpp"

#include <string>

namespace engine {
class MenuItemToggle;
}

class CharaInfoView : public engine::Node, public SoundEngineDelegate {
public:
    static constexpr float kWidth = 280;
    static constexpr float kHeight = 180;
    static constexpr int kVoiceChannel = 3;
    enum Tag { kTagVoiceMenu = 10 };

    static engine::RefPtr<CharaInfoView> createWithType(int characterType);
    bool initWithType(int characterType);

    void setCharacterType(int characterType);
    int getCharacterType() const { return m_characterType; }

    void onVoice1() { onVoice(1); }
    void onVoice2() { onVoice(2); }
    void onVoice3() { onVoice(3); }
    void playVoice(int voiceNumber);
    void stopVoice();

    // The sample voices of the character; a type outside 1-7 has hakuja's.
    int getVoiceNumber1() const { return voiceNumber(1); }
    int getVoiceNumber2() const { return voiceNumber(2); }
    int getVoiceNumber3() const { return voiceNumber(3); }
    static std::string voicePath(int voiceNumber);   // "voice/%07d.sg"

    // Toggle n (1-3); null when its pictures were missing.
    engine::MenuItemToggle* voiceToggle(int n) const;

    void soundEngineDidStoped(SoundEngine* engine, int channel) override;

protected:
    CharaInfoView() = default;

private:
    void onVoice(int n);
    int voiceNumber(int n) const;

    int m_characterType = 0;
    engine::RefPtr<engine::MenuItemToggle> m_voiceToggle1;
    engine::RefPtr<engine::MenuItemToggle> m_voiceToggle2;
    engine::RefPtr<engine::MenuItemToggle> m_voiceToggle3;
};
