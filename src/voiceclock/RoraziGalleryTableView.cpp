/*
 * Builds the gallery table through the engine table's inherited initializer, adding no setup
 * itself.
 */
#include "voiceclock/RoraziGalleryTableView.hpp"

using namespace engine;

RefPtr<RoraziGalleryTableView> RoraziGalleryTableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    return adoptIfInit(new RoraziGalleryTableView(), &RoraziGalleryTableView::initWithDataSource, dataSource, viewSize);
}
