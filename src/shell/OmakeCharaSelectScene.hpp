// OmakeCharaSelectScene: the extras' character select, for the picture album (type 0) or the
// story replay (type 1): eight character buttons with their collected/total counts, and the
// totals over the unlocked characters in the header. Locked houou and hakuja show their locked
// pictures, count "??/??" and do nothing. The album's page offers the slideshow once any still
// or variation has been seen. The page is built anew each time it is pushed.
#pragma once

#include "engine/base/Value.hpp"
#include "shell/NavigationScene.hpp"

#include <array>
#include <string>

class VNMenuItemImage;

enum kOmakeCharaSelectType { kOmakeCharaSelectTypeStill = 0, kOmakeCharaSelectTypeStory = 1 };

class OmakeCharaSelectScene : public NavigationScene {
public:
    enum Tag { kTagCharaMenu = 1, kTagSlideShowMenu = 2, kTagFirstCount = 20, kTagFirstCountLabel = 30 };
    enum ButtonTag { kTagSlideShowButton = 200, kTagFirstChara = 101 };   // buttons 1-8: tags 101-108
    static constexpr float kButtonWidth = 60;
    static constexpr float kButtonsFromTop = 35;
    static constexpr float kCountsFromTop = 206;
    // The characters of buttons 1 to 8.
    static constexpr std::array<int, 8> kButtonCharacters = {0, 1, 2, 3, 4, 5, 7, 6};

    static engine::RefPtr<engine::Scene> scene(int selectType);
    static engine::RefPtr<OmakeCharaSelectScene> create(int selectType);
    bool initWithType(int selectType);

    void onChara1() { onChara(0); }
    void onChara2() { onChara(1); }
    void onChara3() { onChara(2); }
    void onChara4() { onChara(3); }
    void onChara5() { onChara(4); }
    void onChara6() { onChara(5); }
    void onChara7() { onChara(6); }
    void onChara8() { onChara(7); }
    void onSlideShow();

    // What the character's event list (type 1) or still list (type 0) holds.
    int getCountTotal(int character) const;
    // Seen events (type 1) or complete stills (type 0: the still and all its variations seen);
    // counting stills sets anyStillViewed when any still or variation has been seen.
    int getCountFlgs(int character);
    engine::RefPtr<VNMenuItemImage> getCharaItem(const std::string& normal, const std::string& pressed,
                                                 std::function<void()> action, const engine::Vec2& position);
    void addCountSprite(int collected, int total, const engine::Vec2& position, int index);

    void onEnter() override;

    // "%d/%d", or "??/??" for a locked character.
    static std::string countText(int collected, int total, bool locked);

protected:
    OmakeCharaSelectScene() = default;

private:
    struct Counts {
        int collected = 0;
        int total = 0;
        bool anySeen = false;   // a still or a variation (type 0)
    };
    static constexpr int kCharacterCount = 8;
    void onChara(int button);
    // Every character's counts from one walk of the table the lists are made from (the lists
    // copy each row; counting needs none of that).
    std::array<Counts, kCharacterCount> countAll() const;

    int m_selectType = kOmakeCharaSelectTypeStill;
    bool m_anyStillViewed = false;
};
