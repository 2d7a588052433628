// RoraziListTable: what the voice clock's list screens share: the scene around a screen, the
// frame (background, dark header, title), the vertical table (rows from the top) with its
// ScrollBar in the area between the header and the footer, and the row pictures of the seven
// characters (a mask for a character the story has not opened yet).
#pragma once

#include "engine/scene/Scene.hpp"
#include "engine/scene/TableView.hpp"

#include <string>

class RoraziBaseScreen;

namespace rorazilist {

// A new scene holding `screen`, or null when the screen could not be made.
template <typename Screen>
engine::RefPtr<engine::Scene> sceneOf(const engine::RefPtr<Screen>& screen)
{
    if (!screen) return nullptr;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(screen.get());
    return scene;
}

// The voice clock's background, the dark wood header and `title`.
void setFrame(RoraziBaseScreen& screen, const std::string& title);

// The list area's bottom (the footer's top) and top (the header's bottom) on a frame screen.
float footerTop();
float headerBottom();

// A top-down table of `size` at `origin`, tagged `tag`, with a vertical ScrollBar that follows
// it unless `withScrollBar` is false; added to `screen` (the data source and delegate must
// outlive it).
engine::RefPtr<engine::TableView> addTable(engine::Node& screen, engine::TableViewDataSource* source,
                                           engine::TableViewDelegate* delegate, engine::Vec2 origin,
                                           engine::Size size, int tag, bool withScrollBar = true);
// The same for a table the caller made (a view of the engine's table).
void attach(engine::Node& screen, engine::TableView& table, engine::TableViewDelegate* delegate, engine::Vec2 origin,
            int tag, bool withScrollBar = true);
// Reloads the table and refits its ScrollBar.
void reload(engine::TableView& table);

// "crono/ui/voice_set_%02d.pg" for an available character, else the mask of 5 or 6.
std::string rowPicture(int characterIndex);

} // namespace rorazilist
