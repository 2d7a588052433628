// RoraziGalleryTableViewCell: a row of the gallery's grid, the visible width × 149.5 points: up to
// three thumbnails (scale 0.25) centred at (47.5, 71), (135, 71) and (222.5, 71).
#pragma once

#include "engine/scene/TableView.hpp"
#include "ui/VNSprite.hpp"

#include <array>
#include <string>

class RoraziGalleryTableViewCell : public engine::TableViewCell {
public:
    static constexpr float kHeight = 149.5f;
    static constexpr int kColumns = 3;

    static engine::RefPtr<RoraziGalleryTableViewCell> create();
    bool init();

    // An empty path clears the column.
    void setPicture(int column, const std::string& path);
    VNSprite* getPicture(int column) const;

    void needsLayout() override;

protected:
    RoraziGalleryTableViewCell() = default;

private:
    std::array<engine::RefPtr<VNSprite>, kColumns> m_pictures;
};
