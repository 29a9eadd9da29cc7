/*
 * Walks a node tree in draw order, recording each visible node with its world box clipped by any
 * clipping layouts above it, then compares those boxes to report layout faults. faults clears and
 * refills m_drawn through collect, blanks boxes under overlays, and only then runs the checks in
 * turn: texts against the screen, their panel, pictures drawn later and each other; controls
 * against covers, texts, the screen and each other; and, through coveredParts, pictures read
 * whole. Because m_drawn is in draw order, "later" in every loop means drawn on top. addToSheet is
 * separate: it shrinks each frame and appends it to a contact sheet kept in a static across calls.
 */
#include "tests/game/layout/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/base_nodes/GXProtocols.h"
#include "engine/foundation/GXAffineTransform.h"
#include "engine/label_nodes/GXLabelProtocol.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItem.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/controls/GXScale9Sprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/widgets/ImageView.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::test {

namespace {

// Points a box may stick out by before anyone would see it.
constexpr float kSlack = 2.0f;

// Lets inner stick out past each edge of outer by up to kSlack points and still count as inside.
bool inside(const GXRect& inner, const GXRect& outer)
{
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// Width and height of the shared region; either is zero or negative when the boxes are apart.
float overlapArea(const GXRect& a, const GXRect& b)
{
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    // Slivers count as no overlap: with a at (0,0 10x10) and b at (8,0 10x10), w is 10 - 8 = 2,
    // which is not above kSlack, so the result is 0 and touching boxes never overlap.
    return w > kSlack && h > kSlack ? w * h : 0.0f;
}

// Rounds origin and size to whole points, e.g. "(12,300 96x40)".
std::string describe(const GXRect& box)
{
    char text[96];
    std::snprintf(text, sizeof(text), "(%.0f,%.0f %.0fx%.0f)", box.origin.x, box.origin.y, box.size.width,
                  box.size.height);
    return text;
}

// Any node speaking the label protocol yields its string, even an empty one; any other node yields
// nullptr.
const char* textOf(GXNode* node)
{
    auto* label = dynamic_cast<GXLabelProtocol*>(node);
    return label ? label->getString() : nullptr;
}

bool showsText(GXNode* node)
{
    const char* text = textOf(node);
    if (!text) {
        return false;
    }
    // Only spaces, newlines and tabs count as blank, so an empty or all-whitespace label shows
    // nothing.
    return std::string(text).find_first_not_of(" \n\t") != std::string::npos;
}

// The checks run in order, so a label that is also a sprite is named as text, and an armature is
// named before the sprite test.
std::string nameOf(GXNode* node)
{
    if (const char* text = textOf(node)) {
        std::string shown(text);
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        // Longer texts are cut to 40 characters plus "...", keeping each fault line short.
        if (shown.size() > 40) {
            shown = shown.substr(0, 40) + "...";
        }
        return "text \"" + shown + "\"";
    }
    if (dynamic_cast<extension::GXArmature*>(node)) {
        return "figure";
    }
    if (auto* sprite = dynamic_cast<GXSprite*>(node)) {
        char text[64];
        std::snprintf(text, sizeof(text), "picture %dx%d tag %d", static_cast<int>(sprite->getContentSize().width),
                      static_cast<int>(sprite->getContentSize().height), node->getTag());
        return text;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%s tag %d", dynamic_cast<GXMenuItem*>(node) ? "button" : "control",
                  node->getTag());
    return text;
}

// The opacity a person sees of a node of its own (1 for nodes without one).
bool opaque(GXNode* node)
{
    auto* rgba = dynamic_cast<GXRGBAProtocol*>(node);
    // A node without the RGBA protocol counts as opaque; one with it counts only when its
    // displayed opacity is above 8.
    return !rgba || rgba->getDisplayedOpacity() > 8;
}

// A picture a text can belong to: a sprite that is no text, a nine-slice
// panel, an image widget. A button is none: its caption may stand beside it.
bool isPanel(GXNode* node)
{
    // Texts and nodes with a zero width or height are never panels, so an empty holder node is
    // passed over when looking for a text's panel.
    if (textOf(node) || node->getContentSize().width < 1 || node->getContentSize().height < 1) {
        return false;
    }
    return dynamic_cast<GXSprite*>(node) || dynamic_cast<extension::GXScale9Sprite*>(node) ||
           dynamic_cast<ui::ImageView*>(node);
}

// Disjoint boxes give a zero-size rectangle rather than a negative one; overlapArea then returns 0
// for it.
GXRect intersection(const GXRect& a, const GXRect& b)
{
    const float left = std::max(a.getMinX(), b.getMinX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    return GXRect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

// A linear search; the role lists are short.
bool listed(const std::vector<GXNode*>& nodes, GXNode* node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

// What is drawn over whatever lies under it: a picture, or a figure (a
// fighter's armature, whose bones draw its pictures).
bool drawsOver(GXNode* node)
{
    return !textOf(node) && (dynamic_cast<GXSprite*>(node) || dynamic_cast<extension::GXArmature*>(node));
}

bool isAncestor(GXNode* ancestor, GXNode* node)
{
    // Starts at node's parent, so a node is never its own ancestor, and a null node has none.
    for (GXNode* at = node ? node->getParent() : nullptr; at; at = at->getParent()) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

GXRect LayoutCheck::worldBox(GXNode* node) const
{
    // A text given a box is drawn the box's size; what shows is its block
    // of lines, placed in the box by its alignments (left, centre, right;
    // top, centre, bottom).
    auto* label = dynamic_cast<GXLabelTTF*>(node);
    const GXSize box = label ? label->getDimensions() : GXSize();
    // Only a sized label whose content still fits its box (with half a point of rounding) gets the
    // measured box; otherwise the general cases below apply.
    if (label && box.width > 0 && box.height > 0 && label->getContentSize().height <= box.height + 0.5f) {
        // A height of 0 lets the label grow to the natural height of its lines wrapped at the
        // box's width.
        GXLabelTTF* lines = GXLabelTTF::create(label->getString(), label->getFontName(), label->getFontSize(),
                                               GXSize(box.width, 0), label->getHorizontalAlignment(), 0);
        // Unwrapped, this measures the width of the text as one line; the box's width caps it
        // below.
        GXLabelTTF* line = GXLabelTTF::create(label->getString(), label->getFontName(), label->getFontSize());
        if (lines && line) {
            const float height = std::min(box.height, lines->getContentSize().height);
            const float width = std::min(box.width, line->getContentSize().width);
            const int across = label->getHorizontalAlignment();
            const int down = label->getVerticalAlignment();
            // Horizontal alignment 1 centres and 2 right-aligns: in a 200-wide box a 120-wide line
            // centred starts at x = 40.
            const float x = across == 1 ? (box.width - width) / 2 : across == 2 ? box.width - width : 0;
            // Y runs upward, so vertical alignment 2 (bottom) puts the lines at 0 and the default
            // (top) at box.height - height: 30-high lines in a 100-high box sit at y = 70.
            const float y = down == 1 ? (box.height - height) / 2 : down == 2 ? 0 : box.height - height;
            return GXRectApplyAffineTransform(GXRect(x, y, width, height), node->getNodeToWorldTransform());
        }
    }
    // A figure's box is what its bones show.
    if (auto* armature = dynamic_cast<extension::GXArmature*>(node)) {
        GXNode* parent = armature->getParent();
        const GXRect box = armature->getBoundingBox();
        // The bounding box is already in the parent's space, so the parent's transform, not the
        // armature's own, takes it to world points; with no parent it is returned as is.
        return parent ? GXRectApplyAffineTransform(box, parent->getNodeToWorldTransform()) : box;
    }
    // A widget's origin is its anchor point: its box lies around it.
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        const GXSize size = widget->getSize();
        const GXPoint anchor = widget->getAnchorPoint();
        // A 100x40 widget anchored at (0.5, 0.5) gets the local box (-50,-20 100x40).
        return GXRectApplyAffineTransform(
            GXRect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height),
            node->getNodeToWorldTransform());
    }
    // Any other node: its content rectangle from its own origin.
    const GXSize size = node->getContentSize();
    return GXRectApplyAffineTransform(GXRect(0, 0, size.width, size.height), node->getNodeToWorldTransform());
}

bool LayoutCheck::isControl(GXNode* node) const
{
    // A menu item counts only while it and the menu holding it are both enabled; an item outside a
    // menu never counts.
    if (auto* item = dynamic_cast<GXMenuItem*>(node)) {
        auto* menu = dynamic_cast<GXMenu*>(node->getParent());
        return item->isEnabled() && menu && menu->isEnabled();
    }
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        return widget->isTouchEnabled() && widget->isEnabled();
    }
    // Other nodes are controls only through Roles::controls.
    return false;
}

void LayoutCheck::collect(GXNode* node, bool shown)
{
    // Visibility is inherited: an invisible node returns here, so neither it nor any descendant is
    // recorded.
    shown = shown && node->isVisible();
    if (!shown) {
        return;
    }
    // Sorting by z order puts the children in draw order, which the two loops below rely on.
    node->sortAllChildren();
    // A widget lists only its child widgets; what it draws (its picture,
    // its text) hangs among the node's own children.
    GXArray* children = node->GXNode::getChildren();
    // i carries over: the first loop stops at the first child with z 0 or more, and the second
    // resumes there.
    unsigned int i = 0;
    for (; children && i < children->count(); ++i) {
        auto* child = static_cast<GXNode*>(children->objectAtIndex(i));
        if (child->getZOrder() >= 0) {
            break;
        }
        // Children with negative z draw beneath the node, so they are recorded before it.
        collect(child, shown);
    }
    // What a clipping panel (a scroll view) cuts off is neither seen nor touched.
    GXRect box = worldBox(node);
    // Every clipping layout up the chain trims the box, so the stored box is what remains inside
    // all of their windows.
    for (GXNode* at = node->getParent(); at; at = at->getParent()) {
        auto* layout = dynamic_cast<ui::Layout*>(at);
        if (layout && layout->isClippingEnabled()) {
            const GXRect window = worldBox(at);
            box = intersection(box, window);
            // A node that lies wholly outside a window is dropped along with its remaining
            // children; children already recorded before it stay. A zero-width node is kept.
            if (overlapArea(worldBox(node), window) == 0 && node->getContentSize().width > 0) {
                return;
            }
        }
    }
    // Stores the clipped box; worldBox(node) above is the unclipped one.
    m_drawn.push_back({node, box});
    for (; children && i < children->count(); ++i) {
        collect(static_cast<GXNode*>(children->objectAtIndex(i)), shown);
    }
}

std::vector<std::string> LayoutCheck::faults(GXNode* root, const Roles& roles)
{
    std::vector<std::string> found;
    // Cleared so that a second call on the same check starts from an empty list.
    m_drawn.clear();
    collect(root, true);
    // A text or a control under an overlay is out of sight while the
    // overlay stands: neither judged nor run into.
    for (size_t n = 0; n < m_drawn.size(); ++n) {
        // An entry's box is emptied when a later-drawn overlay covers more than 30% of its area: a
        // 100x20 text (2000) needs over 600 square points covered. An empty box fails every size
        // and overlap test below.
        for (size_t later = n + 1; later < m_drawn.size(); ++later) {
            const GXRect& box = m_drawn[n].box;
            if (listed(roles.overlays, m_drawn[later].node) &&
                overlapArea(box, m_drawn[later].box) > 0.3f * box.size.width * box.size.height) {
                m_drawn[n].box = GXRect();
            }
        }
    }
    std::vector<Drawn> touchable;
    for (size_t n = 0; n < m_drawn.size(); ++n) {
        GXNode* node = m_drawn[n].node;
        const GXRect& box = m_drawn[n].box;
        // A control is kept even with an emptied box, so that the straddle and overlap checks can
        // still see it.
        if (isControl(node) || listed(roles.controls, node)) {
            touchable.push_back(m_drawn[n]);
            // A cover drawn later hides the screen under it: a control still
            // in sight there is one the player may try in vain.
            for (size_t later = n + 1; later < m_drawn.size() && opaque(node); ++later) {
                if (listed(roles.covers, m_drawn[later].node) && overlapArea(box, m_drawn[later].box) > 0) {
                    found.push_back(nameOf(node) + " " + describe(box) + " stays in sight under the cover " +
                                    nameOf(m_drawn[later].node) + " " + describe(m_drawn[later].box));
                }
            }
        }
        // Pictures listed as words skip the screen and panel checks but go through the
        // hidden-under check below, as a text would.
        const bool words = listed(roles.words, node) && opaque(node) && box.size.width >= 1 && box.size.height >= 1;
        // A text wholly off the screen is parked there, as a counter waiting
        // to drop in is.
        if (!words && (!showsText(node) || !opaque(node) || box.size.width < 1 || box.size.height < 1 ||
                       overlapArea(box, m_screen) == 0)) {
            continue;
        }
        if (!words && !inside(box, m_screen)) {
            found.push_back(nameOf(node) + " " + describe(box) + " leaves the screen");
        }
        // Only the nearest panel ancestor is checked; the break stops at the first one found,
        // whether the text fits it or not.
        for (GXNode* at = node->getParent(); at && !words; at = at->getParent()) {
            if (isPanel(at)) {
                const GXRect panel = worldBox(at);
                if (!inside(box, panel)) {
                    found.push_back(nameOf(node) + " " + describe(box) + " spills out of its " + nameOf(at) + " " +
                                    describe(panel));
                }
                break;
            }
        }
        const float area = box.size.width * box.size.height;
        for (size_t later = n + 1; later < m_drawn.size(); ++later) {
            GXNode* over = m_drawn[later].node;
            // A picture over the whole screen is a tint or a dimmer, seen through.
            const GXRect& overBox = m_drawn[later].box;
            // Skipped: non-pictures, faded pictures, the text's own ancestors and descendants,
            // listed overlays, and anything covering over 90% of the screen's area.
            if (!drawsOver(over) || !opaque(over) || isAncestor(node, over) || isAncestor(over, node) ||
                listed(roles.overlays, over) ||
                overlapArea(overBox, m_screen) > 0.9f * m_screen.size.width * m_screen.size.height) {
                continue;
            }
            // A figure over any part of a word hides a letter of it.
            const float share = dynamic_cast<extension::GXArmature*>(over) ? 0.0f : 0.3f;
            if (overlapArea(box, m_drawn[later].box) > share * area) {
                found.push_back(nameOf(node) + " " + describe(box) + " is hidden under " + nameOf(over) + " " +
                                describe(m_drawn[later].box));
            }
        }
    }
    // Two texts on one spot read as neither.
    std::vector<const Drawn*> texts;
    // Runs after the overlay pass, so texts blanked by an overlay have no overlap with the screen
    // and drop out here.
    for (const Drawn& drawn : m_drawn) {
        if (showsText(drawn.node) && opaque(drawn.node) && overlapArea(drawn.box, m_screen) > 0) {
            texts.push_back(&drawn);
        }
    }
    // Each pair is reported once, the earlier-drawn text first.
    for (size_t a = 0; a < texts.size(); ++a) {
        for (size_t b = a + 1; b < texts.size(); ++b) {
            if (overlapArea(texts[a]->box, texts[b]->box) > 0) {
                found.push_back(nameOf(texts[a]->node) + " " + describe(texts[a]->box) + " runs into " +
                                nameOf(texts[b]->node) + " " + describe(texts[b]->box));
            }
        }
    }
    // A text on a button lies wholly on it; one half on and half off reads
    // as belonging to neither.
    for (const Drawn& text : m_drawn) {
        if (!showsText(text.node) || !opaque(text.node) || overlapArea(text.box, m_screen) == 0) {
            continue;
        }
        for (const Drawn& control : touchable) {
            // A text hung under the control (its caption) is exempt; any other text must lie
            // wholly off the control or wholly on it, within the slack.
            if (isAncestor(control.node, text.node) || overlapArea(text.box, control.box) == 0 ||
                inside(text.box, control.box)) {
                continue;
            }
            found.push_back(nameOf(text.node) + " " + describe(text.box) + " straddles the edge of " +
                            nameOf(control.node) + " " + describe(control.box));
        }
    }
    // Called before off-screen controls are removed, so a parked control still counts against a
    // whole picture.
    coveredParts(roles, touchable, found);
    // A control wholly off the screen is parked there until it slides in.
    touchable.erase(std::remove_if(touchable.begin(), touchable.end(),
                                   [this](const Drawn& control) { return overlapArea(control.box, m_screen) == 0; }),
                    touchable.end());
    for (size_t a = 0; a < touchable.size(); ++a) {
        const bool tab = listed(roles.tabs, touchable[a].node);
        // Tabs may cross the screen's edge but are still checked against the other controls below.
        if (!tab && !inside(touchable[a].box, m_screen)) {
            found.push_back(nameOf(touchable[a].node) + " " + describe(touchable[a].box) + " leaves the screen");
        }
        for (size_t b = a + 1; b < touchable.size(); ++b) {
            // A control nested in another is part of it, not a rival for the same spot.
            if (isAncestor(touchable[a].node, touchable[b].node) || isAncestor(touchable[b].node, touchable[a].node)) {
                continue;
            }
            if (overlapArea(touchable[a].box, touchable[b].box) > 0) {
                found.push_back(nameOf(touchable[a].node) + " " + describe(touchable[a].box) + " overlaps " +
                                nameOf(touchable[b].node) + " " + describe(touchable[b].box));
            }
        }
    }
    return found;
}

void LayoutCheck::coveredParts(const Roles& roles, const std::vector<Drawn>& touchable,
                               std::vector<std::string>& found) const
{
    for (size_t n = 0; n < m_drawn.size(); ++n) {
        GXNode* node = m_drawn[n].node;
        const GXRect& box = m_drawn[n].box;
        if (!listed(roles.whole, node) || !opaque(node) || box.size.width < 1 || box.size.height < 1) {
            continue;
        }
        // Its own group: the pieces its parent holds beside it.
        GXNode* group = node->getParent();
        // The picture itself, its ancestors and descendants, and, when it has a parent, everything
        // under that parent (its siblings and their subtrees) are its own pieces.
        const auto ownPiece = [node, group](GXNode* other) {
            return other == node || isAncestor(node, other) || isAncestor(other, node) ||
                   (group && isAncestor(group, other));
        };
        // True for nodes hung under a control; the control itself is not its own ancestor, so this
        // is false for it.
        const auto partOfControl = [&touchable](GXNode* other) {
            return std::any_of(touchable.begin(), touchable.end(),
                               [other](const Drawn& control) { return isAncestor(control.node, other); });
        };
        for (size_t later = n + 1; later < m_drawn.size(); ++later) {
            GXNode* over = m_drawn[later].node;
            // Drawn later, opaque, not the picture's own, not part of a control, not an overlay,
            // and covering at most 90% of the screen's area: the same exemptions as the
            // hidden-text check.
            if (drawsOver(over) && opaque(over) && !ownPiece(over) && !partOfControl(over) &&
                !listed(roles.overlays, over) &&
                overlapArea(m_drawn[later].box, m_screen) <= 0.9f * m_screen.size.width * m_screen.size.height &&
                overlapArea(box, m_drawn[later].box) > 0) {
                found.push_back(nameOf(node) + " " + describe(box) + " is covered in part by " + nameOf(over) + " " +
                                describe(m_drawn[later].box));
            }
        }
        // Unlike the loop above, this checks every touchable control, whether it was drawn before
        // or after the picture.
        for (const Drawn& control : touchable) {
            if (!ownPiece(control.node) && opaque(control.node) && overlapArea(box, control.box) > 0) {
                found.push_back(nameOf(node) + " " + describe(box) + " shares part of its spot with " +
                                nameOf(control.node) + " " + describe(control.box));
            }
        }
    }
}

// The name is not used. The tiles vector lives for the whole program, so each call adds one tile
// and rewrites the sheet with every tile so far.
void LayoutCheck::addToSheet(const std::string&, const std::vector<uint8_t>& frame, int width, int height,
                             const std::string& path)
{
    // Quarter-size tiles, six to a row, with a dark gap between them.
    static std::vector<std::vector<uint8_t>> tiles;
    constexpr int kShrink = 4;
    constexpr int kColumns = 6;
    constexpr int kGap = 4;
    // Integer division drops leftover pixels: a 961-wide frame gives 240-wide tiles, and its last
    // column is ignored. Every stored tile is placed with the current frame's tile size, so the
    // layout holds only when all frames share one size.
    const int tileWidth = width / kShrink;
    const int tileHeight = height / kShrink;
    std::vector<uint8_t> tile(static_cast<size_t>(tileWidth) * tileHeight * 4);
    for (int y = 0; y < tileHeight; ++y) {
        for (int x = 0; x < tileWidth; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy) {
                    for (int dx = 0; dx < kShrink; ++dx) {
                        // Sums the 4x4 block of source pixels behind each tile pixel, channel by
                        // channel, in row-major RGBA order.
                        sum += frame[((static_cast<size_t>(y) * kShrink + dy) * width + x * kShrink + dx) * 4 + c];
                    }
                }
                // The colour channels are the block's average; alpha is set fully opaque.
                tile[(static_cast<size_t>(y) * tileWidth + x) * 4 + c] =
                    static_cast<uint8_t>(c == 3 ? 255 : sum / (kShrink * kShrink));
            }
        }
    }
    tiles.push_back(std::move(tile));
    const int count = static_cast<int>(tiles.size());
    // Seven tiles give 6 columns and (7 + 5) / 6 = 2 rows; for 960x640 frames (240x160 tiles) the
    // sheet is 6 * 244 + 4 = 1468 by 2 * 164 + 4 = 332.
    const int columns = std::min(count, kColumns);
    const int rows = (count + kColumns - 1) / kColumns;
    const int sheetWidth = columns * (tileWidth + kGap) + kGap;
    const int sheetHeight = rows * (tileHeight + kGap) + kGap;
    // Every channel starts at 40 for the dark gap; the loop below then sets each fourth byte,
    // alpha, to 255.
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetWidth) * sheetHeight * 4, 40);
    for (size_t at = 3; at < sheet.size(); at += 4) {
        sheet[at] = 255;
    }
    for (int t = 0; t < count; ++t) {
        // Tile index 6 (the seventh) lands in column 0 of row 1: left 4, top 4 + 164 = 168.
        const int left = kGap + (t % kColumns) * (tileWidth + kGap);
        const int top = kGap + (t / kColumns) * (tileHeight + kGap);
        for (int y = 0; y < tileHeight; ++y) {
            std::copy_n(tiles[t].begin() + static_cast<size_t>(y) * tileWidth * 4, tileWidth * 4,
                        sheet.begin() + ((static_cast<size_t>(top + y) * sheetWidth) + left) * 4);
        }
    }
    // The file at path is overwritten with the whole sheet on every call.
    gxWriteRGBAToPNG(path, sheet, sheetWidth, sheetHeight);
}

}  // namespace gx::test
