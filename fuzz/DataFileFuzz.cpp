// The data file is checked once at start-up by building both scenes from it. Whatever the file
// holds, that check must refuse it with its one DataError line or build the scenes cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/DataFile.h"
#include "game/startup/GameScenes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const slicefall::DataFile file = slicefall::DataFile::Parse(text, "fuzz.json");
        slicefall::GameScenes::Check(file);
    } catch (const slicefall::DataError&) {
    }
    return 0;
}
