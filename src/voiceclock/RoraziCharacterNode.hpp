// RoraziCharacterNode: the talk screen's waist-up figure. A base picture "crono/wu/wu_%08d.pg"
// (tag 0, z 0) with an eye picture "crono/wu/eye/wu_%08d_%04d.pg" (tag 1, z 1) and a mouth
// picture "crono/wu/mouth/wu_%08d_%04d.pg" (tag 2, z 2) laid over it from its top-left corner,
// all at scale 0.41. The eyes blink by themselves and the mouth moves while the voice is
// audible; both step once per frame (ticks), reloading their picture when a state begins, so
// after the first of each picture every change is a texture-cache hit.
//   eye states:   5 open (picture 0) -> 1 (1) -> 2 (2) -> 3 (2) -> 4 (2) -> 0 (1) -> 5; open for
//                 150 ± 0..49 ticks, every other state for two
//   mouth states: 0-3 speech (pictures 0, 1, 2, 3; 0 holds 8 ticks, the others 13, then a random
//                 other speech state), 4 at rest (picture 4), 5 closed (picture 0); 4 and 5 hold
//                 until the voice reports a state (pending), which is also taken at once when a
//                 speech state ends
// A missing picture is logged once ("[Error] -- File Not Found Exception <path>") and that layer
// is left out; without its base picture the figure stays empty.
#pragma once

#include "engine/scene/LayerRGBA.hpp"

#include <set>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class RoraziCharacterNode : public engine::LayerRGBA {
public:
    static constexpr float kPictureScale = 0.41f;
    static constexpr int kBaseTag = 0, kEyeTag = 1, kMouthTag = 2;
    static constexpr int kEyeOpen = 5;
    static constexpr int kMouthRest = 4, kMouthClosed = 5;

    // Nothing is loaded until show().
    static engine::RefPtr<RoraziCharacterNode> createWithWuId(int waistUpId);
    bool initWithWuId(int waistUpId);

    // Loads the pictures and starts the eyes and the mouth; with `fade` it starts transparent
    // and fades in over 0.2 s.
    void show(bool fade);
    // Stops the updates and removes the node at once, and the textures it loaded leave the
    // cache. Only the immediate mode (0) exists; other modes are treated as 0.
    void dismiss(int mode);

    // The voice channel's reports: pending mouth states 5, 0, 5 and 4 (while the mouth animates).
    void soundStart();
    void voiceStart();
    void voiceEnd();
    void soundEnd();

    int getWuId() const { return m_waistUpId; }
    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }
    void setColor(const engine::Color3B& color) override;

    void update(float deltaSeconds) override;

    // State, for tests and the benchmark.
    int getEyeState() const { return m_eyeState; }
    int getEyeTicks() const { return m_eyeTicks; }
    int getEyeOpenTicks() const { return m_eyeOpenTicks; }
    int getMouthState() const { return m_mouthState; }
    int getMouthTicks() const { return m_mouthTicks; }
    bool isMouthPending() const { return m_mouthPending; }
    int getPendingMouthState() const { return m_pendingMouthState; }
    bool isEyeAnimating() const { return m_eyeAnimating; }
    bool isMouthAnimating() const { return m_mouthAnimating; }
    static int eyePictureOf(int state);
    static int mouthPictureOf(int state);
    std::string basePath() const;
    std::string eyePath(int picture) const;
    std::string mouthPath(int picture) const;

protected:
    RoraziCharacterNode() = default;

private:
    // The picture's sprite for the layer with `tag`, made or retextured; none when it is missing.
    void showPicture(int tag, int z, const std::string& path);
    void updateEye();
    void updateMouth();
    void drawEyeOpenTicks();
    void setPendingMouth(int state);
    bool isMissing(const std::string& path);
    void dropTextures();

    int m_waistUpId = 0;
    int m_eyeState = kEyeOpen, m_eyeNextState = kEyeOpen, m_eyeTicks = 0, m_eyeOpenTicks = 150;
    int m_mouthState = kMouthRest, m_mouthNextState = kMouthRest, m_mouthTicks = 0;
    int m_pendingMouthState = kMouthRest;
    bool m_mouthPending = false;
    bool m_eyeAnimating = true, m_mouthAnimating = true;
    bool m_shown = false;
    std::vector<std::string> m_loadedPaths;   // whose textures leave the cache with the figure
    std::set<std::string> m_missingPaths;     // logged once each
};
