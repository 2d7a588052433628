// SelectiveScrollDelegate: what a SelectiveScroll reports while a finger is on it. Every call has
// a default that does nothing (the two questions answer false), so a delegate implements only what
// it needs. The scroll view passes itself last in every call.
#pragma once

namespace engine {
class Node;
}
class SelectiveScroll;

class SelectiveScrollDelegate {
public:
    virtual ~SelectiveScrollDelegate() = default;
    // Is this child shown highlighted now?
    virtual bool isLayerSelected(engine::Node* node, SelectiveScroll* sender);
    virtual void selectiveScrollHighlightLayer(bool highlight, engine::Node* node, SelectiveScroll* sender);
    // A tap ended on this child.
    virtual void selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll* sender);
    // A finger rested on this child for the long-tap time.
    virtual void selectiveScrollDidLongSelectLayer(engine::Node* node, SelectiveScroll* sender);
    // Is this child a page stop?
    virtual bool isPagingPointNode(engine::Node* node, SelectiveScroll* sender);
    virtual void pagingScrollWillEnd(engine::Node* node, SelectiveScroll* sender);
    virtual void pagingScrollDidEnd(engine::Node* node, SelectiveScroll* sender);
    // First move of a touch: before and after the content follows it.
    virtual void scrollWillBegan(SelectiveScroll* sender);
    virtual void scrollDidBegan(SelectiveScroll* sender);
    // The touch ended (or the long tap fired): before anything else, and when all is done.
    virtual void scrollWillEnd(SelectiveScroll* sender);
    virtual void scrollDidEnd(SelectiveScroll* sender);
};
