#pragma once

#include "extensions/studio/readers/WidgetPropertiesReader.h"

namespace gx::extension {

// Reads layout files of version 250 and later, JSON and binary: each widget
// is made by class name through the class factory and its options are
// copied by the reader registered for its class.
class WidgetPropertiesReader0300 : public WidgetPropertiesReader {
public:
    ui::Widget* createWidgetFromJsonValue(const rapidjson::Value& data) override;
    void setPropsWithReader(WidgetReaderProtocol* reader, ui::Widget* widget, const rapidjson::Value& options) override;
    void setCustomWidgetProps(const std::string& className, ui::Widget* widget,
                              const rapidjson::Value& customOptions) override;
    ui::Widget* createWidgetTreeFromBinary(BinLoader* pLoader, BinNode* pRoot, const char* fileName) override;
    ui::Widget* createWidgetFromBinaryNode(BinLoader* pLoader, BinNode* pNode) override;
    void setPropsWithReaderFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget, BinLoader* pLoader,
                                      BinNode* pOptions) override;

    // The format's own setters, one per widget kind. The tree walks read
    // options through the per-widget readers and do not call these; they
    // read a node's options the same way, for a caller that holds a widget
    // of a known kind and its options.
    virtual void setPropsForWidgetFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setColorPropsForWidgetFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForButtonFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForCheckBoxFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForImageViewFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelAtlasFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelBMFontFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLoadingBarFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForSliderFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForTextFieldFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLayoutFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForPageViewFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForScrollViewFromJson(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForListViewFromJson(ui::Widget* widget, const rapidjson::Value& options);

private:
    // Pages of a page view, items of a list view, plain children otherwise.
    static void placeChild(ui::Widget* parent, ui::Widget* child);
};

}  // namespace gx::extension
