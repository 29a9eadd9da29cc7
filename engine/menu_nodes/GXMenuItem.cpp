/*
 * Keeps an item's selected and enabled flags and, on activation, calls the target's member handler
 * and then passes the item to the script engine. It also holds one script tap handler id, which it
 * removes from the script engine when the id is replaced and when the item is destroyed.
 */
#include "engine/menu_nodes/GXMenuItem.h"

#include "engine/script_support/GXScriptSupport.h"

namespace gx {

// Items start disabled, so activate does nothing until an init, such as GXMenuItemSprite's, sets
// m_bEnabled.
GXMenuItem::GXMenuItem()
    : m_bSelected(false), m_bEnabled(false), m_pListener(nullptr), m_pfnSelector(nullptr), m_nScriptTapHandler(0)
{
}

GXMenuItem::~GXMenuItem()
{
    unregisterScriptTapHandler();
}

void GXMenuItem::activate()
{
    if (!m_bEnabled) {
        return;
    }
    // A handler may remove this item, or rebuild the whole menu.
    retain();
    if (m_pListener && m_pfnSelector) {
        (m_pListener->*m_pfnSelector)(this);
    }
    // The script event goes out only for a node with a script type, and it can run after the
    // member handler; both may fire on one activation.
    if (m_eScriptType != 0) {
        if (GXScriptEngine* engine = GXScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->executeMenuItemEvent(this);
        }
    }
    release();
}

void GXMenuItem::selected()
{
    m_bSelected = true;
}

void GXMenuItem::unselected()
{
    m_bSelected = false;
}

void GXMenuItem::registerScriptTapHandler(int nHandler)
{
    // The old id is removed from the engine before it is overwritten. Registering 0 just clears
    // the id.
    unregisterScriptTapHandler();
    m_nScriptTapHandler = nHandler;
}

void GXMenuItem::unregisterScriptTapHandler()
{
    // Zero means no handler. Resetting to 0 afterwards makes a second call, such as the
    // destructor's, do nothing.
    if (m_nScriptTapHandler) {
        if (GXScriptEngine* engine = GXScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->removeScriptHandler(m_nScriptTapHandler);
        }
        m_nScriptTapHandler = 0;
    }
}

bool GXMenuItem::isEnabled()
{
    return m_bEnabled;
}

void GXMenuItem::setEnabled(bool value)
{
    m_bEnabled = value;
}

bool GXMenuItem::isSelected()
{
    return m_bSelected;
}

// Scale and rotation are not applied. Position (100, 50), size 40 x 20 and anchor (0.5, 0.5) give
// the box (80, 40, 40, 20).
GXRect GXMenuItem::rect()
{
    return GXRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

}  // namespace gx
