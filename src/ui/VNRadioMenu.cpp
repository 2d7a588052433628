/*
 * Runs a menu as a radio group by following one touch from press to lift. m_trackedItem is the
 * item lit under the finger and m_currentItem the one last made current. m_tracking marks an
 * accepted press, without which move, end and cancel do nothing.
 */
#include "ui/VNRadioMenu.hpp"

engine::RefPtr<VNRadioMenu> VNRadioMenu::createWithArray(const std::vector<engine::MenuItem*>& items)
{
    return engine::adoptIfInit(new VNRadioMenu(), &VNRadioMenu::initWithItems, items);
}

void VNRadioMenu::setSelectedRadioItem(engine::MenuItem* item)
{
    if (m_currentItem && m_currentItem.get() != item) m_currentItem->unselected();
    m_currentItem = item;
}

bool VNRadioMenu::touchBegan(engine::Touch* touch)
{
    if (m_tracking || !canClaimTouches()) return false;
    engine::MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_trackedItem = item;
    if (m_currentItem && m_currentItem.get() != item) m_currentItem->unselected();
    item->selected();
    m_tracking = true;
    return true;
}

void VNRadioMenu::touchMoved(engine::Touch* touch)
{
    if (!m_tracking) return;
    engine::MenuItem* item = itemForTouch(touch);
    if (!item || item == m_trackedItem.get()) return;
    m_trackedItem->unselected();
    item->selected();
    m_trackedItem = item;
}

void VNRadioMenu::touchEnded(engine::Touch* touch)
{
    if (!m_tracking) return;
    m_tracking = false;
    engine::MenuItem* item = canClaimTouches() ? itemForTouch(touch) : nullptr;
    // A null item, from a lift outside the items, passes this test, so the item lit last is still
    // chosen.
    if (item && item != m_trackedItem.get()) {
        restoreCurrent();
        return;
    }
    engine::RefPtr<engine::MenuItem> chosen = std::move(m_trackedItem);
    // Set before activate(), so an action that asks for the current item gets the new one.
    m_currentItem = chosen;
    engine::RefPtr<VNRadioMenu> keepAlive(this);   // the action may take the menu away
    chosen->activate();
}

void VNRadioMenu::touchCancelled(engine::Touch* touch)
{
    (void)touch;
    if (!m_tracking) return;
    m_tracking = false;
    restoreCurrent();
}

void VNRadioMenu::restoreCurrent()
{
    // When the tracked item is the current one it keeps its light instead of being switched off
    // and on.
    if (m_trackedItem && m_trackedItem != m_currentItem) m_trackedItem->unselected();
    m_trackedItem.reset();
    if (m_currentItem) m_currentItem->selected();
}

void VNRadioMenu::onExit()
{
    // Leaving in mid-touch must end the touch, because a leftover m_tracking would make touchBegan
    // refuse every later press.
    if (m_tracking) {
        m_tracking = false;
        restoreCurrent();
    }
    Menu::onExit();
}
