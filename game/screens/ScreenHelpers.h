#pragma once

#include <string>

#include <cstdint>

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXString.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"

namespace gx {
class GXLabelTTF;
class GXLayer;
class GXNode;
class GXScene;
class GXSprite;
}  // namespace gx

namespace gx::ui {
class TouchGroup;
class Widget;
}  // namespace gx::ui

// Makes the label's font smaller, a step at a time, until its text fits
// the box it was given (its dimensions): a long text or a language with
// longer words then stays inside its panel. Never below a readable size.
// A height above 0 is the most the text may take (one line, for a title).
void ShrinkToFit(gx::GXLabelTTF* label, float height = 0);

// The image as a sprite; a missing image is logged and stands as an empty
// sprite, so that a screen still opens.
gx::GXSprite* SpriteOrEmpty(const char* file);

// The full-screen dimming sheet of a pop-up at z 0 with that opacity: the
// pop-up takes its size, and the sheet stands in its middle.
gx::GXSprite* AddDimmer(gx::GXNode* popup, uint8_t opacity);

// Where a pop-up stands so that it covers the 960 by 640 design screen
// whatever offset its parent has: minus its world origin over the scale.
gx::GXPoint PopupCoverPosition(gx::GXNode* popup);

// A screen button: the image, and as its pressed look a second copy scaled
// by `scale`, moved by `shift` of its size so that it stays centred, and
// greyed. Null, logged, when the image is missing.
gx::GXMenuItemSprite* MakeScreenButton(const char* file, float scale, float shift, gx::GXObject* target,
                                       gx::GXMenuHandler selector);

// The last recording's thumbnail that the session keeps, into a video panel
// when no other panel holds it: centred, mirrored and turned over, and
// stretched over the panel.
void AddRecordingThumbnail(gx::GXNode* panel);

// Every screen change goes through a 0.2 s fade through white.
void ReplaceSceneWithFade(gx::GXScene* scene);

// The one-button notice of a screen still to come, added to the parent at
// the z order; a priority below the box's own -129 puts it over another
// modal pop-up.
void ShowComingSoon(gx::GXNode* parent, int z, int priority);
// A short notice in the game's message box over whatever is in front, for a
// button whose work cannot be seen: the texts are the "gameplay" table's
// entries `key` and `key` + "d" ("_VALUE_" in the text becomes `detail`).
void ShowNotice(const char* key, const std::string& detail = std::string());
// An outside page through the one opener; when nothing on this computer
// opens pages, a notice gives the player the address instead.
void OpenPage(const std::string& address);
// The store's packs are offered where the stones run short; this computer
// has no store, and says so.
void ShowStoreUnavailable();

// A numbered text of the "gameplay" table: the title "gameMsgN" or the
// body "gameMsgNd".
gx::GXString* GameMessage(int number, bool body);

// A bar's share (0 to 100) of a value out of its full mark. A value beyond
// either end shows a full or an empty bar: a bar widget ignores a share
// outside 0 to 100 and would keep the previous fighter's or panel's value.
int BarPercent(double value, double full);

// A scene holding the screen's layer, scaled from the 960 by 640 design to
// the window; an empty scene when the layer could not be made.
gx::GXScene* ScaledScene(gx::GXLayer* layer);

// A widget a screen looks up by name in its layout; one the layout lacks is
// logged, naming the layout, and the screen leaves that part out.
gx::ui::Widget* FindWidget(gx::ui::Widget* parent, const char* name, const char* layout);

// The words a layout draws as text, in the player's language (the
// "interface" table, under their English words).
void TranslateLabels(gx::ui::Widget* root);

// A screen's widget tree leaves with it: the root out of its touch group,
// the group taken apart and forgotten, and the shared layout, scene and
// timeline readers purged.
void DropTouchGroup(gx::ui::TouchGroup*& group, gx::ui::Widget* root);
