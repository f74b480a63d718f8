// The settings file parser on any text: it accepts or names a mistake, nothing else.
#include "platform/settings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = olv::ParseSettings(text, "/fuzz/instalador.ini");
    if (parsed) {
        (void)parsed->Secrets();
    } else if (parsed.Message().empty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
