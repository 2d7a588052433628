// SaveScene: one screen for saving and loading. Opened with the story's snapshot it saves (a tap
// on a slot asks, then writes the slot and its thumbnail); opened without one it loads (a used
// slot, or the automatic save or the save at the last choice from the two buttons at the top).
// A long press, or a desk's right-click, on a used slot asks to delete it, in either mode.
// 50 slots in a two-column grid; each save or delete reads all slots again and rebuilds every
// cell, the scroll position kept. The five newest saves carry the markers 1 (newest) to 5, ranked
// by the date at the front of their "進行状況.セーブ日時"; equal dates rank the lower slot newer.
#pragma once

#include "engine/base/Value.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"
#include "shell/NavigationScene.hpp"
#include "ui/VNCollectionView.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class EventScene;
class VNAlertView;

class SaveScene : public NavigationScene, public VNCollectionViewDataSource, public VNCollectionViewDelegate {
public:
    static constexpr int kSlotCount = 50;
    static constexpr int kRecentCount = 5;
    static constexpr int kColumns = 2;
    static constexpr float kRowHeight = 100;
    static constexpr int kAutoSaveSlot = 98;
    static constexpr int kPreviousChoiceSlot = 99;
    enum Tag { kTagCollection = 10, kTagExtraMenu = 11, kTagAutoSave = 12, kTagPreviousChoice = 13 };
    static constexpr int kZCollection = 2;
    // The dates "セーブ日時" keeps, newest first, six numbers each.
    static constexpr std::size_t kKeptDates = 50;
    // Thumbnails are written at this size in pixels, whatever the screen's.
    static constexpr int kThumbnailWidth = 320, kThumbnailHeight = 180;

    // A null snapshot opens the load mode; a snapshot the save mode.
    static engine::RefPtr<engine::Scene> sceneWithBackup(const engine::Value* snapshot);
    static engine::RefPtr<SaveScene> createWithBackup(const engine::Value* snapshot);
    bool initWithBackup(const engine::Value* snapshot);
    ~SaveScene() override;

    // The story player standing in `scene` (its layer of tag 99), or null.
    static EventScene* storyIn(engine::Scene* scene);

    // ---- saving, for the screen and the benchmark ----------------------------------------------
    // Puts the local time now at the front of the live "進行状況.セーブ日時" and keeps the newest
    // kKeptDates dates.
    static void stampSaveDate();
    // The screenshot scaled to kThumbnailWidth × kThumbnailHeight, as PNG bytes; none when it
    // cannot be read.
    static std::optional<std::vector<std::uint8_t>> thumbnailPng(engine::RenderTexture* screenshot);
    // The whole save: date, thumbnail, slot file. Without a screenshot the slot has no thumbnail.
    static bool saveSlot(const engine::Value& snapshot, int slot, engine::RenderTexture* screenshot);

    // ---- what a slot shows ---------------------------------------------------------------------
    // "%04d%02d%02d%02d%02d%02d" of the save's date, or "" when it has no readable date (oldest).
    static std::string sortKeyOf(const engine::Value& save);
    // "2024/03/05 09:07", or "--" without a readable date.
    static std::string dateTextOf(const engine::Value& save);
    // The story table's title for the save's "現在ストーリー" ("なし" is row 0); "" without a row.
    static std::string titleOf(const engine::Value& save);
    // 0-6 for the first of the flags 400-406 that is set, 7 (the heroine's badge) for none.
    static int badgeIndexOf(const engine::Value& save);

    // ---- the grid ------------------------------------------------------------------------------
    void refreshCollectionView();
    bool isSaveMode() const { return m_saveMode; }
    int getSelectedSlot() const { return m_selectedSlot; }
    const std::array<int, kRecentCount>& getRecentSlots() const { return m_recentSlots; }
    // The slot's save dictionary, or null for an empty slot.
    const engine::Value* slotData(int slot) const;
    VNCollectionView* getCollectionView() const;
    // The confirmation on screen, or null.
    VNAlertView* getAlert() const;

    int numberRowOfCellsInCollectionView(VNCollectionView* view) override;
    int numberColumnOfCellsInCollectionView(VNCollectionView* view) override;
    float cellHeightForRowAtIndex(VNCollectionView* view, int row) override;
    engine::RefPtr<VNCollectionViewCell> cellForRowAndColumnAtIndex(VNCollectionView* view, int index) override;
    void didSelectRowAtIndex(VNCollectionView* view, int index) override;
    void didLongSelectRowAtIndex(VNCollectionView* view, int index) override;

    void onBackAutoSave();
    void onBackQuestion();
    void onAlertYes();    // save or load selectedSlot
    void onAlertYes2();   // delete selectedSlot

    void onEnter() override;

protected:
    SaveScene() = default;

private:
    void loadTextures();
    void addExtraButtons();
    void ask(const std::string& message, void (SaveScene::*yes)(), bool warning = false);

    // Badges in route order (suzaku, byakko, kirin, genbu, seiryu, hakuja, houou), then sayane.
    std::array<engine::RefPtr<engine::Texture2D>, 8> m_badgeTextures;
    engine::RefPtr<engine::Texture2D> m_emptyTexture, m_emptySelectTexture;
    engine::RefPtr<engine::Texture2D> m_usedTexture, m_usedSelectTexture;
    bool m_saveMode = false;
    std::optional<engine::Value> m_backup;
    std::vector<std::optional<engine::Value>> m_slots;   // kSlotCount entries, none for an empty slot
    int m_selectedSlot = -1;
    std::array<int, kRecentCount> m_recentSlots{-1, -1, -1, -1, -1};
};
