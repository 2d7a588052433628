// OmakeStillScene: one character's stills in a grid of four columns. A cell shows the still's
// thumbnail once the still or a variation has been seen (else the locked cell, which does not
// open), and "seen/all" when the still has variations. A tap opens the viewer over every seen
// picture of the character, in album order, at the tapped still (its first seen variation when
// the still itself is unseen); a second tap while it opens does nothing.
#pragma once

#include "engine/base/Value.hpp"
#include "shell/OmakeCharaNavigationScene.hpp"
#include "ui/VNCollectionView.hpp"

#include <optional>

class OmakeStillScene : public OmakeCharaNavigationScene,
                        public VNCollectionViewDataSource,
                        public VNCollectionViewDelegate {
public:
    enum { kTagCollection = 10 };
    static constexpr int kColumns = 4;
    static constexpr float kRowHeight = 60;
    static constexpr float kGridWidth = 420, kGridHeight = 180;
    static constexpr const char* kLockedCell = "in/omake/omake_gazou_bg_bg.pg";
    static constexpr const char* kSelectedCell = "in/omake/omake_gazou_on.pg";

    static engine::RefPtr<engine::Scene> scene(int character);
    static engine::RefPtr<OmakeStillScene> create(int character);
    bool initWithType(int character) override;

    void onCharaNext(engine::MenuItem* sender) override;
    void onCharaPrev(engine::MenuItem* sender) override;

    void refreshScrollView();
    // Appends every seen still and variation of `character` to `list` in album order; returns
    // where `stillNumber` starts in it (its first seen picture), or -1 when it is not among them.
    static int addCharacterStillList(engine::Value& list, int character, int stillNumber);
    // "スチル" as a number; none (logged) when it is not one.
    static std::optional<int> stillNumberOf(const engine::Value& entry);
    static std::string thumbnailPath(int stillNumber);

    int numberRowOfCellsInCollectionView(VNCollectionView* view) override;
    int numberColumnOfCellsInCollectionView(VNCollectionView* view) override;
    float cellHeightForRowAtIndex(VNCollectionView* view, int row) override;
    engine::RefPtr<VNCollectionViewCell> cellForRowAndColumnAtIndex(VNCollectionView* view, int index) override;
    void didSelectRowAtIndex(VNCollectionView* view, int index) override;
    void didLongSelectRowAtIndex(VNCollectionView* view, int index) override;

    void onExit() override;

    int getOpeningIndex() const { return m_openingIndex; }
    int getCompleteCount() const { return m_completeCount; }
    const engine::Value& getStills() const { return m_stills; }
    VNCollectionView* getCollectionView() const;

protected:
    OmakeStillScene() = default;

private:
    int m_openingIndex = -1;
    int m_completeCount = 0;
    engine::Value m_stills = engine::Value::makeArray();
};
