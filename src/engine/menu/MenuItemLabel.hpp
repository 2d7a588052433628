// MenuItemLabel: an item shown by a label (or any coloured node), sized to it. A disabled item
// greys its label; enabling it again brings back the label's own colour.
#pragma once

#include "engine/menu/MenuItem.hpp"

namespace engine {

class MenuItemLabel : public MenuItem {
public:
    static RefPtr<MenuItemLabel> create(Node* label, Callback callback = nullptr);
    bool initWithLabel(Node* label, Callback callback);

    Node* getLabel() const { return m_label.get(); }
    void setEnabled(bool enabled) override;
    static constexpr Color3B kDisabledColor{126, 126, 126};

protected:
    MenuItemLabel() = default;

private:
    RefPtr<Node> m_label;
    Color3B m_enabledColor;
};

} // namespace engine
