// Cached layout rows from the asset database: any text either reads back as a list of child
// records that writes out and reads back the same, or is refused; it never crashes or throws.
#include "mobile/utils/UiLayoutRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using vk::mobile::utils::UiLayoutRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto records = UiLayoutRecord::parse(text);
    if (records) {
        const std::string written = UiLayoutRecord::toText(*records);
        auto again = UiLayoutRecord::parse(written);
        if (!again || UiLayoutRecord::toText(*again) != written) {
            std::abort();
        }
    }
    return 0;
}
