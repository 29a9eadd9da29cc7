#pragma once

#include <string>
#include <vector>

#include "engine/foundation/GXObject.h"

namespace gx::extension {

// What one read of an armature file knows while it runs.
struct _DataInfo {
    // Multiplies the positions read.
    float contentScale = 1.0f;
    // The path as the caller gave it: the key the manager files the records under.
    std::string filename;
    // The folder of the path with its last "/", or empty.
    std::string baseFilePath;
    // Version of an XML file's root; a root without one reads as an old file.
    float xmlVersion = 0.0f;
    // Version of the armature read last. A file with animations but no
    // armature reads them as the oldest format.
    float dataVersion = 0.1f;
};

// Reads armature files into records and registers them with the data
// manager. Each path is read once until it is removed again.
class GXDataReaderHelper : public GXObject {
public:
    static GXDataReaderHelper* sharedDataReaderHelper();

    void addDataFromFile(const char* filePath);
    // Forgets that the path was read, so that the next addDataFromFile reads it again.
    void removeConfigFile(const char* configFile);
    // Parses JSON text; text that is no JSON registers nothing.
    void addDataFromJsonContent(const std::string& fileContent, _DataInfo* dataInfo);
    // Parses XML text; text that is no XML registers nothing.
    void addDataFromXmlContent(const std::string& fileContent, _DataInfo* dataInfo);
    // Reads a binary tree file; bytes the loader refuses register nothing.
    void addDataFromBinaryContent(const std::string& fileContent, _DataInfo* dataInfo);

    const std::vector<std::string>& getConfigFileList() const { return configFileList; }

private:
    std::vector<std::string> configFileList;
};

}  // namespace gx::extension
