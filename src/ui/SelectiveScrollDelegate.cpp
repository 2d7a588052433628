/*
 * Gives each callback a body that ignores its arguments, so the header's forward declarations of
 * the node and scroll types are enough here.
 */
#include "ui/SelectiveScrollDelegate.hpp"

// Nothing is remembered between calls: a node just highlighted through the next method still
// answers false here.
bool SelectiveScrollDelegate::isLayerSelected(engine::Node*, SelectiveScroll*) { return false; }
void SelectiveScrollDelegate::selectiveScrollHighlightLayer(bool, engine::Node*, SelectiveScroll*) {}
void SelectiveScrollDelegate::selectiveScrollDidSelectLayer(engine::Node*, SelectiveScroll*) {}
void SelectiveScrollDelegate::selectiveScrollDidLongSelectLayer(engine::Node*, SelectiveScroll*) {}
// Without an override no child counts as a page stop.
bool SelectiveScrollDelegate::isPagingPointNode(engine::Node*, SelectiveScroll*) { return false; }
void SelectiveScrollDelegate::pagingScrollWillEnd(engine::Node*, SelectiveScroll*) {}
void SelectiveScrollDelegate::pagingScrollDidEnd(engine::Node*, SelectiveScroll*) {}
void SelectiveScrollDelegate::scrollWillBegan(SelectiveScroll*) {}
void SelectiveScrollDelegate::scrollDidBegan(SelectiveScroll*) {}
void SelectiveScrollDelegate::scrollWillEnd(SelectiveScroll*) {}
void SelectiveScrollDelegate::scrollDidEnd(SelectiveScroll*) {}
