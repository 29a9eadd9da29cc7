/*
 * Implements a container widget that places its child widgets, draws optional backgrounds behind
 * them and can clip them. Adding or removing children and changing the layout type call
 * markLayoutDirty. sortAllChildren then runs doLayout, which places children by layout type
 * through the placement functions and clears the dirty flag. Backgrounds are renderer nodes behind
 * the children: at most one colour layer, solid or gradient, plus an optional sprite or nine-slice
 * image, all resized and recentred in onSizeChanged. Clipping uses either one stencil bit per
 * nesting level, shaped by a draw node of the layout's rectangle, or the GL scissor box from
 * getClippingRect, which intersects the rectangles of clipping ancestors. Setters store their
 * values in fields first, so copies and renderer rebuilds can replay them.
 */
#include "extensions/studio/widgets/Layout.h"

#include <algorithm>

#include "engine/GXDirector.h"
#include "engine/draw_nodes/GXDrawNode.h"
#include "engine/draw_nodes/GXDrawingPrimitives.h"
#include "engine/foundation/gxCreate.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerGradient.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/controls/GXScale9Sprite.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/LayoutPlacement.h"

namespace gx::ui {

namespace {

using extension::GXScale9Sprite;

// Backgrounds stay behind every child widget: the colour layers behind the image.
constexpr int kBackGroundColorZOrder = -2;
constexpr int kBackGroundImageZOrder = -1;
// How far the draw node's soft band reaches beyond a polygon's edges.
constexpr float kStencilSoftEdge = 0.5f;

// The stencil layer the innermost clipping layout being drawn writes (-1
// while none is), the stencil bits of the surface (-1 until the first
// layout turns stencil clipping on) and whether running out of bits was
// logged yet. Touched only while drawing, on the main thread.
int s_nStencilLayer = -1;
GLint s_nStencilBits = -1;
bool s_bStencilBitsWarned = false;

GXObject* createLayout()
{
    return Layout::create();
}

// A namespace-scope object, so the factory knows the name Layout from static initialisation on.
const extension::ObjectFactory::TInfo s_layoutRegistration("Layout", createLayout);

// GL stencil and depth-write state, saved around a stencil-clipped draw.
struct StencilState {
    // The stencil func and op values come back from glGetIntegerv as GLint and are cast back to
    // enums in restore.
    GLboolean enabled;
    GLint writeMask, func, ref, valueMask, fail, passDepthFail, passDepthPass;
    GLboolean depthWriteMask;

    // Queried before the draw changes anything, so restore puts back what the enclosing draw had
    // set.
    static StencilState save()
    {
        StencilState s{};
        s.enabled = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &s.writeMask);
        glGetIntegerv(GL_STENCIL_FUNC, &s.func);
        glGetIntegerv(GL_STENCIL_REF, &s.ref);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &s.valueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &s.fail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &s.passDepthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &s.passDepthPass);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWriteMask);
        return s;
    }

    // Everything but the depth write mask, which the draw gives back earlier.
    void restore() const
    {
        glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
        glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(passDepthFail), static_cast<GLenum>(passDepthPass));
        glStencilMask(static_cast<GLuint>(writeMask));
        // The test is only ever switched off here: the clipped draw enabled it and it is still on,
        // so a saved true needs nothing.
        if (!enabled) {
            glDisable(GL_STENCIL_TEST);
        }
    }
};

}  // namespace

