// EventBackgroundNode: a story background from the background table: the picture (scale 1,
// top-left aligned) with up to three overlay layers, free-moving particles, looping animations,
// drifting clouds and flights of birds. Children (z, tag): picture (0, 100), clouds (3; 10 and
// 11), birds (5; 9 + i), layer A (10, 1), particles (15; 7 + i), layers B and C (20; 3 and 5),
// animations (35, 8). Tags repeat inside a background (a bird can carry a cloud's tag), so the
// node keeps its clouds and birds by pointer.
// In sepia the particles and animations hide, while layers, clouds and birds take the program.
// The picture and its layers are packed into one sheet, trimmed to what they show: they draw as
// few batches and cover no more of the screen than they paint.
#pragma once

#include "engine/base/Value.hpp"
#include "stage/AnimationSprite.hpp"
#include "stage/PictureSheet.hpp"

#include <array>
#include <vector>

namespace engine {
class ParticleSystem;
}

class EventBackgroundNode : public AnimationSprite {
public:
    static constexpr int kLayerATag = 1, kLayerAZ = 10;
    static constexpr int kLayerBTag = 3, kLayerBZ = 20;
    static constexpr int kLayerCTag = 5, kLayerCZ = 20;
    static constexpr int kCloudZ = 3, kFirstCloudTag = 10, kSecondCloudTag = 11;
    static constexpr int kBirdZ = 5, kFirstBirdTag = 9;
    static constexpr int kParticleZ = 15, kFirstParticleTag = 7;
    static constexpr int kAnimationZ = 35, kAnimationTag = 8;
    static constexpr float kCloudCrossSeconds = 25;
    static constexpr float kBirdFlightSeconds = 6;
    static constexpr float kNextFlightSeconds = 3;

    // Null when the table has no row `bgId` or its picture cannot be loaded (logged by the caller).
    static engine::RefPtr<EventBackgroundNode> createWithBgId(int bgId);
    virtual bool initWithBgId(int bgId);
    ~EventBackgroundNode() override;

    void setOpacity(std::uint8_t opacity) override;
    void setBrightColor(const engine::Color4B& color) override;
    void setEnableSepia(bool enabled) override;
    engine::RefPtr<engine::Sprite> createSepiaSprite(engine::Sprite* sprite) override;

    // The picture and each layer step 30 points right and back (1.0, 0.8, 0.5, 0.3 s).
    void slideIn();
    // Hides the particles and shows them again (unless in sepia) 1.0 s later for type 8, else 0.3 s.
    void delayShowPerticle(int type);

    int getBgId() const { return m_bgId; }
    float getScale() const { return m_scale; }
    int getCloudKind() const { return m_cloudKind; }
    int getCloudOpacity() const { return m_cloudOpacity; }
    int getBirdKind() const { return m_birdKind; }
    int getBirdCount() const { return m_birdCount; }
    int getBirdsDone() const { return m_birdsDone; }
    // Layer 0 = A, 1 = B, 2 = C; null when the background has none.
    engine::Sprite* getLayer(int index) const { return m_layers[index].get(); }
    const std::string& getLayerPath(int index) const { return m_layerPaths[index]; }
    const std::vector<engine::Sprite*>& getClouds() const { return m_clouds; }
    const std::vector<engine::Sprite*>& getBirds() const { return m_birds; }
    const std::vector<engine::ParticleSystem*>& getParticles() const { return m_particles; }

protected:
    EventBackgroundNode() = default;
    void setLivePictureVisible(bool visible) override;
    engine::RefPtr<engine::SpriteFrame> loadPictureFrame(const std::string& path) override;

private:
    void addLayers();
    void addParticles(const engine::Value& positions);
    void addAnimations(const engine::Value& numbers);
    void startClouds();
    void stopClouds();
    void startFirstCloud();
    void startSecondCloud();
    engine::RefPtr<engine::Sprite> makeCloud(int tag);
    void startFlight();
    void stopBirds();
    void birdFinished(engine::Sprite* bird);
    void forgetCloud(engine::Sprite* cloud);

    float m_scale = 1.0f;
    int m_bgId = -1;
    int m_cloudOpacity = 255;
    int m_cloudKind = -1;
    int m_birdKind = -1;
    int m_birdCount = 0;
    int m_birdsDone = 0;
    std::array<std::string, 3> m_layerPaths;
    engine::RefPtr<PictureSheet> m_sheet;   // the picture and its layers, cached under the picture's path
    std::array<engine::RefPtr<engine::Sprite>, 3> m_layers;
    std::string m_cloudPath;
    std::vector<std::string> m_birdFramePaths;
    std::vector<engine::Sprite*> m_clouds;               // borrowed: children of this node
    std::vector<engine::Sprite*> m_birds;                // borrowed: children of this node
    std::vector<engine::ParticleSystem*> m_particles;    // borrowed: children of this node
};
