// VNTableViewCell: one row of a VNTableView: a text label, and optionally an icon, a selection
// image (shown while selected, or while highlighted and not selected) and an accessory on the
// right. Every child sits at its edge point, measured from the left edge (the accessory: from the
// right edge) and the vertical middle; the list sizes the cell after the data source made it, and
// setContentSize puts every child in its final place. Positioned by its anchor.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/text/LabelBMFont.hpp"

#include <string>

class VNTableViewCell : public engine::Layer {
public:
    static constexpr float kTextScale = 0.47f;
    static constexpr float kImageScale = 0.375f;
    static constexpr const char* kFontFile = "testFont.fnt";

    static engine::RefPtr<VNTableViewCell> create();
    bool init();

    void setContentSize(const engine::Size& size) override;
    virtual void setSelected(bool selected);
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlighted; }

    void setTextEdgePoint(const engine::Vec2& point);
    void setIconEdgePoint(const engine::Vec2& point);
    void setSelectEdgePoint(const engine::Vec2& point);
    void setAccessoryEdgePoint(const engine::Vec2& point);
    const engine::Vec2& getTextEdgePoint() const { return m_textEdgePoint; }
    const engine::Vec2& getIconEdgePoint() const { return m_iconEdgePoint; }
    const engine::Vec2& getAccessoryEdgePoint() const { return m_accessoryEdgePoint; }
    const engine::Vec2& getSelectEdgePoint() const { return m_selectEdgePoint; }

    // Packaged pictures; a path that does not load leaves the image absent.
    void setIconImageWithPath(const std::string& path);
    void removeIconImage();
    void setSelectImageWithPath(const std::string& path);
    void setAccessoryNode(engine::Node* node);
    void removeAccessoryNode();

    // Screens set the row's text on the label directly. Null if the font did not load.
    engine::LabelBMFont* getTextLabel() const { return m_textLabel.get(); }
    engine::Sprite* getIconImage() const { return m_iconImage.get(); }
    engine::Sprite* getSelectImage() const { return m_selectImage.get(); }
    engine::Node* getAccessoryNode() const { return m_accessoryNode.get(); }

    int getRow() const { return m_row; }
    void setRow(int row) { m_row = row; }

    // A one-pixel line along the bottom edge, drawn after the content while its alpha is above 0.
    void setSeparatorColor(const engine::Color4F& color)
    {
        m_separatorColor = color;
        markChanged();   // drawn by this cell itself
    }
    const engine::Color4F& getSeparatorColor() const { return m_separatorColor; }
    void setSeparatorLeftInset(float inset)
    {
        m_separatorLeftInset = inset;
        markChanged();   // drawn by this cell itself
    }
    void setSeparatorRightInset(float inset)
    {
        m_separatorRightInset = inset;
        markChanged();   // drawn by this cell itself
    }

    void visit(engine::Renderer& renderer, const engine::VisitState& parent) override;

protected:
    VNTableViewCell() = default;

private:
    void placeChildren();

    bool m_selected = false;
    bool m_highlighted = false;
    engine::Vec2 m_textEdgePoint;
    engine::Vec2 m_iconEdgePoint;
    engine::Vec2 m_accessoryEdgePoint;
    engine::Vec2 m_selectEdgePoint;
    engine::RefPtr<engine::LabelBMFont> m_textLabel;
    engine::RefPtr<engine::Sprite> m_iconImage;
    engine::RefPtr<engine::Sprite> m_selectImage;
    engine::RefPtr<engine::Node> m_accessoryNode;
    int m_row = 0;
    engine::Color4F m_separatorColor{0, 0, 0, 0};
    float m_separatorLeftInset = 0;
    float m_separatorRightInset = 0;
};
