/*
 * Lays out and draws one table row. Text, icon, selection image and accessory hang on stored edge
 * points plus half the row height; an edge point setter moves just its own child, while
 * placeChildren moves them all. The icon and the accessory are replaced by taking the old node out
 * before the new one goes in. The separator is not a node: visit draws it as a line after the
 * children.
 */
#include "ui/VNTableViewCell.hpp"

#include "engine/render/Renderer.hpp"
#include "ui/VNSprite.hpp"

engine::RefPtr<VNTableViewCell> VNTableViewCell::create()
{
    return engine::adoptIfInit(new VNTableViewCell(), &VNTableViewCell::init);
}

bool VNTableViewCell::init()
{
    if (!VNListCell::init()) return false;
    // A missing font leaves the cell without text rather than without the row.
    m_textLabel = engine::LabelBMFont::create("", kFontFile);
    if (m_textLabel) {
        m_textLabel->setScale(kTextScale);
        m_textLabel->setAnchorPoint({0, 0.5f});
        addChild(m_textLabel.get(), 1);
    }
    placeChildren();
    return true;
}

void VNTableViewCell::placeChildren()
{
    const engine::Size& size = getContentSize();
    // A row 60 high with an edge point y of 5 puts the child's middle at 35.
    const float middle = size.height / 2;
    if (m_textLabel) m_textLabel->setPosition(m_textEdgePoint.x, m_textEdgePoint.y + middle);
    if (m_iconImage) m_iconImage->setPosition(m_iconEdgePoint.x, m_iconEdgePoint.y + middle);
    if (engine::Sprite* selectImage = getSelectImage())
        selectImage->setPosition(m_selectEdgePoint.x, m_selectEdgePoint.y + middle);
    // The accessory is anchored at its right edge, so in a row 540 wide an x of -20 ends it at
    // 520.
    if (m_accessoryNode)
        m_accessoryNode->setPosition(size.width + m_accessoryEdgePoint.x, m_accessoryEdgePoint.y + middle);
}

void VNTableViewCell::setTextEdgePoint(const engine::Vec2& point)
{
    m_textEdgePoint = point;
    if (m_textLabel) m_textLabel->setPosition(point.x, point.y + getContentSize().height / 2);
}

void VNTableViewCell::setIconEdgePoint(const engine::Vec2& point)
{
    // Stored even while there is no icon, because setIconImageWithPath reads it when one arrives.
    m_iconEdgePoint = point;
    if (m_iconImage) m_iconImage->setPosition(point.x, point.y + getContentSize().height / 2);
}

void VNTableViewCell::setSelectEdgePoint(const engine::Vec2& point)
{
    m_selectEdgePoint = point;
    if (engine::Sprite* selectImage = getSelectImage())
        selectImage->setPosition(point.x, point.y + getContentSize().height / 2);
}

void VNTableViewCell::setAccessoryEdgePoint(const engine::Vec2& point)
{
    m_accessoryEdgePoint = point;
    if (m_accessoryNode)
        m_accessoryNode->setPosition(getContentSize().width + point.x, point.y + getContentSize().height / 2);
}

void VNTableViewCell::setIconImageWithPath(const std::string& path)
{
    removeIconImage();
    replaceImage(m_iconImage, VNSprite::create(path), {0, 0.5f},
                 {m_iconEdgePoint.x, m_iconEdgePoint.y + getContentSize().height / 2}, 2);
}

void VNTableViewCell::removeIconImage()
{
    if (m_iconImage) m_iconImage->removeFromParent();
    m_iconImage = nullptr;
}

void VNTableViewCell::setSelectImageWithPath(const std::string& path)
{
    replaceSelectImage(VNSprite::create(path), {0, 0.5f}, {0, getContentSize().height / 2}, 0);
}

void VNTableViewCell::setAccessoryNode(engine::Node* node)
{
    removeAccessoryNode();
    // Null only takes the old accessory away.
    if (!node) return;
    m_accessoryNode = node;
    m_accessoryNode->setAnchorPoint({1, 0.5f});
    m_accessoryNode->setPosition(getContentSize().width + m_accessoryEdgePoint.x,
                                 m_accessoryEdgePoint.y + getContentSize().height / 2);
    addChild(m_accessoryNode.get(), 3);
}

void VNTableViewCell::removeAccessoryNode()
{
    if (m_accessoryNode) m_accessoryNode->removeFromParent();
    m_accessoryNode = nullptr;
}

void VNTableViewCell::visit(engine::Renderer& renderer, const engine::VisitState& parent)
{
    engine::Layer::visit(renderer, parent);
    // The line is drawn here and not by a child, so this cell's own visibility has to be tested as
    // well.
    if (!isVisible() || m_separatorColor.a <= 0) return;
    // The renderer is given finished end points, so the row's transform is applied by hand. Insets
    // of 10 and 20 on a width of 540 give a line from x 10 to x 520.
    const engine::AffineTransform world = parent.transform.concat(nodeToParentTransform());
    const float width = getContentSize().width;
    renderer.addLine(world.apply({m_separatorLeftInset, 0}), world.apply({width - m_separatorRightInset, 0}),
                     m_separatorColor);
}
