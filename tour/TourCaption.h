#pragma once

namespace gx {
class GXNode;
}

namespace tour {

struct TourSceneEntry;

// Tags that find the caption in a tour scene and its three labels in the caption.
constexpr int kTourCaptionTag = 0x70c;
constexpr int kTourCaptionTitleTag = 1;
constexpr int kTourCaptionExplanationTag = 2;
constexpr int kTourCaptionHintTag = 3;

// The widest a caption line may be and still fit the screen, margins kept.
constexpr float kTourCaptionWidth = 912.0f;

// What a tour scene says of itself, drawn over it in the game's font: its
// title and one line on what it shows at the top left, and how to go on at
// the top right, so that a screen met on its own (a screenshot, a child
// left alone with it) explains itself.
gx::GXNode* tourCaption(const TourSceneEntry& entry);

}  // namespace tour
