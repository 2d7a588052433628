// CharaInfoScene: a route character's profile page: the character's picture, the profile panel
// with its sample voices, and the buttons that start the route's first part or, once the first
// part has ended (its save slot 200 + type − 1 exists), the second. The arrows and left or right
// swipes step through the characters whose routes are open; the picture slides by a screen's
// width meanwhile and the arrows rest for that time. Opened by a story that ended (next-story
// mode), its back goes to the title.
#pragma once

#include "shell/NavigationScene.hpp"

class CharaInfoScene : public NavigationScene {
public:
    // kMainCharacterType: 1 suzaku, 2 byakko, 3 genbu, 4 seiryu, 5 kirin, 6 hakuja, 7 houou.
    enum Tag { kTagPicture = 0, kTagLeavingPicture = 1, kTagPanel = 2, kTagStoryMenu = 3 };
    enum ItemTag { kTagFirstStory = 1, kTagSecondStory = 2 };
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr int kFirstPartLoad = 100;    // + type − 1
    static constexpr int kSecondPartLoad = 200;   // + type − 1, also the slot saved for it

    static engine::RefPtr<engine::Scene> scene(int characterType);
    static engine::RefPtr<engine::Scene> sceneWithNextStory(int characterType);
    static engine::RefPtr<CharaInfoScene> create(int characterType, bool nextStory);
    bool initWithType(int characterType, bool nextStory);

    // The characters in page order, skipping the locked routes.
    static int nextCharacter(int characterType, bool hououOpen, bool hakujaOpen);
    static int previousCharacter(int characterType, bool hououOpen, bool hakujaOpen);

    void onLeft();
    void onRight();
    void onFirstStory();
    void onSecondStory();
    void onBack() override;
    void setCharaType(bool toNext, bool animated);
    void endSetChara();
    void endMoveChara(engine::Node* picture);

    void xtSwipeGesture(int direction, float distance, float speed) override;
    void onExit() override;

    int getCharacterType() const { return m_characterType; }
    bool isNextStoryMode() const { return m_nextStoryMode; }
    bool areArrowsEnabled() const;

protected:
    CharaInfoScene() = default;

private:
    void changeCharacter(int characterType, bool toNext);
    void setStoryButtons();
    void setArrowsEnabled(bool enabled);

    int m_characterType = 1;
    bool m_nextStoryMode = false;
};