// Defaults: white colours, a gradient running along (0, -1), absolute placement, and stencil as
// the clipping type with clipping off. Both dirty flags start set so the first doLayout and
// getClippingRect compute.
Layout::Layout()
    : m_bClippingEnabled(false),
      m_bBackGroundScale9Enabled(false),
      m_pBackGroundImage(nullptr),
      m_obBackGroundImageCapInsets(GXRectZero),
      m_eColorType(kLayoutColorNone),
      m_eBGImageTexType(kTextureResLocal),
      m_pColorRender(nullptr),
      m_pGradientRender(nullptr),
      m_tBackGroundColor{255, 255, 255},
      m_tGradientStartColor{255, 255, 255},
      m_tGradientEndColor{255, 255, 255},
      m_obAlongVector(0.0f, -1.0f),
      m_cBackGroundColorOpacity(255),
      m_eLayoutType(kLayoutAbsolute),
      m_eClippingType(kLayoutClippingStencil),
      m_pClippingStencil(nullptr),
      m_bHandleScissor(false),
      m_obClippingRect(GXRectZero),
      m_pClippingParent(nullptr),
      m_bDoLayoutDirty(true),
      m_bClippingRectDirty(true),
      m_tBackGroundImageColor{255, 255, 255},
      m_cBackGroundImageOpacity(255)
{
    // Marks the widget as a container in the type field it inherits from Widget.
    m_nWidgetType = kWidgetTypeContainer;
}

Layout::~Layout()
{
    // The stencil node is retained in setClippingEnabled and never added as a child, so the layout
    // releases it itself.
    GX_SAFE_RELEASE(m_pClippingStencil);
}

Layout* Layout::create()
{
    return gxCreate<Layout>([](Layout* layout) { return layout->init(); });
}

bool Layout::init()
{
    if (!Widget::init()) {
        return false;
    }
    setIgnoreSize(false);
    setSize(GXSizeZero);
    setAnchorPoint(GXPoint(0.0f, 0.0f));
    return true;
}

void Layout::addChild(GXNode* child)
{
    // Each addChild overload ends in the three-argument one, so every added child gets a parameter
    // and marks the layout dirty.
    addChild(child, child->getZOrder(), child->getTag());
}

void Layout::addChild(GXNode* child, int zOrder)
{
    addChild(child, zOrder, child->getTag());
}

void Layout::addChild(GXNode* child, int zOrder, int tag)
{
    // The static_cast assumes each child is a Widget. The child gets a layout parameter matching
    // the current type before it is added, so placement finds one.
    ensureChildLayoutParameter(static_cast<Widget*>(child));
    Widget::addChild(child, zOrder, tag);
    markLayoutDirty();
}

void Layout::removeChild(GXNode* child)
{
    removeChild(child, true);
}

void Layout::removeChild(GXNode* child, bool cleanup)
{
    Widget::removeChild(child, cleanup);
    markLayoutDirty();
}

void Layout::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Layout::removeAllChildrenWithCleanup(bool cleanup)
{
    Widget::removeAllChildrenWithCleanup(cleanup);
    markLayoutDirty();
}

void Layout::sortAllChildren()
{
    // Placement runs after sorting, so it sees children in their final order; doLayout returns at
    // once unless something marked it dirty.
    Widget::sortAllChildren();
    doLayout();
}

void Layout::onStartRunning()
{
    Widget::onStartRunning();
    // The stencil node is not a child, so its running state is forwarded by hand.
    if (m_pClippingStencil) {
        m_pClippingStencil->onStartRunning();
    }
    // The clipping rectangle depends on ancestors and the world transform, so it and the placement
    // are recomputed after entering a running tree.
    m_bDoLayoutDirty = true;
    m_bClippingRectDirty = true;
}

void Layout::onStopRunning()
{
    Widget::onStopRunning();
    if (m_pClippingStencil) {
        m_pClippingStencil->onStopRunning();
    }
}

void Layout::drawSubtree()
{
    // Nothing is drawn for a disabled layout or anything below it.
    if (!m_bEnabled) {
        return;
    }
    // An invisible or unclipped layout takes the base class's plain draw.
    if (!m_bClippingEnabled || !m_bVisible) {
        Widget::drawSubtree();
        return;
    }
    if (m_eClippingType == kLayoutClippingStencil) {
        stencilClippingDrawSubtree();
    } else {
        scissorClippingDrawSubtree();
    }
}

bool Layout::hitTest(const GXPoint& pt)
{
    const GXPoint local = convertToNodeSpace(pt);
    // Inclusive on all four edges in node space. Example: size 100x50, local (100, 0) hits and
    // (100.1, 0) misses.
    return local.x >= 0.0f && local.x <= m_obSize.width && local.y >= 0.0f && local.y <= m_obSize.height;
}

