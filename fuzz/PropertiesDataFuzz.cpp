// The stored property records come back from the save as text a crash or an older or newer
// version may have left. Whatever the text, the reader must accept or refuse it cleanly, and
// what it accepts must come back unchanged from the text the game itself would store.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/progression/PropertiesData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto read = slicefall::PropertiesData::FromJson(text, error);
    if (!read) {
        if (error.empty()) {
            std::fputs("refused without saying why\n", stderr);
            std::abort();
        }
        return 0;
    }
    const std::string stored = read->ToJson();
    const auto again = slicefall::PropertiesData::FromJson(stored, error);
    if (!again || again->properties != read->properties) {
        std::fprintf(stderr, "stored text does not read back: %s (%s)\n", stored.c_str(),
                     error.c_str());
        std::abort();
    }
    return 0;
}
