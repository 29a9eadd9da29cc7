/*
 * Builds the one node a render component shows from a component record, keeps it retained, adds it
 * under the owner on attach and removes it on detach. readFromData reads the record's fields and
 * dispatches on the resource type: 0 goes to readPlainFile, which picks a builder by exact class
 * name and path suffix, and 1 goes to readSheetFrame, which loads a plist sheet and then takes a
 * frame from it. Armatures and widget trees have their own readers, which first get the armature
 * name or the layout from the file by its extension. Every built node passes through setNode,
 * which swaps the retained node.
 */
#include "extensions/studio/components/GXComRender.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/base_nodes/GXNode.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/tilemap_parallax_nodes/GXTMXTiledMap.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/components/ComponentCreator.h"
#include "extensions/studio/components/ComponentData.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::extension {
namespace {

constexpr ComponentPositions kRenderPositions{4, -1, 6};

// Registers the class with the shared factory when this file's statics are initialised, before any
// code in this file runs.
const ObjectFactory::TInfo s_renderRegistration("GXComRender", createComponentObject<GXComRender>);

// Matches anywhere in the text, so a path holding ".png" in its middle counts as well as one
// ending in it.
bool contains(const std::string& text, const char* pPart)
{
    return text.find(pPart) != std::string::npos;
}

// From the last "." to the end, in upper case; empty without a ".".
std::string upperExtension(const std::string& path)
{
    // The last dot wins, so "a/b.v2.ExportJson" gives ".EXPORTJSON"; the dot is kept, which is why
    // callers compare against ".JSON" and the like.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return std::string();
    }
    std::string extension = path.substr(dot);
    // Going through unsigned char keeps bytes above 127 from reaching toupper as negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

// The armature's name inside a JSON armature file, or empty.
bool armatureNameFromJson(const std::string& path, std::string& name)
{
    std::string text;
    rapidjson::Document document;
    // Parsed without recursion, so that deeply nested text cannot exhaust the stack.
    if (!readComponentFile(path, "r", text) ||
        document.Parse<rapidjson::kParseIterativeFlag>(text.c_str()).HasParseError()) {
        gxLog("read json file[%s] error!", path.c_str());
        return false;
    }
    JsonHelper* pHelper = JsonHelper::sharedHelper();
    const char* pName = pHelper->getStringValue(pHelper->getSubValueFromArray(document, "armature_data", 0), "name");
    // A missing name is kept as empty text and still counts as success, so GXArmature::create is
    // then called with an empty name.
    name = pName ? pName : "";
    return true;
}

// The armature's name inside a binary armature file, or false.
bool armatureNameFromBinary(const std::string& path, std::string& name)
{
    std::string bytes;
    if (!readComponentFile(path, "rb", bytes)) {
        return false;
    }
    BinLoader loader;
    if (!loader.ReadBinaryBuffer(bytes.data(), bytes.size())) {
        return false;
    }
    BinNode* pRoot = loader.GetRootBinNode();
    // The root must have the type GetType gives a node with an object index and no attribute
    // index.
    if (!pRoot || pRoot->GetType(&loader) != 3) {
        return false;
    }
    BinNode* pChildren = pRoot->GetChildArray(&loader);
    for (int i = 0; i < pRoot->GetChildNum(); ++i) {
        BinNode& child = pChildren[i];
        // Every child named armature_data is tried, but only its first element is searched; the
        // first non-empty "name" member found wins.
        if (std::string(child.GetName(&loader)) != "armature_data" || child.GetChildNum() < 1) {
            continue;
        }
        BinNode* pFirst = child.GetChildArray(&loader);
        // Null when the first element has no members, and then the inner loop does not run.
        BinNode* pMembers = pFirst->GetChildArray(&loader);
        for (int j = 0; j < pFirst->GetChildNum(); ++j) {
            // GetValue turns a type-5 value reading "null" into empty text, so such a name is
            // passed over.
            const char* pValue = pMembers[j].GetValue(&loader);
            if (std::string(pMembers[j].GetName(&loader)) == "name" && pValue && *pValue) {
                name = pValue;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

GXComRender::GXComRender() : m_pRender(nullptr)
{
    m_strName = "GXComRender";
}

GXComRender::~GXComRender()
{
    // Drops the retain taken in setNode.
    GX_SAFE_RELEASE(m_pRender);
}

GXComRender* GXComRender::create()
{
    return createComponent<GXComRender>();
}

void GXComRender::onAddedToOwner()
{
    if (m_pOwner && m_pRender) {
        // Only attaching adds the node under the owner; a node set later through setNode is
        // retained but not added.
        m_pOwner->addChild(m_pRender);
    }
}

void GXComRender::onRemovedFromOwner()
{
    if (m_pOwner && m_pRender) {
        // Detaching removes the node with cleanup, while this component keeps its own retain until
        // the node is replaced or the component is destroyed.
        m_pOwner->removeChild(m_pRender, true);
    }
}

void GXComRender::setNode(GXNode* pNode)
{
    if (pNode) {
        // Retaining before releasing keeps the node alive when the same node is set again; null
        // just clears the held node.
        pNode->retain();
    }
    GX_SAFE_RELEASE(m_pRender);
    m_pRender = pNode;
}

bool GXComRender::readFromData(void* pData)
{
    if (!pData) {
        return false;
    }
    ComponentFields fields;
    if (!readComponentFields(*static_cast<ComponentData*>(pData), kRenderPositions, fields) ||
        (fields.path.empty() && fields.plistFile.empty())) {
        return false;
    }
    // The name is taken before anything is built, so even a record that then fails to build
    // renames the component.
    setName(fields.name.c_str());
    // Type 0 reads a file by its path and type 1 a frame of a plist sheet; any other type fails.
    if (fields.resourceType == 0) {
        return readPlainFile(fields);
    }
    if (fields.resourceType == 1) {
        return readSheetFrame(fields);
    }
    return false;
}

bool GXComRender::readPlainFile(const ComponentFields& fields)
{
    const std::string& path = fields.path;
    const std::string& className = fields.className;
    if (className == "GXSprite" && (contains(path, ".png") || contains(path, ".pvr.gxz"))) {
        setNode(GXSprite::create(path.c_str()));
    } else if (className == "GXTMXTiledMap" && contains(path, ".tmx")) {
        setNode(GXTMXTiledMap::create(path.c_str()));
    } else if (className == "GXParticleSystemQuad" && contains(path, ".plist")) {
        GXParticleSystemQuad* pParticles = GXParticleSystemQuad::create(path.c_str());
        if (pParticles) {
            // Places the particle system at the owner's origin.
            pParticles->setPosition(GXPointZero);
        }
        setNode(pParticles);
    } else if (className == "GXArmature") {
        return readArmature(fields);
    } else if (className == "GUIComponent") {
        return readWidgetTree(fields);
    } else {
        return false;
    }
    return true;
}

bool GXComRender::readSheetFrame(const ComponentFields& fields)
{
    size_t suffix = fields.plistFile.find(".plist");
    if (fields.className != "GXSprite" || suffix == std::string::npos) {
        return false;
    }
    // The image shares the plist's stem: "ui/hero.plist" gives "ui/hero.png".
    std::string image = fields.plistFile.substr(0, suffix) + ".png";
    GXSpriteFrameCache* pCache = GXSpriteFrameCache::sharedSpriteFrameCache();
    pCache->addSpriteFramesWithFile(fields.plistFile.c_str(), image.c_str());
    // The sprite creator stops the program on a frame the cache lacks; a
    // scene naming one is bad data, not a programming error.
    if (!pCache->spriteFrameByName(fields.path.c_str())) {
        return false;
    }
    setNode(GXSprite::createWithSpriteFrameName(fields.path.c_str()));
    return true;
}

bool GXComRender::readArmature(const ComponentFields& fields)
{
    std::string extension = upperExtension(fields.path);
    std::string name;
    // Only the extension decides the reader, in any letter case; a path with no dot gives empty
    // text and fails.
    if (extension == ".JSON" || extension == ".EXPORTJSON") {
        if (!armatureNameFromJson(fields.path, name)) {
            return false;
        }
    } else if (extension == ".CSB") {
        if (!armatureNameFromBinary(fields.path, name)) {
            return false;
        }
    } else {
        return false;
    }
    // The file goes to the shared armature data manager first, then the armature is created by the
    // name read from that file.
    GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(fields.path.c_str());
    GXArmature* pArmature = GXArmature::create(name.c_str());
    setNode(pArmature);
    // The movement is played only when one is named and the armature has an animation.
    if (pArmature && !fields.movement.empty() && pArmature->getAnimation()) {
        pArmature->getAnimation()->play(fields.movement.c_str(), -1, -1, -1, 10000);
    }
    return true;
}

bool GXComRender::readWidgetTree(const ComponentFields& fields)
{
    std::string extension = upperExtension(fields.path);
    GUIReader* pReader = GUIReader::sharedReader();
    ui::Widget* pWidget = nullptr;
    if (extension == ".JSON" || extension == ".EXPORTJSON") {
        pWidget = pReader->createWidgetFromJsonFile(fields.path.c_str());
    } else if (extension == ".CSB") {
        pWidget = pReader->createWidgetFromBinaryFile(fields.path.c_str());
    } else {
        return false;
    }
    // The group is made and becomes the node even when no widget could be read.
    ui::TouchGroup* pGroup = ui::TouchGroup::create();
    // A layout that cannot be read gives no widget; the group stays empty.
    if (pWidget) {
        pGroup->addWidget(pWidget);
    }
    setNode(pGroup);
    return true;
}

}  // namespace gx::extension