std::string Layout::getDescription() const
{
    return "Layout";
}

void Layout::onSizeChanged()
{
    Widget::onSizeChanged();
    // The content size follows the size so node-space conversions and hit tests agree with it.
    setContentSize(m_obSize);
    // The stencil polygon is redrawn for the new size; without a stencil node this returns at
    // once.
    updateStencilShape();
    m_bDoLayoutDirty = true;
    m_bClippingRectDirty = true;
    if (m_pBackGroundImage) {
        m_pBackGroundImage->setPosition(GXPoint(m_obSize.width / 2.0f, m_obSize.height / 2.0f));
        if (m_bBackGroundScale9Enabled) {
            static_cast<GXScale9Sprite*>(m_pBackGroundImage)->setPreferredSize(m_obSize);
        }
    }
    if (m_pColorRender) {
        m_pColorRender->setContentSize(m_obSize);
    }
    if (m_pGradientRender) {
        m_pGradientRender->setContentSize(m_obSize);
    }
}

Widget* Layout::createEmptyCopy()
{
    return Layout::create();
}

void Layout::copyOwnProperties(Widget* model)
{
    auto* layout = dynamic_cast<Layout*>(model);
    if (!layout) {
        return;
    }
    // Nine-slice mode is set before the image so the image loads into the right kind of renderer.
    // Clipping is enabled before the type, and setClippingType then turns it off and on again
    // around the type change.
    setBackGroundImageScale9Enabled(layout->m_bBackGroundScale9Enabled);
    setBackGroundImage(layout->m_strBackGroundImageFileName.c_str(), layout->m_eBGImageTexType);
    setBackGroundImageCapInsets(layout->m_obBackGroundImageCapInsets);
    setBackGroundColorType(layout->m_eColorType);
    setBackGroundColor(layout->m_tBackGroundColor);
    setBackGroundGradientColors(layout->m_tGradientStartColor, layout->m_tGradientEndColor);
    setBackGroundColorOpacity(layout->m_cBackGroundColorOpacity);
    setBackGroundColorVector(layout->m_obAlongVector);
    setLayoutType(layout->m_eLayoutType);
    setClippingEnabled(layout->m_bClippingEnabled);
    setClippingType(layout->m_eClippingType);
}

void Layout::setClippingEnabled(bool enabled)
{
    if (enabled == m_bClippingEnabled) {
        return;
    }
    m_bClippingEnabled = enabled;
    // A scissor layout needs no node, so only the flag changes. setClippingType makes or drops the
    // stencil node when the type changes later.
    if (m_eClippingType != kLayoutClippingStencil) {
        return;
    }
    if (enabled) {
        // The stencil bit count is read each time stencil clipping turns on, and is shared by all
        // layouts.
        glGetIntegerv(GL_STENCIL_BITS, &s_nStencilBits);
        m_pClippingStencil = GXDrawNode::create();
        // A node made while the layout is already running is started by hand, since it is never
        // added as a child.
        if (m_bRunning) {
            m_pClippingStencil->onStartRunning();
        }
        // Retained because nothing else holds it; the destructor and the disable branch release
        // it.
        m_pClippingStencil->retain();
        updateStencilShape();
    } else if (m_pClippingStencil) {
        if (m_bRunning) {
            m_pClippingStencil->onStopRunning();
        }
        m_pClippingStencil->release();
        m_pClippingStencil = nullptr;
    }
}

bool Layout::isClippingEnabled()
{
    return m_bClippingEnabled;
}

void Layout::setLayoutType(int type)
{
    m_eLayoutType = type;
    // Children already present get a parameter of the new kind if they lack one. Parameters they
    // already have are kept.
    for (GXObject* child : *m_pWidgetChildren) {
        ensureChildLayoutParameter(static_cast<Widget*>(child));
    }
    markLayoutDirty();
}

int Layout::getLayoutType()
{
    return m_eLayoutType;
}

