/*
 * Keeps one shared registry of armature, animation and texture records by id. For each config file
 * path it also keeps the ids and sprite-sheet plists loaded from it, so removeArmatureFileInfo can
 * unload everything that file brought in. The three dictionaries are retained in init and released
 * in the destructor. The per-file lists live in relativeDatas keyed by path, with a null path
 * stored as an empty string, and sprite sheets load through a separate shared loader.
 */
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"

#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"

namespace gx::extension {

namespace {

// Created on first use by sharedArmatureDataManager. It stays null if init fails, so the next call
// tries again.
GXArmatureDataManager* s_sharedArmatureDataManager = nullptr;

std::string pathOrEmpty(const char* path)
{
    return path ? path : "";
}

// Skips a null dictionary, a null or empty id, or a null record. Otherwise it records the id under
// its file and stores the record; a repeated id is appended to the file's list again.
void storeRecord(GXDictionary* dictionary, std::vector<std::string>& fileNames, const char* id, GXObject* record)
{
    if (!dictionary || !id || !*id || !record) {
        return;
    }
    fileNames.push_back(id);
    dictionary->setObject(record, id);
}

GXObject* findRecord(GXDictionary* dictionary, const char* id)
{
    if (!dictionary || !id) {
        return nullptr;
    }
    // Unlike storing and removing, an empty id is still looked up here.
    return dictionary->objectForKey(std::string(id));
}

void removeRecord(GXDictionary* dictionary, const char* id)
{
    if (dictionary && id && *id) {
        dictionary->removeObjectForKey(std::string(id));
    }
}

}  // namespace

GXArmatureDataManager* GXArmatureDataManager::sharedArmatureDataManager()
{
    if (!s_sharedArmatureDataManager) {
        s_sharedArmatureDataManager = new GXArmatureDataManager();
        if (!s_sharedArmatureDataManager->init()) {
            delete s_sharedArmatureDataManager;
            s_sharedArmatureDataManager = nullptr;
        }
    }
    return s_sharedArmatureDataManager;
}

GXArmatureDataManager::~GXArmatureDataManager()
{
    // Each dictionary is emptied and then released, balancing the retain in init; null entries are
    // skipped.
    for (GXDictionary* dictionary : {animationDatas, armatureDatas, textureDatas}) {
        if (dictionary) {
            dictionary->removeAllObjects();
            dictionary->release();
        }
    }
    relativeDatas.clear();
}

bool GXArmatureDataManager::init()
{
    // The retain here pairs with the release in the destructor.
    for (GXDictionary** dictionary : {&armatureDatas, &animationDatas, &textureDatas}) {
        *dictionary = GXDictionary::create();
        (*dictionary)->retain();
    }
    return true;
}

void GXArmatureDataManager::addArmatureFileInfo(const char* configFilePath)
{
    // The path's entry exists before reading starts, so the file has lists even if nothing is
    // added to them.
    addRelativeData(configFilePath);
    autoLoadSpriteFile = true;
    GXDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(configFilePath);
}

void GXArmatureDataManager::addArmatureFileInfo(const char* imagePath, const char* plistPath,
                                                const char* configFilePath)
{
    addRelativeData(configFilePath);
    autoLoadSpriteFile = false;
    GXDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(configFilePath);
    // The explicit plist is recorded under the config path, so removing the config also removes
    // its frames.
    addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
}

void GXArmatureDataManager::removeArmatureFileInfo(const char* configFilePath)
{
    const std::string path = pathOrEmpty(configFilePath);
    // For an unknown path getRelativeData creates an empty entry. Removing a path that was never
    // loaded therefore only erases that entry and tells the helper.
    const GXRelativeData* data = getRelativeData(path.c_str());
    for (const std::string& name : data->armatures) {
        removeArmatureData(name.c_str());
    }
    for (const std::string& name : data->animations) {
        removeAnimationData(name.c_str());
    }
    for (const std::string& name : data->textures) {
        removeTextureData(name.c_str());
    }
    for (const std::string& plist : data->plistFiles) {
        GXSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(plist.c_str());
    }
    // The entry is erased only after its lists have been used, since data points into it.
    relativeDatas.erase(path);
    GXDataReaderHelper::sharedDataReaderHelper()->removeConfigFile(path.c_str());
}

void GXArmatureDataManager::addArmatureData(const char* id, GXArmatureData* armatureData, const char* configFilePath)
{
    if (armatureDatas) {
        // getRelativeData creates the file's entry if addRelativeData never ran for that path.
        storeRecord(armatureDatas, getRelativeData(configFilePath)->armatures, id, armatureData);
    }
}

GXArmatureData* GXArmatureDataManager::getArmatureData(const char* id)
{
    return static_cast<GXArmatureData*>(findRecord(armatureDatas, id));
}

void GXArmatureDataManager::removeArmatureData(const char* id)
{
    removeRecord(armatureDatas, id);
}

void GXArmatureDataManager::addAnimationData(const char* id, GXAnimationData* animationData, const char* configFilePath)
{
    if (animationDatas) {
        storeRecord(animationDatas, getRelativeData(configFilePath)->animations, id, animationData);
    }
}

GXAnimationData* GXArmatureDataManager::getAnimationData(const char* id)
{
    return static_cast<GXAnimationData*>(findRecord(animationDatas, id));
}

void GXArmatureDataManager::removeAnimationData(const char* id)
{
    removeRecord(animationDatas, id);
}

void GXArmatureDataManager::addTextureData(const char* id, GXTextureData* textureData, const char* configFilePath)
{
    if (textureDatas) {
        storeRecord(textureDatas, getRelativeData(configFilePath)->textures, id, textureData);
    }
}

GXTextureData* GXArmatureDataManager::getTextureData(const char* id)
{
    return static_cast<GXTextureData*>(findRecord(textureDatas, id));
}

void GXArmatureDataManager::removeTextureData(const char* id)
{
    removeRecord(textureDatas, id);
}

void GXArmatureDataManager::addRelativeData(const char* configFilePath)
{
    // try_emplace keeps the existing entry and its lists when the same file is added again.
    relativeDatas.try_emplace(pathOrEmpty(configFilePath));
}

GXRelativeData* GXArmatureDataManager::getRelativeData(const char* configFilePath)
{
    return &relativeDatas[pathOrEmpty(configFilePath)];
}

bool GXArmatureDataManager::hasRelativeData(const char* configFilePath) const
{
    // Unlike getRelativeData, this never creates an entry.
    return relativeDatas.count(pathOrEmpty(configFilePath)) > 0;
}

void GXArmatureDataManager::addSpriteFrameFromFile(const char* plistPath, const char* imagePath,
                                                   const char* configFilePath)
{
    getRelativeData(configFilePath)->plistFiles.push_back(pathOrEmpty(plistPath));
    GXArmatureSheetLoader::sharedArmatureSheetLoader()->addSpriteFrameFromFile(plistPath, imagePath);
}

GXArmatureSheetLoader* GXArmatureSheetLoader::sharedArmatureSheetLoader()
{
    // A function-local static, built on first use and never deleted by the manager.
    static GXArmatureSheetLoader s_loader;
    return &s_loader;
}

void GXArmatureSheetLoader::addSpriteFrameFromFile(const char* plistPath, const char* imagePath)
{
    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plistPath, imagePath);
}

}  // namespace gx::extension
