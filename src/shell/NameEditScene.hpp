// NameEditScene: the heroine's name entry. A tap on the field opens the host's text entry; what
// comes back is cut to four characters and checked against the characters the text font draws
// ("fntlist.tg"); a rejected or blank name becomes "さやね". Done stores the name in the memory
// data and starts the prologue on a first start, or goes back (a later visit, the extras).
#pragma once

#include "shell/NavigationScene.hpp"

#include "engine/base/Geometry.hpp"

namespace engine {
class LabelBMFont;
}

class NameEditScene : public NavigationScene {
public:
    static constexpr const char* kAllowedCharactersPath = "fntlist.tg";

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<engine::Scene> sceneOmakeStory(bool omake);
    static engine::RefPtr<NameEditScene> create(bool omake);
    bool initWithOmakeStory(bool omake);

    void onEnter() override;
    void xtTouchesEnded(const engine::Vec2& point) override;
    void didExitTextField(engine::Node* node, const std::string& text);
    void onInputDone();

    bool isEditing() const { return m_editing; }
    std::string currentName() const;
    const engine::Rect& inputRect() const { return m_inputRect; }

protected:
    NameEditScene() = default;

private:
    bool m_omakeMode = false;
    bool m_editing = false;
    std::string m_allowedCharacters;
    engine::RefPtr<engine::LabelBMFont> m_nameLabel;
    engine::Rect m_inputRect;
};
