#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/widgets/Slider.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::ui {
class Label;
class LabelAtlas;
class LoadingBar;
}  // namespace gx::ui

namespace tour {

// Widgets in a touch group: four panels, one for each way a layout places
// its children, with a solid, a gradient, an image and a nine-slice
// background; below them a stencil-clipped and a scissor-clipped panel, each
// cutting off a turning child larger than itself; beside them a scrolling
// list of item panels and a strip of three pages. A tap on a chip changes its
// colour and stays in the scene; a tap anywhere else leads on. Between the
// panels and along the bottom, one of each other widget: a check box, a
// stretched image, a slider that fills the bar beside it and writes its
// percent in the character-map label, a bitmap-font label, a button whose
// taps a label counts, and a text field.
class TourWidgetScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;

    // Steps a released chip to the next colour of the palette.
    void onChipTouched(gx::GXObject* sender, gx::ui::TouchEventType type);
    // Shows the slider's percent in the bar and in digits.
    void onSliderChanged(gx::GXObject* sender, gx::ui::SliderEventType type);
    // Counts the button's taps.
    void onButtonTouched(gx::GXObject* sender, gx::ui::TouchEventType type);

private:
    void addWidgetRows(gx::ui::Widget* root);

    gx::ui::LoadingBar* m_pBar = nullptr;
    gx::ui::LabelAtlas* m_pPercentDigits = nullptr;
    gx::ui::Label* m_pTapCount = nullptr;
    int m_nTaps = 0;
};

}  // namespace tour