void Layout::doLayout()
{
    // Only the first call after a change places children; later calls return until something marks
    // the layout dirty again.
    if (!m_bDoLayoutDirty) {
        return;
    }
    switch (m_eLayoutType) {
    case kLayoutLinearVertical:
        placeLinearVertical(this);
        break;
    case kLayoutLinearHorizontal:
        placeLinearHorizontal(this);
        break;
    case kLayoutRelative:
        placeRelative(this);
        break;
    // Absolute placement and unknown types leave children where they are.
    default:
        break;
    }
    m_bDoLayoutDirty = false;
}

void Layout::setClippingType(int type)
{
    if (type == m_eClippingType) {
        return;
    }
    // Clipping is turned off and back on so the old type's resources go and the new type's are
    // made. Example: from stencil to scissor, the draw node is stopped and released and nothing
    // replaces it.
    const bool clipping = m_bClippingEnabled;
    setClippingEnabled(false);
    m_eClippingType = type;
    setClippingEnabled(clipping);
}

void Layout::ensureChildLayoutParameter(Widget* child)
{
    if (m_eLayoutType == kLayoutRelative) {
        // Added only when missing, so a parameter the caller set is kept.
        if (!child->getLayoutParameter(kLayoutParameterRelative)) {
            child->setLayoutParameter(RelativeLayoutParameter::create());
        }
    } else if (m_eLayoutType == kLayoutLinearVertical || m_eLayoutType == kLayoutLinearHorizontal) {
        if (!child->getLayoutParameter(kLayoutParameterLinear)) {
            child->setLayoutParameter(LinearLayoutParameter::create());
        }
    }
}

void Layout::setBackGroundColorType(int type)
{
    // Same type: the existing layer and its settings are kept as they are.
    if (type == m_eColorType) {
        return;
    }
    // Only the old type's layer can exist.
    if (m_pColorRender) {
        GXNodeRGBA::removeChild(m_pColorRender, true);
        m_pColorRender = nullptr;
    }
    if (m_pGradientRender) {
        GXNodeRGBA::removeChild(m_pGradientRender, true);
        m_pGradientRender = nullptr;
    }
    m_eColorType = type;
    // The new layer takes the stored size, opacity and colours. Colours or opacity set before the
    // type was chosen therefore take effect now.
    if (type == kLayoutColorSolid) {
        m_pColorRender = GXLayerColor::create();
        m_pColorRender->setContentSize(m_obSize);
        m_pColorRender->setOpacity(m_cBackGroundColorOpacity);
        m_pColorRender->setColor(m_tBackGroundColor);
        addRendererNode(m_pColorRender, kBackGroundColorZOrder);
    } else if (type == kLayoutColorGradient) {
        m_pGradientRender = GXLayerGradient::create();
        m_pGradientRender->setContentSize(m_obSize);
        m_pGradientRender->setOpacity(m_cBackGroundColorOpacity);
        m_pGradientRender->setStartColor(m_tGradientStartColor);
        m_pGradientRender->setEndColor(m_tGradientEndColor);
        m_pGradientRender->setVector(m_obAlongVector);
        addRendererNode(m_pGradientRender, kBackGroundColorZOrder);
    }
}

void Layout::setBackGroundColor(const _gxColor3B& color)
{
    m_tBackGroundColor = color;
    // Stored even when no solid layer exists; setBackGroundColorType copies it in when one is
    // made.
    if (m_pColorRender) {
        m_pColorRender->setColor(color);
    }
}

void Layout::setBackGroundGradientColors(const _gxColor3B& start, const _gxColor3B& end)
{
    m_tGradientStartColor = start;
    m_tGradientEndColor = end;
    if (m_pGradientRender) {
        m_pGradientRender->setStartColor(start);
        m_pGradientRender->setEndColor(end);
    }
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity)
{
    m_cBackGroundColorOpacity = opacity;
    // Only the current type's layer gets the opacity; the other type reads the stored value when
    // it is made.
    if (m_eColorType == kLayoutColorSolid && m_pColorRender) {
        m_pColorRender->setOpacity(opacity);
    } else if (m_eColorType == kLayoutColorGradient && m_pGradientRender) {
        m_pGradientRender->setOpacity(opacity);
    }
}

