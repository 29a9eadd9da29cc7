/*
 * Builds component entries for readFromData: JSON text is parsed into a document the entry owns,
 * and a binary tree file is loaded from a byte copy the entry owns. The pointers placed in the
 * component data point into the entry, so they last as long as the entry does. A failed parse or
 * load sets no pointer.
 */
#include "tests/components/ComponentTestSupport.h"

#include "tests/harness/GXResources.h"

namespace gx::test {

std::unique_ptr<ComponentEntry> ComponentEntry::fromJson(const std::string& json)
{
    auto entry = std::make_unique<ComponentEntry>();
    // The document is parsed inside the entry, so the pointer stored next refers to memory the
    // entry owns.
    if (!entry->m_document.Parse(json.c_str()).HasParseError()) {
        entry->m_data.pJsonValue = &entry->m_document;
    }
    return entry;
}

std::unique_ptr<ComponentEntry> ComponentEntry::fromFile(const std::string& stem, const std::string& form)
{
    std::vector<unsigned char> bytes = readResource("components/" + stem + "." + form);
    // Any form other than "json" is loaded as a binary tree.
    if (form == "json") {
        return fromJson(std::string(bytes.begin(), bytes.end()));
    }
    auto entry = std::make_unique<ComponentEntry>();
    // The bytes are copied into the entry before loading, so the buffer handed to the loader lasts
    // as long as the entry.
    entry->m_bytes.assign(bytes.begin(), bytes.end());
    if (entry->m_loader.ReadBinaryBuffer(entry->m_bytes.data(), entry->m_bytes.size())) {
        entry->m_data.pBinNode = entry->m_loader.GetRootBinNode();
        entry->m_data.pBinLoader = &entry->m_loader;
    }
    return entry;
}

}  // namespace gx::test
