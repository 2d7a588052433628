// SaveCollectionViewCell: one slot of the save and load grid. Its parts are children found by tag,
// each placed from the cell's centre (bottom-left anchors, labels in the bitmap font at 0.375):
//   10 route badge   11 thumbnail (71 × 40 pt)   12 "No.%02d"   13 heroine's name   14 story title
//   15 "セーブ日時 …" (the words in green)        16 "new" marker 1-5
// Each setter replaces the child of its tag; a label too long for its room is drawn smaller. The thumbnail is a file of the writable directory:
// its texture leaves the cache with the cell, so a slot saved again shows its new picture.
#pragma once

#include "ui/VNCollectionViewCell.hpp"

#include <string>

class SaveCollectionViewCell : public VNCollectionViewCell {
public:
    enum Tag { kTagBadge = 10, kTagThumbnail = 11, kTagNumber = 12, kTagName = 13, kTagTitle = 14,
               kTagDate = 15, kTagNew = 16 };
    static constexpr float kLabelScale = 0.375f;
    // Space kept between a label and the next label or the cell's edge.
    static constexpr float kLabelGap = 3;
    static constexpr float kBadgeScale = 0.375f;
    static constexpr float kNewScale = 0.08f;
    static constexpr float kThumbnailWidth = 71, kThumbnailHeight = 40;
    // The date label's first glyphs, the words "セーブ日時", take this colour.
    static constexpr int kDateWordGlyphs = 5;
    static constexpr engine::Color3B kDateWordColor{0, 156, 4};

    static engine::RefPtr<SaveCollectionViewCell> create();
    ~SaveCollectionViewCell() override;

    void setNumber(int number);
    void setName(const std::string& text);
    void setTitle(const std::string& text);
    void setDate(const std::string& text);
    void setIconWithTexture(engine::Texture2D* texture);
    // A missing or undecodable file leaves the thumbnail out.
    void setScreenshotWithPath(const std::string& path);
    void setNewNumber(int number);

    void setContentSize(const engine::Size& size) override;

protected:
    SaveCollectionViewCell() = default;

private:
    void setLabel(int tag, const std::string& text);
    void placeChild(int tag);

    std::string m_screenshotPath;   // the texture cache's key of the thumbnail, empty for none
};
