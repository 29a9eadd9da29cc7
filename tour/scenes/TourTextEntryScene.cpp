/*
 * A background, a coloured box, a prompt and a text field centred in the box are built once in
 * init. A layer added last claims only touches landing inside the box rect and attaches the field
 * to input. Touches outside the box are refused and left to other handlers. The layer keeps a
 * plain pointer to the field, which is a sibling child of the same scene.
 */
#include "tour/scenes/TourTextEntryScene.h"

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/text_input_node/GXTextFieldTTF.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tour/TourNextLayer.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {30, 50, 60};
constexpr gxColor3B kBox = {60, 90, 110};
// Shared by the drawn box and the hit test, so the tap area matches what is shown: x 230 to 730, y
// 340 to 420.
const GXRect kBoxRect(230, 340, 500, 80);

// Takes the taps that land on the box and hands the keyboard to the field.
class FieldTapLayer : public GXLayer {
public:
    static FieldTapLayer* create(GXTextFieldTTF* field)
    {
        // The constructor is private, so only create builds this layer; autorelease gives it up
        // until a parent adds it.
        auto* layer = new FieldTapLayer(field);
        layer->init();
        // Enables touches, registered through the override below.
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override
    {
        // With swallowing on, a tap claimed on the box goes to no other targeted delegate.
        GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTourControlTouchPriority, true);
    }
    bool gxTouchBegan(GXTouch* pTouch, GXEvent*) override
    {
        if (!kBoxRect.containsPoint(pTouch->getLocation())) {
            // Refused touches stay available to lower handlers.
            return false;
        }
        // Gives the field keyboard focus.
        m_pField->attachToInput();
        return true;
    }

private:
    explicit FieldTapLayer(GXTextFieldTTF* field) : m_pField(field) {}
    // Held without a retain call, so it is only valid while the field stays in the scene.
    GXTextFieldTTF* m_pField;
};

}  // namespace

GXScene* TourTextEntryScene::createScene()
{
    return gxCreate<TourTextEntryScene>([](TourTextEntryScene* scene) { return scene->init(); });
}

bool TourTextEntryScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));
    auto* box = tourPanel(kBox, kBoxRect.size);
    // Placed at the rect's origin, like the tap rectangle.
    box->setPosition(kBoxRect.origin);
    addChild(box);

    GXLabelTTF* prompt = GXLabelTTF::create("Tap the box, type a name, press Return", "Helvetica", 28);
    prompt->setPosition(GXPoint(480, 500));
    addChild(prompt);

    GXTextFieldTTF* field = GXTextFieldTTF::create("", "brimvale.ttf", 44);
    field->setPlaceHolder("Your name");
    // Centred in the box, at (480, 380).
    field->setPosition(
        GXPoint(kBoxRect.origin.x + kBoxRect.size.width / 2, kBoxRect.origin.y + kBoxRect.size.height / 2));
    addChild(field);
    // Added after the field so the tap handling belongs to the box as a whole.
    addChild(FieldTapLayer::create(field));
    return true;
}

}  // namespace tour
