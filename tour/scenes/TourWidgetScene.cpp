/*
 * One touch group at the tour's control priority holds four layout panels (absolute, vertical,
 * horizontal and relative), two clipping panels (stencil and scissor), a scrolling list and a page
 * view. Two rows of single widgets are added on the group's root. Every chip keeps its colour
 * index in its tag and advances it in onChipTouched. The slider drives the loading bar and the
 * digit label through onSliderChanged, and the button counts completed taps in m_nTaps. m_pBar,
 * m_pPercentDigits and m_pTapCount are set in addWidgetRows, which init calls before any of these
 * callbacks can fire.
 */
#include "tour/scenes/TourWidgetScene.h"

#include <iterator>
#include <string>

#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/foundation/gxCreate.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/CheckBox.h"
#include "extensions/studio/widgets/ImageView.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/LabelAtlas.h"
#include "extensions/studio/widgets/LabelBMFont.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/ListView.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/PageView.h"
#include "extensions/studio/widgets/TextField.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "tour/TourNextLayer.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;
using ui::Layout;

namespace {

constexpr gxColor3B kBackground = {35, 45, 40};
// The tints of the white candy that stands on every chip, in turn.
constexpr gxColor3B kChipColors[] = {{255, 200, 60}, {90, 200, 255}, {255, 100, 140}, {120, 230, 110}};
// The chip's candy is found again by this name in onChipTouched.
constexpr const char* kCandy = "candy";
constexpr gxColor3B kDeep = {45, 35, 70};
// The digits of the game's font, cut into even cells for a character map.
constexpr const char* kDigitsFile = "tour/digits.png";
// Size of one cell in the digits image; the atlas maps characters from "0" onward.
constexpr int kDigitWidth = 24;
constexpr int kDigitHeight = 32;

// Every panel here starts from a size, a lower-left position and a layout type.
Layout* panel(float x, float y, float width, float height, int layoutType)
{
    Layout* layout = Layout::create();
    layout->setSize(GXSize(width, height));
    layout->setPosition(GXPoint(x, y));
    layout->setLayoutType(layoutType);
    return layout;
}

// A picture of the given size, centred on its spot.
ui::ImageView* imageOfSize(const char* file, float width, float height)
{
    ui::ImageView* image = ui::ImageView::create();
    image->loadTexture(file);
    // Without this the image would keep its texture's size and ignore setSize.
    image->setIgnoreSize(false);
    image->setSize(GXSize(width, height));
    return image;
}

// A tappable candy: each tap tints it the next colour.
Layout* chip(TourWidgetScene* scene, float width, float height)
{
    Layout* layout = panel(0, 0, width, height, ui::kLayoutAbsolute);
    ui::ImageView* candy = imageOfSize("tour/candy.png", width, height);
    candy->setName(kCandy);
    candy->setPosition(GXPoint(width / 2, height / 2));
    candy->setColor(kChipColors[0]);
    layout->addChild(candy);
    // The tag holds the colour index and starts at 0, matching the first tint.
    layout->setTag(0);
    layout->setTouchEnabled(true);
    // Every chip reports to the same scene callback, which tells chips apart only by sender.
    layout->setTouchEventListener(scene, static_cast<ui::TouchEventSelector>(&TourWidgetScene::onChipTouched));
    return layout;
}

ui::LinearLayoutParameter* linearOf(ui::Widget* widget)
{
    // The static_cast takes the parameter to be linear; it is only called on chips already added
    // to a linear panel.
    return static_cast<ui::LinearLayoutParameter*>(widget->getLayoutParameter(ui::kLayoutParameterLinear));
}

ui::RelativeLayoutParameter* relativeOf(ui::Widget* widget)
{
    // The static_cast takes the parameter to be relative; it is only called on chips already added
    // to the relative panel.
    return static_cast<ui::RelativeLayoutParameter*>(widget->getLayoutParameter(ui::kLayoutParameterRelative));
}

// Children where they are put, over a solid colour.
Layout* absolutePanel(TourWidgetScene* scene)
{
    Layout* layout = panel(30, 300, 210, 220, ui::kLayoutAbsolute);
    layout->setBackGroundColorType(ui::kLayoutColorSolid);
    layout->setBackGroundColor(gxColor3B{60, 110, 190});
    // Spots are relative to the panel's lower-left corner; chips are 60 by 40.
    const GXPoint spots[] = {{20, 150}, {120, 110}, {60, 30}};
    for (const GXPoint& spot : spots) {
        Layout* c = chip(scene, 60, 40);
        c->setPosition(spot);
        layout->addChild(c);
    }
    return layout;
}

// Three square chips in a line, each placed across the line by its gravity.
Layout* linearPanel(TourWidgetScene* scene, float x, int layoutType, const int (&gravities)[3],
                    const ui::Margin& margin)
{
    Layout* layout = panel(x, 300, 210, 220, layoutType);
    for (int gravity : gravities) {
        Layout* c = chip(scene, 50, 50);
        layout->addChild(c);
        // Gravity works across the line: left, centre or right in a column, and top, centre or
        // bottom in a row.
        linearOf(c)->setGravity(gravity);
        // A column of three 50-point chips with 15 above each uses 3 × 65 = 195 of the panel's 220
        // points.
        linearOf(c)->setMargin(margin);
    }
    return layout;
}

// A column over a gradient.
Layout* verticalPanel(TourWidgetScene* scene)
{
    Layout* layout = linearPanel(scene, 260, ui::kLayoutLinearVertical,
                                 {ui::kLinearGravityLeft, ui::kLinearGravityCenterHorizontal, ui::kLinearGravityRight},
                                 ui::Margin(0, 15, 0, 0));
    layout->setBackGroundColorType(ui::kLayoutColorGradient);
    layout->setBackGroundGradientColors(gxColor3B{255, 170, 60}, gxColor3B{200, 60, 120});
    return layout;
}

// A row over an image, unstretched on a plain colour.
Layout* horizontalPanel(TourWidgetScene* scene)
{
    Layout* layout = linearPanel(scene, 490, ui::kLayoutLinearHorizontal,
                                 {ui::kLinearGravityTop, ui::kLinearGravityCenterVertical, ui::kLinearGravityBottom},
                                 ui::Margin(15, 0, 0, 0));
    // The image is drawn without nine-slice stretching.
    layout->setBackGroundImage("tour/panel.png");
    return layout;
}

// A chip in the middle and four around it, over a nine-slice frame.
Layout* relativePanel(TourWidgetScene* scene)
{
    Layout* layout = panel(720, 300, 210, 220, ui::kLayoutRelative);
    layout->setBackGroundImageScale9Enabled(true);
    layout->setBackGroundImage("tour/frame.png");
    // Cap insets keep the frame's corners unstretched while its middle fills 210 by 220.
    layout->setBackGroundImageCapInsets(GXRect(24, 24, 42, 12));
    const struct {
        int align;
        const char* name;
    } places[] = {
        {ui::kRelativeLocationAboveCenter, ""},   {ui::kRelativeAlignParentCenter, "middle"},
        {ui::kRelativeLocationBelowCenter, ""},   {ui::kRelativeLocationLeftOfCenter, ""},
        {ui::kRelativeLocationRightOfCenter, ""},
    };
    // Only the centre chip has a name; every chip points at "middle", but the centre one is
    // aligned to the parent instead, and the other four sit around it.
    for (const auto& place : places) {
        Layout* c = chip(scene, 44, 36);
        layout->addChild(c);
        relativeOf(c)->setAlign(place.align);
        relativeOf(c)->setRelativeName(place.name);
        relativeOf(c)->setRelativeToName("middle");
        // A 6-point margin keeps the surrounding chips off the centre one.
        relativeOf(c)->setMargin(ui::Margin(6, 6, 6, 6));
    }
    return layout;
}

// A panel clipping a turning square larger than itself, with a chip on it
// that can be tapped only where it shows.
Layout* clippingPanel(TourWidgetScene* scene, float x, int clippingType)
{
    // A 300 by 200 window whose clipping type is the one thing that differs between the two
    // panels.
    Layout* layout = panel(x, 50, 300, 200, ui::kLayoutAbsolute);
    layout->setBackGroundColorType(ui::kLayoutColorSolid);
    layout->setBackGroundColor(kDeep);
    layout->setClippingEnabled(true);
    layout->setClippingType(clippingType);
    Layout* square = panel(150, 100, 320, 320, ui::kLayoutAbsolute);
    // Centred on the panel's middle at (150, 100); at 320 points square it overhangs every edge,
    // so the clip always shows.
    square->setAnchorPoint(GXPoint(0.5f, 0.5f));
    square->setBackGroundColorType(ui::kLayoutColorGradient);
    square->setBackGroundGradientColors(gxColor3B{143, 220, 255}, gxColor3B{47, 143, 240});
    // Runs the gradient diagonally.
    square->setBackGroundColorVector(GXPoint(1, -1));
    square->runAction(GXRepeatForever::create(GXRotateBy::create(
        clippingType == ui::kLayoutClippingStencil ? 8 : 12, clippingType == ui::kLayoutClippingStencil ? 360 : -360)));
    Layout* c = chip(scene, 80, 60);
    // On the square, partly past its left edge, so it turns with it and is cut by the panel's
    // clip.
    c->setPosition(GXPoint(-20, 130));
    square->addChild(c);
    layout->addChild(square);
    return layout;
}

// A clipped column of item panels, each with a chip, that scrolls under the
// finger and springs back at its ends.
ui::ListView* itemList(TourWidgetScene* scene)
{
    ui::ListView* list = ui::ListView::create();
    // Six 60-point items with five 8-point gaps need 400 points, twice the 200 shown, so the list
    // scrolls.
    list->setSize(GXSize(110, 200));
    list->setPosition(GXPoint(5, 50));
    list->setBackGroundColorType(ui::kLayoutColorSolid);
    list->setBackGroundColor(kDeep);
    list->setBounceEnabled(true);
    list->setItemMargin(8);
    for (int i = 0; i < 6; ++i) {
        Layout* item = panel(0, 0, 96, 60, ui::kLayoutAbsolute);
        item->setBackGroundImage("tour/card.png");
        Layout* c = chip(scene, 56, 36);
        c->setPosition(GXPoint(20, 12));
        item->addChild(c);
        list->addItem(item);
    }
    return list;
}

// Three coloured pages, each with its own picture, one shown at a time,
// turned by dragging sideways.
ui::PageView* pageStrip()
{
    constexpr gxColor3B kPageColors[] = {{255, 120, 90}, {110, 210, 130}, {90, 150, 240}};
    constexpr const char* kPagePictures[] = {"tour/sun.png", "tour/flower.png", "tour/pinwheel.png"};
    ui::PageView* pages = ui::PageView::create();
    pages->setSize(GXSize(110, 200));
    // The pages fill x 845 to 955, matching the list's height on the other side.
    pages->setPosition(GXPoint(845, 50));
    for (int i = 0; i < 3; ++i) {
        Layout* page = panel(0, 0, 110, 200, ui::kLayoutAbsolute);
        page->setBackGroundColorType(ui::kLayoutColorSolid);
        page->setBackGroundColor(kPageColors[i]);
        ui::ImageView* picture = imageOfSize(kPagePictures[i], 90, 90);
        // The picture is centred on its 110 by 200 page.
        picture->setPosition(GXPoint(55, 100));
        page->addChild(picture);
        pages->addPage(page);
    }
    return pages;
}

}  // namespace

