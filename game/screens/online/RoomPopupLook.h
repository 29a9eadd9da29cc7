#pragma once

#include "engine/GXTypes.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"

#include <string>

class MessageBox;

namespace gx {
class GXFiniteTimeAction;
class GXLabelTTF;
class GXLayer;
class GXSprite;
}  // namespace gx

// The room screens in the game's look: the message box's dimmed sheet and
// panel, brown texts, and word buttons on rounded plates.

// Modal, as the message box; their menus one step before them.
constexpr int kRoomTouchPriority = -129;
constexpr gx::_gxColor3B kRoomTitleColour{129, 51, 29};
constexpr gx::_gxColor3B kRoomTextColour{89, 51, 29};
constexpr gx::_gxColor3B kRoomCodeColour{214, 96, 32};
// Heights on the panel: the texts in its cream middle, the buttons on its lower rim.
constexpr float kRoomTitleY = 255;
constexpr float kRoomTextY = 205;
constexpr float kRoomCodeY = 135;
constexpr float kRoomButtonsY = 35;

// The dimmer and the panel, in the middle of the pop-up; returns the panel.
gx::GXSprite* AddRoomPanel(gx::GXLayer* popup);

// A text on the panel, centred at the point.
gx::GXLabelTTF* AddRoomLabel(gx::GXSprite* panel, const char* text, float size, gx::GXPoint at, gx::_gxColor3B colour);

// A button that says the text; pressed, it darkens.
gx::GXMenuItemSprite* MakeRoomButton(const char* text, gx::GXObject* target, gx::GXMenuHandler handler);

// Puts the pop-up over the running scene, in place of one with the same tag.
void PresentRoomPopup(gx::GXLayer* popup, int tag);

// A question in the game's message box over the running scene: accept runs
// on the second button, cancel on the first. An autoplayed run accepts.
MessageBox* PresentRoomAlert(const char* title, const std::string& text, gx::GXFiniteTimeAction* accept,
                             gx::GXFiniteTimeAction* cancel);
