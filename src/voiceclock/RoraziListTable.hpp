// RoraziListTable: what the voice clock's list screens share: the vertical table (rows from the
// top) with its ScrollBar in the area between the header and the footer, and the row pictures of
// the seven characters (a mask for a character the story has not opened yet).
#pragma once

#include "engine/scene/TableView.hpp"

#include <string>

namespace rorazilist {

// The list area's bottom (the footer's top) and top (the header's bottom) on a frame screen.
float footerTop();
float headerBottom();

// A top-down table of `size` at `origin`, tagged `tag`, with a vertical ScrollBar that follows
// it; added to `screen` (the data source and delegate must outlive it).
engine::RefPtr<engine::TableView> addTable(engine::Node& screen, engine::TableViewDataSource* source,
                                           engine::TableViewDelegate* delegate, engine::Vec2 origin,
                                           engine::Size size, int tag);
// The same for a table the caller made (a view of the engine's table).
void attach(engine::Node& screen, engine::TableView& table, engine::TableViewDelegate* delegate, engine::Vec2 origin,
            int tag);
// Reloads the table and refits its ScrollBar.
void reload(engine::TableView& table);

// "crono/ui/voice_set_%02d.pg" for an available character, else the mask of 5 or 6.
std::string rowPicture(int characterIndex);

} // namespace rorazilist