GXScene* TourWidgetScene::createScene()
{
    return gxCreate<TourWidgetScene>([](TourWidgetScene* scene) { return scene->init(); });
}

bool TourWidgetScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    ui::TouchGroup* group = ui::TouchGroup::create();
    // The whole group shares one priority with the other tour controls.
    group->setTouchPriority(kTourControlTouchPriority);
    group->addWidget(absolutePanel(this));
    group->addWidget(verticalPanel(this));
    group->addWidget(horizontalPanel(this));
    group->addWidget(relativePanel(this));
    group->addWidget(clippingPanel(this, 120, ui::kLayoutClippingStencil));
    group->addWidget(clippingPanel(this, 540, ui::kLayoutClippingScissor));
    group->addWidget(itemList(this));
    group->addWidget(pageStrip());
    // Added after the panels, onto the same root, so they share the group's touch handling.
    addWidgetRows(group->getRootWidget());
    addChild(group);
    return true;
}

void TourWidgetScene::addWidgetRows(ui::Widget* root)
{
    // The row between the panels, centred on y 275.
    ui::CheckBox* box = ui::CheckBox::create();
    box->loadTextures("tour/check_box.png", "tour/check_box_pressed.png", "tour/check_tick.png",
                      "tour/check_box_disabled.png", "tour/check_tick_disabled.png");
    box->setPosition(GXPoint(60, 275));
    root->addChild(box);

    ui::ImageView* image = imageOfSize("tour/flower.png", 44, 44);
    image->setPosition(GXPoint(140, 275));
    root->addChild(image);

    ui::Slider* slider = ui::Slider::create();
    slider->loadBarTexture("tour/slider_track.png");
    slider->loadProgressBarTexture("tour/slider_progress.png");
    slider->loadBallTextures("tour/slider_knob.png", "tour/slider_knob_pressed.png", "tour/slider_knob_disabled.png");
    // All three start at 50: the bar and the digits below are set to match.
    slider->setPercent(50);
    slider->setPosition(GXPoint(320, 275));
    slider->addEventListenerSlider(this, static_cast<ui::SliderEventSelector>(&TourWidgetScene::onSliderChanged));
    root->addChild(slider);

    m_pBar = ui::LoadingBar::create();
    m_pBar->loadTexture("tour/loading_bar.png");
    m_pBar->setPercent(50);
    m_pBar->setPosition(GXPoint(560, 275));
    root->addChild(m_pBar);

    m_pPercentDigits = ui::LabelAtlas::create();
    // The text "50" matches the slider's starting percent.
    m_pPercentDigits->setProperties("50", kDigitsFile, kDigitWidth, kDigitHeight, "0");
    m_pPercentDigits->setPosition(GXPoint(720, 275));
    root->addChild(m_pPercentDigits);

    ui::LabelBMFont* blocks = ui::LabelBMFont::create();
    blocks->setText("Bitmap");
    blocks->setFntFile("tour/rounded.fnt");
    blocks->setPosition(GXPoint(860, 275));
    root->addChild(blocks);

    // The row along the bottom, below the clipping panels, centred on y 26.
    ui::Button* button = ui::Button::create();
    button->setScale9Enabled(true);
    button->loadTextures("tour/pill_blue.png", "tour/pill_blue_down.png", "tour/pill_grey.png");
    // Stretched wider than its picture from the middle, its rounded ends
    // kept, and drawn at three fifths to fit the row.
    button->setCapInsets(GXRect(40, 30, 160, 30));
    button->setSize(GXSize(260, 92));
    button->setScale(0.6f);
    button->setPressedActionEnabled(true);
    button->setTitleText("Press");
    button->setTitleFontName("brimvale.ttf");
    button->setTitleFontSize(40);
    button->setTitleColor({45, 35, 70});
    button->setPosition(GXPoint(110, 26));
    button->setTouchEventListener(this, static_cast<ui::TouchEventSelector>(&TourWidgetScene::onButtonTouched));
    root->addChild(button);

    m_pTapCount = ui::Label::create();
    m_pTapCount->setFontName("brimvale.ttf");
    m_pTapCount->setFontSize(24);
    m_pTapCount->setText("Taps: 0");
    m_pTapCount->setPosition(GXPoint(270, 26));
    root->addChild(m_pTapCount);

    ui::TextField* field = ui::TextField::create();
    field->setPlaceHolder("Type here");
    field->setFontName("brimvale.ttf");
    field->setFontSize(24);
    field->setMaxLengthEnabled(true);
    // Input stops at 12 characters.
    field->setMaxLength(12);
    field->setPosition(GXPoint(470, 26));
    root->addChild(field);
}

