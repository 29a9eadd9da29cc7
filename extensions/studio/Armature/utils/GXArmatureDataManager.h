#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "extensions/studio/Armature/GXDatas.h"

namespace gx::extension {

// What one armature file brought in, so that the file can be removed as a unit.
struct GXRelativeData {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

// The process-wide registry of armature, animation and texture records, by
// name. Names are global: a record stored under a name already present
// replaces the earlier one, and both files then list the name.
class GXArmatureDataManager : public GXObject {
public:
    // Created on first use; lives for the whole process.
    static GXArmatureDataManager* sharedArmatureDataManager();

    ~GXArmatureDataManager() override;

    virtual bool init();
    // Reads the file, loading the sprite sheets the file itself names.
    void addArmatureFileInfo(const char* configFilePath);
    // Reads the file, ignoring the sheets it names, and loads exactly the one given.
    void addArmatureFileInfo(const char* imagePath, const char* plistPath, const char* configFilePath);
    // Removes every record and sheet the file brought in; the file may then be read again.
    virtual void removeArmatureFileInfo(const char* configFilePath);

    void addArmatureData(const char* id, GXArmatureData* armatureData, const char* configFilePath = "");
    GXArmatureData* getArmatureData(const char* id);
    void removeArmatureData(const char* id);
    void addAnimationData(const char* id, GXAnimationData* animationData, const char* configFilePath = "");
    GXAnimationData* getAnimationData(const char* id);
    void removeAnimationData(const char* id);
    void addTextureData(const char* id, GXTextureData* textureData, const char* configFilePath = "");
    GXTextureData* getTextureData(const char* id);
    void removeTextureData(const char* id);

    void addRelativeData(const char* configFilePath);
    // Never null: a path without a record gets an empty one.
    GXRelativeData* getRelativeData(const char* configFilePath);
    bool hasRelativeData(const char* configFilePath) const;

    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath, const char* configFilePath = "");
    bool isAutoLoadSpriteFile() const { return autoLoadSpriteFile; }

    GXDictionary* getArmatureDatas() const { return armatureDatas; }
    GXDictionary* getAnimationDatas() const { return animationDatas; }
    GXDictionary* getTextureDatas() const { return textureDatas; }

private:
    GXDictionary* armatureDatas = nullptr;
    GXDictionary* animationDatas = nullptr;
    GXDictionary* textureDatas = nullptr;
    bool autoLoadSpriteFile = false;
    std::map<std::string, GXRelativeData> relativeDatas;
};

// Loads armature sprite sheets into the sprite-frame cache.
class GXArmatureSheetLoader {
public:
    static GXArmatureSheetLoader* sharedArmatureSheetLoader();
    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath);
};

}  // namespace gx::extension
