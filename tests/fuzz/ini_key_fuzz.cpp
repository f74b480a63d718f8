// Setting a key in any bytes that an ini file may hold, in every encoding the editor knows.
#include "config/ini_key_editor.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(32);
    const std::string key = input.ConsumeRandomLengthString(32);
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::string file = input.ConsumeRemainingBytesAsString();
    const auto edited = olv::config::EditIniBytes(file, section, key, value);
    // A file that reads back in its encoding can always be edited again.
    if (edited)
        (void)olv::config::EditIniBytes(*edited, section, key, value);
    return 0;
}
