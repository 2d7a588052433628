// OmakeCharaNavigationScene: the frame of the extras' per-character pages (the picture grid, the
// story replay list): the panel, a header with the character's picture, name, reading and
// counts, and two arrows beside the header that step through the characters. Houou (7) and
// hakuja (6) are skipped while locked. Character numbers: 0 the common story, 1 suzaku,
// 2 byakko, 3 genbu, 4 seiryu, 5 kirin, 6 hakuja, 7 houou.
// A page overrides onCharaNext/onCharaPrev to refresh itself after the base has moved on.
#pragma once

#include "shell/NavigationScene.hpp"

#include <string>

class OmakeCharaNavigationScene : public NavigationScene {
public:
    enum Tag { kTagPanel = 50, kTagHeaderImage = 100, kTagHeaderText = 101 };
    static constexpr int kCommonStory = 0, kHakuja = 6, kHouou = 7;
    // The arrows' centres from the header's centre, and down from the top.
    static constexpr float kArrowLeftOfCentre = 90, kArrowRightOfCentre = 110, kArrowFromTop = 12;
    static constexpr float kHeaderTextWidth = 125, kHeaderTextHeight = 25;
    static constexpr float kHeaderFontScale = 0.47f;

    virtual bool initWithType(int character);
    virtual void onCharaNext(engine::MenuItem* sender);
    virtual void onCharaPrev(engine::MenuItem* sender);

    // The header of the current character, reading "name NN/NN".
    void changeHeader(int collected, int total);
    void setHeaderSprite(const std::string& image, const std::string& name, const std::string& reading, int collected,
                         int total);

    int getCharacterType() const { return m_characterType; }

    // The arrows' order, with the unlocks as they are now.
    static int nextCharacter(int character);
    static int previousCharacter(int character);
    static bool isUnlocked(int character);
    // "ストーリー" for 0, else the full name; its kana reading (empty for 0).
    static std::string characterName(int character);
    static std::string nameReading(int character);
    static std::string headerImagePath(int character);

protected:
    OmakeCharaNavigationScene() = default;

    int m_characterType = kCommonStory;
};