void TourWidgetScene::onSliderChanged(GXObject* sender, ui::SliderEventType)
{
    // The slider is the only sender wired to this callback, which makes the cast hold.
    const int percent = static_cast<ui::Slider*>(sender)->getPercent();
    m_pBar->setPercent(percent);
    // The digit string is rebuilt on every change, e.g. 7 becomes "7" and 100 becomes "100".
    m_pPercentDigits->setProperties(std::to_string(percent), kDigitsFile, kDigitWidth, kDigitHeight, "0");
}

void TourWidgetScene::onButtonTouched(GXObject*, ui::TouchEventType type)
{
    // Counting only on release adds one per completed press and none for begin or move events.
    if (type == ui::kTouchEventEnded) {
        // The increment comes first, so the first tap shows "Taps: 1".
        m_pTapCount->setText("Taps: " + std::to_string(++m_nTaps));
    }
}

void TourWidgetScene::onChipTouched(GXObject* sender, ui::TouchEventType type)
{
    if (type != ui::kTouchEventEnded) {
        return;
    }
    auto* c = static_cast<Layout*>(sender);
    // The index wraps at the table's length, so with four tints a tag of 3 goes to (3 + 1) % 4 =
    // 0.
    const int next = (c->getTag() + 1) % static_cast<int>(std::size(kChipColors));
    c->setTag(next);
    // The candy is reached by name because the sender is the chip's layout, not the image.
    c->getChildByName(kCandy)->setColor(kChipColors[next]);
}

}  // namespace tour
