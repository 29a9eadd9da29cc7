#include "tour/TourCaption.h"

#include "engine/base_nodes/GXNode.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "tour/TourScenes.h"

namespace tour {

using namespace gx;

namespace {

constexpr float kMargin = 24.0f;
constexpr float kTop = 640.0f - 14.0f;

// A line of the caption, its corner at the point given: a soft dark shadow
// keeps it readable on light backgrounds as well as dark ones.
GXLabelTTF* captionLine(const char* text, float size, const gxColor3B& colour, const GXPoint& anchor,
                        const GXPoint& position)
{
    GXLabelTTF* label = GXLabelTTF::create(text, "brimvale.ttf", size);
    label->enableShadow(GXSize(2, -2), 0.8f, 2.0f);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

}  // namespace

GXNode* tourCaption(const TourSceneEntry& entry)
{
    GXNode* caption = GXNode::create();
    caption->setTag(kTourCaptionTag);
    GXLabelTTF* title = captionLine(entry.name, 40, {255, 255, 255}, GXPoint(0, 1), GXPoint(kMargin, kTop));
    caption->addChild(title, 0, kTourCaptionTitleTag);
    const float below = kTop - title->getContentSize().height;
    caption->addChild(captionLine(entry.explanation, 20, {255, 236, 150}, GXPoint(0, 1), GXPoint(kMargin, below)), 0,
                      kTourCaptionExplanationTag);
    caption->addChild(
        captionLine("Click or tap to go on", 18, {190, 225, 255}, GXPoint(1, 1), GXPoint(960.0f - kMargin, kTop)), 0,
        kTourCaptionHintTag);
    return caption;
}

}  // namespace tour