void Layout::setBackGroundColorVector(const GXPoint& vector)
{
    m_obAlongVector = vector;
    if (m_pGradientRender) {
        m_pGradientRender->setVector(vector);
    }
}

void Layout::setBackGroundImage(const char* fileName, int resourceType)
{
    if (!fileName || fileName[0] == '\0') {
        return;
    }
    // The image renderer is made on the first non-empty name, in the current nine-slice mode.
    if (!m_pBackGroundImage) {
        createBackGroundImageRenderer();
    }
    m_strBackGroundImageFileName = fileName;
    m_eBGImageTexType = resourceType;
    loadBackGroundImage();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled)
{
    if (enabled == m_bBackGroundScale9Enabled) {
        return;
    }
    // The image renderer is dropped and rebuilt as the other kind even if no image was ever set.
    // loadBackGroundImage then returns early on the empty name, leaving an empty renderer behind
    // the children.
    if (m_pBackGroundImage) {
        GXNodeRGBA::removeChild(m_pBackGroundImage, true);
        m_pBackGroundImage = nullptr;
    }
    m_bBackGroundScale9Enabled = enabled;
    createBackGroundImageRenderer();
    loadBackGroundImage();
    setBackGroundImageCapInsets(m_obBackGroundImageCapInsets);
}

void Layout::setBackGroundImageCapInsets(const GXRect& capInsets)
{
    m_obBackGroundImageCapInsets = capInsets;
    // Applied only in nine-slice mode; in plain mode the insets are stored for when it is switched
    // on.
    if (m_bBackGroundScale9Enabled && m_pBackGroundImage) {
        static_cast<GXScale9Sprite*>(m_pBackGroundImage)->setCapInsets(capInsets);
    }
}

void Layout::setBackGroundImageColor(const _gxColor3B& color)
{
    m_tBackGroundImageColor = color;
    applyBackGroundImageColorAndOpacity();
}

void Layout::setBackGroundImageOpacity(std::uint8_t opacity)
{
    m_cBackGroundImageOpacity = opacity;
    applyBackGroundImageColorAndOpacity();
}

const GXRect& Layout::getClippingRect()
{
    // Cached until onSizeChanged or onStartRunning set the dirty flag again.
    if (!m_bClippingRectDirty) {
        return m_obClippingRect;
    }
    m_bHandleScissor = true;
    m_pClippingParent = nullptr;
    // Walks Layout ancestors only and stops at the first parent that is not a Layout. The nearest
    // clipping ancestor becomes the rectangle to intersect with. The walk stops at the first
    // scissor-clipping ancestor, which then owns enabling and disabling the test.
    for (auto* parent = dynamic_cast<Layout*>(getParent()); parent;
         parent = dynamic_cast<Layout*>(parent->getParent())) {
        if (!parent->isClippingEnabled()) {
            continue;
        }
        if (!m_pClippingParent) {
            m_pClippingParent = parent;
        }
        if (parent->getClippingType() == kLayoutClippingScissor) {
            // The outer scissor layout switches the test on and off.
            m_bHandleScissor = false;
            break;
        }
    }
    // The layout's own rectangle, from its lower-left corner, as hit tests and
    // the stencil see it.
    const GXPoint origin = convertToWorldSpace(GXPoint(0.0f, 0.0f));
    const GXAffineTransform t = getNodeToWorldTransform();
    // Width and height use only the transform's a and d. Example: size 100x50 at world scale 2
    // gives a 200x100 rectangle from the world position of the lower-left corner.
    GXRect rect(origin.x, origin.y, m_obSize.width * t.a, m_obSize.height * t.d);
    if (m_pClippingParent) {
        // The ancestor's rectangle comes from its own cache, or is computed in the same way.
        const GXRect& outer = m_pClippingParent->getClippingRect();
        const float left = std::max(rect.getMinX(), outer.getMinX());
        const float bottom = std::max(rect.getMinY(), outer.getMinY());
        const float right = std::min(rect.getMaxX(), outer.getMaxX());
        const float top = std::min(rect.getMaxY(), outer.getMaxY());
        // Example: own (10, 10, 100, 100) inside outer (0, 0, 50, 200) gives left 10, bottom 10,
        // right 50 and top 110, so (10, 10, 40, 100). Rectangles that do not overlap clamp to zero
        // size.
        rect = GXRect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
    }
    m_obClippingRect = rect;
    m_bClippingRectDirty = false;
    return m_obClippingRect;
}

