/*
 * Keeps one changeable record per attribute number in a map whose insertions move nothing, so a
 * returned reference stays valid until resetAttributeData clears them all.
 */
#include "data/AssetData.h"

#include <map>

namespace vk::data {

namespace {
std::map<int, AttributeRecord>& attributeData()
{
    static std::map<int, AttributeRecord> records;
    return records;
}
} // namespace

AttributeRecord& AssetData::getAttributeData(int n)
{
    auto& records = attributeData();
    auto it = records.find(n);
    if (it == records.end()) {
        // For n = 3 this makes "attribute3" and "icon_attribute3".
        it = records
                 .emplace(n, AttributeRecord{"attribute" + std::to_string(n),
                                             "icon_attribute" + std::to_string(n)})
                 .first;
    }
    return it->second;
}

void AssetData::resetAttributeData()
{
    attributeData().clear();
}

} // namespace vk::data
