#include "ui/VNTableViewCell.hpp"

#include "engine/render/Renderer.hpp"
#include "ui/VNSprite.hpp"

engine::RefPtr<VNTableViewCell> VNTableViewCell::create()
{
    return engine::adoptIfInit(new VNTableViewCell(), &VNTableViewCell::init);
}

bool VNTableViewCell::init()
{
    if (!engine::Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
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

void VNTableViewCell::setContentSize(const engine::Size& size)
{
    engine::Layer::setContentSize(size);
    placeChildren();
}

void VNTableViewCell::placeChildren()
{
    const engine::Size& size = getContentSize();
    const float middle = size.height / 2;
    if (m_textLabel) m_textLabel->setPosition(m_textEdgePoint.x, m_textEdgePoint.y + middle);
    if (m_iconImage) m_iconImage->setPosition(m_iconEdgePoint.x, m_iconEdgePoint.y + middle);
    if (m_selectImage) m_selectImage->setPosition(m_selectEdgePoint.x, m_selectEdgePoint.y + middle);
    if (m_accessoryNode)
        m_accessoryNode->setPosition(size.width + m_accessoryEdgePoint.x, m_accessoryEdgePoint.y + middle);
}

void VNTableViewCell::setSelected(bool selected)
{
    m_selected = selected;
    if (m_selectImage) m_selectImage->setVisible(selected);
}

void VNTableViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    if (m_selectImage && !m_selected) m_selectImage->setVisible(highlighted);
}

void VNTableViewCell::setTextEdgePoint(const engine::Vec2& point)
{
    m_textEdgePoint = point;
    if (m_textLabel) m_textLabel->setPosition(point.x, point.y + getContentSize().height / 2);
}

void VNTableViewCell::setIconEdgePoint(const engine::Vec2& point)
{
    m_iconEdgePoint = point;
    if (m_iconImage) m_iconImage->setPosition(point.x, point.y + getContentSize().height / 2);
}

void VNTableViewCell::setSelectEdgePoint(const engine::Vec2& point)
{
    m_selectEdgePoint = point;
    if (m_selectImage) m_selectImage->setPosition(point.x, point.y + getContentSize().height / 2);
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
    m_iconImage = VNSprite::create(path);
    if (!m_iconImage) return;
    m_iconImage->setScale(kImageScale);
    m_iconImage->setAnchorPoint({0, 0.5f});
    m_iconImage->setPosition(m_iconEdgePoint.x, m_iconEdgePoint.y + getContentSize().height / 2);
    addChild(m_iconImage.get(), 2);
}

void VNTableViewCell::removeIconImage()
{
    if (m_iconImage) m_iconImage->removeFromParent();
    m_iconImage = nullptr;
}

void VNTableViewCell::setSelectImageWithPath(const std::string& path)
{
    if (m_selectImage) m_selectImage->removeFromParent();
    m_selectImage = VNSprite::create(path);
    if (!m_selectImage) return;
    m_selectImage->setScale(kImageScale);
    m_selectImage->setAnchorPoint({0, 0.5f});
    m_selectImage->setPosition(0, getContentSize().height / 2);
    m_selectImage->setVisible(false);
    addChild(m_selectImage.get(), 0);
}

void VNTableViewCell::setAccessoryNode(engine::Node* node)
{
    removeAccessoryNode();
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
    if (!isVisible() || m_separatorColor.a <= 0) return;
    const engine::AffineTransform world = parent.transform.concat(nodeToParentTransform());
    const float width = getContentSize().width;
    renderer.addLine(world.apply({m_separatorLeftInset, 0}), world.apply({width - m_separatorRightInset, 0}),
                     m_separatorColor);
}
