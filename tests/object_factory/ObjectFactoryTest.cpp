#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/readers/ObjectFactory.h"

// This program names no widget class on purpose: the widgets reach the
// factory only through their own static registrations, which must survive
// static linking although nothing here refers to them.

namespace gx::extension {
namespace {

std::string className(GXObject* object)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : typeid(*object).name();
}

class ObjectFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { GXAutoreleasePoolManager::sharedManager()->pushPool(); }
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }

    ObjectFactory* m_pFactory = ObjectFactory::sharedFactory();
};

TEST_F(ObjectFactoryTest, RegisteredWidgetsAreCreatedByNameAndOldNamesMapToThem)
{
    GXObject* layout = m_pFactory->createWidgetByName("Layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(className(layout), "gx::ui::Layout");

    GXObject* panel = m_pFactory->createWidgetByName("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(className(panel), "gx::ui::Layout");
    EXPECT_NE(panel, layout) << "each call makes a new widget";
}

TEST_F(ObjectFactoryTest, NamesWithoutACreatorGiveNull)
{
    // Only the widget lookup knows the old names.
    EXPECT_EQ(m_pFactory->createObjectByName("Panel"), nullptr);
    EXPECT_EQ(m_pFactory->createObjectByName(""), nullptr);
    EXPECT_EQ(m_pFactory->createWidgetByName("LabelArea"), nullptr);
    EXPECT_EQ(m_pFactory->createObjectByName("layout"), nullptr) << "names are case-sensitive";
    // A record without a creator registers the name but makes nothing.
    m_pFactory->registerClass(ObjectFactory::TInfo());
    EXPECT_EQ(m_pFactory->createObjectByName(""), nullptr);
}

GXObject* plainObject()
{
    return (new GXObject())->autorelease();
}

GXObject* secondPlainObject()
{
    static GXObject s_shared;
    return &s_shared;
}

TEST_F(ObjectFactoryTest, ASecondRegistrationOfANameIsIgnored)
{
    const ObjectFactory::TInfo first("ProbeObject", plainObject);
    const ObjectFactory::TInfo second("ProbeObject", secondPlainObject);
    GXObject* made = m_pFactory->createObjectByName("ProbeObject");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, secondPlainObject());

    // Nor does a late registration displace a widget registered before main.
    const ObjectFactory::TInfo layoutAgain("Layout", secondPlainObject);
    GXObject* layout = m_pFactory->createWidgetByName("Layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(className(layout), "gx::ui::Layout");
}

}  // namespace
}  // namespace gx::extension
