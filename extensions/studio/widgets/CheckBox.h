#pragma once

#include <string>

#include "extensions/studio/widgets/Widget.h"

namespace gx {
class GXSprite;
}

namespace gx::ui {

// What a check box tells its listener after a tap.
enum CheckBoxEventType {
    kCheckBoxStateEventSelected = 0,
    kCheckBoxStateEventUnselected = 1,
};

using CheckBoxEventSelector = void (GXObject::*)(GXObject*, CheckBoxEventType);

// A two-state toggle drawn from five plain images: the box, the box while
// pressed, the check mark over them while selected, and disabled forms of
// the box and the mark. A completed tap flips the state and tells the
// listener; a release away from the box changes nothing and tells nothing.
class CheckBox : public Widget {
public:
    CheckBox();
    ~CheckBox() override;

    static CheckBox* create();

    bool init() override;
    void setAnchorPoint(const GXPoint& point) override;
    using Widget::setAnchorPoint;
    // The box image's size, which an ignored size follows.
    const GXSize& getContentSize() override;
    void onTouchEnded(GXTouch* touch, GXEvent* event) override;
    GXNode* getRendererNode() override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    void initRenderer() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererColorAndOpacity() override;
    void updateRendererFlipX() override;
    void updateRendererFlipY() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    void loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                      const char* backGroundDisabled, const char* frontCrossDisabled, int textureType = 0);
    // A null or empty name does nothing.
    void loadBackGroundTexture(const char* name, int textureType = 0);
    void loadBackGroundSelectedTexture(const char* name, int textureType = 0);
    void loadFrontCrossTexture(const char* name, int textureType = 0);
    void loadBackGroundDisabledTexture(const char* name, int textureType = 0);
    void loadFrontCrossDisabledTexture(const char* name, int textureType = 0);

    // Sets the state without telling the listener.
    void setSelectedState(bool selected);
    bool getSelectedState() const { return m_bIsSelected; }

    // Null target switches the listener off. The target is not retained.
    void addEventListenerCheckBox(GXObject* target, CheckBoxEventSelector selector);
    void sendSelectedEvent();
    void sendUnselectedEvent();

    GXSprite* getBackGroundRenderer() const { return m_pBackGroundBoxRenderer; }
    GXSprite* getBackGroundSelectedRenderer() const { return m_pBackGroundSelectedBoxRenderer; }
    GXSprite* getFrontCrossRenderer() const { return m_pFrontCrossRenderer; }
    GXSprite* getBackGroundDisabledRenderer() const { return m_pBackGroundBoxDisabledRenderer; }
    GXSprite* getFrontCrossDisabledRenderer() const { return m_pFrontCrossDisabledRenderer; }

protected:
    // Loads one of the five images, remembering its name and type.
    void loadPart(GXSprite* renderer, std::string& fileName, int& storedType, const char* name, int textureType);
    void fitPart(GXSprite* renderer, bool isBox);
    void callListener(CheckBoxEventType event);

    GXSprite* m_pBackGroundBoxRenderer;
    GXSprite* m_pBackGroundSelectedBoxRenderer;
    GXSprite* m_pFrontCrossRenderer;
    GXSprite* m_pBackGroundBoxDisabledRenderer;
    GXSprite* m_pFrontCrossDisabledRenderer;
    bool m_bIsSelected;
    GXObject* m_pCheckBoxEventListener;
    CheckBoxEventSelector m_pfnCheckBoxEventSelector;
    int m_eBackGroundTexType;
    int m_eBackGroundSelectedTexType;
    int m_eFrontCrossTexType;
    int m_eBackGroundDisabledTexType;
    int m_eFrontCrossDisabledTexType;
    std::string m_strBackGroundFileName;
    std::string m_strBackGroundSelectedFileName;
    std::string m_strFrontCrossFileName;
    std::string m_strBackGroundDisabledFileName;
    std::string m_strFrontCrossDisabledFileName;
};

}  // namespace gx::ui