void Layout::updateStencilShape()
{
    if (!m_pClippingStencil) {
        return;
    }
    // Cleared first, so the node holds exactly one polygon.
    m_pClippingStencil->clear();
    // The draw node softens a polygon's edges with a band half a unit either
    // side of them, and every fragment of the band writes the stencil: drawn
    // half a unit inside, the shape covers the layout's rectangle exactly.
    const float left = kStencilSoftEdge;
    const float bottom = kStencilSoftEdge;
    const float right = m_obSize.width - kStencilSoftEdge;
    const float top = m_obSize.height - kStencilSoftEdge;
    const GXPoint corners[4] = {GXPoint(left, bottom), GXPoint(right, bottom), GXPoint(right, top), GXPoint(left, top)};
    const _gxColor4F green = {0.0f, 1.0f, 0.0f, 1.0f};
    // The colour never reaches the surface, because the stencil pass runs with GL_NEVER; only the
    // stencil write counts. The border width is zero.
    m_pClippingStencil->drawPolygon(corners, 4, green, 0.0f, green);
}

void Layout::stencilClippingDrawSubtree()
{
    // No stencil node, a hidden stencil node or a surface with no stencil bits: the subtree is
    // drawn without clipping.
    if (!m_pClippingStencil || !m_pClippingStencil->isVisible() || s_nStencilBits < 1) {
        Widget::drawSubtree();
        return;
    }
    // Example: with 8 bits, eight nested levels use bits 0 to 7. A ninth draws unclipped, and the
    // log is written only once for the whole program.
    if (s_nStencilLayer + 1 == s_nStencilBits) {
        if (!s_bStencilBitsWarned) {
            gxLog(
                "Nesting more than %d stencils is not supported. Everything will be drawn without stencil for "
                "this node and its childs.",
                s_nStencilBits);
            s_bStencilBitsWarned = true;
        }
        Widget::drawSubtree();
        return;
    }
    // One stencil bit per nesting level; drawing passes only where this and
    // every enclosing layout's bit are set.
    ++s_nStencilLayer;
    // Example: level 2 gives mask 4, lower 3 and both 7, so the test passes only where bits 0, 1
    // and 2 are all set.
    const GLuint mask = 1u << s_nStencilLayer;
    const GLuint lower = mask - 1;
    const GLuint both = mask | lower;
    const StencilState saved = StencilState::save();

    glEnable(GL_STENCIL_TEST);
    glStencilMask(mask);
    // Depth writes are off during both stencil passes so the shapes leave the depth buffer
    // untouched.
    glDepthMask(GL_FALSE);

    // Clear this level's bit over the whole surface.
    glStencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
    glStencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLPushMatrix();
    // Identity matrices make the rectangle from (-1, -1) to (1, 1) cover all of clip space, so the
    // whole viewport.
    mtGLLoadIdentity();
    mtGLMatrixMode(GL_PROJECTION);
    mtGLPushMatrix();
    mtGLLoadIdentity();
    gxDrawSolidRect(GXPoint(-1.0f, -1.0f), GXPoint(1.0f, 1.0f), _gxColor4F{1.0f, 1.0f, 1.0f, 1.0f});
    mtGLMatrixMode(GL_PROJECTION);
    mtGLPopMatrix();
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLPopMatrix();

    // Set it over the layout's rectangle.
    glStencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
    // The REPLACE fail op writes the reference, which sets this level's bit where the polygon
    // covers.
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    mtGLPushMatrix();
    // Applies the layout's node transform so the polygon, drawn in node space, lands on the
    // layout.
    transform();
    m_pClippingStencil->drawSubtree();
    mtGLPopMatrix();

    // Given back before the children draw, because restore leaves the depth mask alone.
    glDepthMask(saved.depthWriteMask);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(both), both);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    Widget::drawSubtree();

    // The bit stays set in the buffer after this, but the next draw at this level clears it first.
    saved.restore();
    --s_nStencilLayer;
}

