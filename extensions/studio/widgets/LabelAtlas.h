#pragma once

#include <string>

#include "engine/label_nodes/GXLabelAtlas.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::ui {

// The character-map label as a widget's renderer: it may exist before it has
// a map, and then draws nothing.
class UIGXLabelAtlas : public GXLabelAtlas {
public:
    // Not initialised: no map until setProperties.
    static UIGXLabelAtlas* create();

    // Loads the map and shows the text; a map that cannot be had leaves the
    // label without one.
    void setProperties(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                       int startCharMap);
    void draw() override;
    // Takes the opacity handed down as its own.
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
};

// Text from a character map: every glyph an equal cell of one image, found
// from the character's code minus that of the map's first character.
class LabelAtlas : public Widget {
public:
    LabelAtlas();
    ~LabelAtlas() override;

    static LabelAtlas* create();

    void setAnchorPoint(const GXPoint& point) override;
    using Widget::setAnchorPoint;
    // The drawn text's size, which an ignored size follows.
    const GXSize& getContentSize() override;
    GXNode* getRendererNode() override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererColorAndOpacity() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    // The first character of startCharMap is the one the map's first cell
    // draws; an empty one stands for code 0.
    void setProperties(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                       const std::string& startCharMap);
    const std::string& getText() const { return m_strStringValue; }

protected:
    void labelAtlasScaleChangedWithSize();

    UIGXLabelAtlas* m_pLabelAtlasRenderer;
    std::string m_strStringValue;
    std::string m_strCharMapFileName;
    int m_nItemWidth;
    int m_nItemHeight;
    std::string m_strStartCharMap;
};

}  // namespace gx::ui
