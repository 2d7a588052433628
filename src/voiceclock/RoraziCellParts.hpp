// RoraziCellParts: what the voice clock's table cells share: a picture part loaded whole through
// the packaged asset loader, a text part in the bitmap font, and a one-button menu that a cell
// replaces when it is given another button. A part that cannot be loaded is left out (logged).
#pragma once

#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItem.hpp"
#include "engine/scene/TableView.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNSprite.hpp"

#include <functional>
#include <string>

namespace rorazicell {

using Callback = std::function<void(engine::MenuItem*)>;

// Replaces `part` (a child of `cell`) with the picture at `path`, or none.
engine::RefPtr<VNSprite> replacePicture(engine::Node& cell, engine::RefPtr<VNSprite>& part, const std::string& path,
                                        float scale, int z);
// Makes `part` (a child of `cell`) show `text` in "testFont.fnt" at `scale`, anchored at `anchor`.
void setText(engine::Node& cell, engine::RefPtr<engine::LabelBMFont>& part, const std::string& text, float scale,
             engine::Vec2 anchor, int z);
// Replaces the cell's button menu (a child at z 5) with one holding `button`, tagged `tag`.
void replaceButton(engine::Node& cell, engine::RefPtr<engine::Menu>& menu, engine::MenuItem* button, int tag);
// A VNMenuItemImage of two pictures at scale 0.5 (none when a picture is missing).
engine::RefPtr<engine::MenuItem> imageButton(const std::string& image, const std::string& pressed, Callback callback);
// Parts at opacity 76 while highlighted, else 255.
void setHighlighted(engine::Node* part, bool highlighted);

} // namespace rorazicell