void Layout::scissorClippingDrawSubtree()
{
    // With no GL view there is no scissor to set, so the subtree is drawn unclipped.
    GXEGLViewProtocol* view = GXDirector::sharedDirector()->getOpenGLView();
    if (!view) {
        Widget::drawSubtree();
        return;
    }
    const GXRect clip = getClippingRect();
    // A layout inside another scissor layout narrows the enclosing box and
    // gives it back, so the enclosing layout's later children keep it.
    GLint outerBox[4] = {};
    // The owning layout switches the test on and off. A nested one reads the enclosing box in
    // pixels and puts it back after its children.
    if (m_bHandleScissor) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glGetIntegerv(GL_SCISSOR_BOX, outerBox);
    }
    view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
    Widget::drawSubtree();
    if (m_bHandleScissor) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glScissor(outerBox[0], outerBox[1], outerBox[2], outerBox[3]);
    }
}

void Layout::createBackGroundImageRenderer()
{
    // A nine-slice renderer gets the layout size as its preferred size at once; either kind is
    // placed at the layout's centre.
    if (m_bBackGroundScale9Enabled) {
        GXScale9Sprite* renderer = GXScale9Sprite::create();
        renderer->setPreferredSize(m_obSize);
        m_pBackGroundImage = renderer;
    } else {
        m_pBackGroundImage = GXSprite::create();
    }
    addRendererNode(m_pBackGroundImage, kBackGroundImageZOrder);
    m_pBackGroundImage->setPosition(GXPoint(m_obSize.width / 2.0f, m_obSize.height / 2.0f));
}

void Layout::loadBackGroundImage()
{
    const char* name = m_strBackGroundImageFileName.c_str();
    // Empty after a nine-slice toggle that happened before any image was set.
    if (name[0] == '\0') {
        return;
    }
    // The sprites stop the program on a frame the cache lacks; a layout file
    // naming a missing frame keeps the image it has instead.
    if (m_eBGImageTexType == kTextureResPlist &&
        !GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) {
        gxLog("gx: Layout: no sprite frame named %s for the background image", name);
        return;
    }
    if (m_bBackGroundScale9Enabled) {
        auto* renderer = static_cast<GXScale9Sprite*>(m_pBackGroundImage);
        // A type that is neither local nor plist loads nothing, but the size, position and colour
        // are still applied.
        if (m_eBGImageTexType == kTextureResLocal) {
            renderer->initWithFile(name);
        } else if (m_eBGImageTexType == kTextureResPlist) {
            renderer->initWithSpriteFrameName(name);
        }
        renderer->setPreferredSize(m_obSize);
    } else {
        auto* renderer = static_cast<GXSprite*>(m_pBackGroundImage);
        if (m_eBGImageTexType == kTextureResLocal) {
            renderer->initWithFile(name);
        } else if (m_eBGImageTexType == kTextureResPlist) {
            renderer->initWithSpriteFrameName(name);
        }
    }
    // Recorded from whatever the renderer now holds.
    m_obBackGroundImageTextureSize = m_pBackGroundImage->getContentSize();
    m_pBackGroundImage->setPosition(GXPoint(m_obSize.width / 2.0f, m_obSize.height / 2.0f));
    applyBackGroundImageColorAndOpacity();
}

void Layout::applyBackGroundImageColorAndOpacity()
{
    // A null renderer fails the cast, so this does nothing before an image renderer exists.
    if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(m_pBackGroundImage)) {
        rgba->setColor(m_tBackGroundImageColor);
        rgba->setOpacity(m_cBackGroundImageOpacity);
    }
}

}  // namespace gx::ui
