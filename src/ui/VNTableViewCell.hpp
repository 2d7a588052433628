// VNTableViewCell: one row of a VNTableView: a text label, and optionally an icon, a selection
// image and an accessory on the right. Every child sits at its edge point, measured from the left
// edge (the accessory: from the right edge) and the vertical middle.
#pragma once

#include "engine/text/LabelBMFont.hpp"
#include "ui/VNListCell.hpp"

#include <string>

class VNTableViewCell : public VNListCell {
public:
    static constexpr float kTextScale = 0.47f;

    static engine::RefPtr<VNTableViewCell> create();
    bool init();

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

    void placeChildren() override;

private:
    engine::Vec2 m_textEdgePoint;
    engine::Vec2 m_iconEdgePoint;
    engine::Vec2 m_accessoryEdgePoint;
    engine::Vec2 m_selectEdgePoint;
    engine::RefPtr<engine::LabelBMFont> m_textLabel;
    engine::RefPtr<engine::Sprite> m_iconImage;
    engine::RefPtr<engine::Node> m_accessoryNode;
    int m_row = 0;
    engine::Color4F m_separatorColor{0, 0, 0, 0};
    float m_separatorLeftInset = 0;
    float m_separatorRightInset = 0;
};
