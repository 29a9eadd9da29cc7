#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "extensions/studio/components/ComponentData.h"
#include "extensions/studio/readers/BinLoader.h"

namespace gx::test {

// One component entry, either parsed from JSON text or attached from a binary
// tree file; data() is what readFromData takes.
class ComponentEntry {
public:
    static std::unique_ptr<ComponentEntry> fromJson(const std::string& json);
    // A generated file under "components/", by its stem and form ("json" or "csb").
    static std::unique_ptr<ComponentEntry> fromFile(const std::string& stem, const std::string& form);

    void* data() { return &m_data; }
    bool valid() const { return m_data.pJsonValue || m_data.pBinNode; }

private:
    rapidjson::Document m_document;
    std::vector<char> m_bytes;
    extension::BinLoader m_loader;
    extension::ComponentData m_data;
};

}  // namespace gx::test
