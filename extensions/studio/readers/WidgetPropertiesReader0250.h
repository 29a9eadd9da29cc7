/*
 * Declares the reader for the oldest layout format. It overrides the same base hooks as the newer
 * reader. It adds one virtual setter per widget kind it knows, so a subclass can replace how a
 * single kind is filled. Unlike the newer reader, it declares no setters for page views or list
 * views and no helper for placing children.
 */
#pragma once

#include "extensions/studio/readers/WidgetPropertiesReader.h"

namespace gx::extension {

// Reads the widget tree of old layout files (before version 250, or without
// a version): a fixed list of class names, each widget made here and its
// options copied by a setter of this reader. No custom classes, no binary
// files.
class WidgetPropertiesReader0250 : public WidgetPropertiesReader {
public:
    // Overrides the base's JSON entry point, which receives one node of the widget tree as its
    // data value.
    ui::Widget* createWidgetFromJsonValue(const rapidjson::Value& data) override;
    void setPropsWithReader(WidgetReaderProtocol* reader, ui::Widget* widget, const rapidjson::Value& options) override;
    void setCustomWidgetProps(const std::string& className, ui::Widget* widget,
                              const rapidjson::Value& customOptions) override;
    ui::Widget* createWidgetTreeFromBinary(BinLoader* pLoader, BinNode* pRoot, const char* fileName) override;
    ui::Widget* createWidgetFromBinaryNode(BinLoader* pLoader, BinNode* pNode) override;
    void setPropsWithReaderFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget, BinLoader* pLoader,
                                      BinNode* pOptions) override;

    // Setters for the options common to every widget and for color options. The per-kind setters
    // that follow take the same pair of a widget already made for its kind and the node's options
    // object.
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
    virtual void setPropsForScrollViewFromJson(ui::Widget* widget, const rapidjson::Value& options);
};

}  // namespace gx::extension
