#include "dataaccess/registered_dictionaries.h"

#include "dataaccess/data_source_texts.h"
#include "dataaccess/outside_text.h"

namespace olv::dataaccess {

std::string ReadDictionary(platform::Registry& registry, const DictionaryPlace& place) {
    const auto opened = registry.CreateKey(place.root, place.key);
    if (!opened.status || !opened.key)
        return "";
    return OneLine(opened.key->ReadString(kDictionaryValue).value_or(""));
}

std::array<std::string, 3> ReadRegisteredDictionaries(model::RunContext& context) {
    std::array<std::string, 3> values;
    for (size_t i = 0; i < kDictionaryPlaces.size(); ++i) {
        values[i] = ReadDictionary(context.Os().registry, kDictionaryPlaces[i]);
        context.Log(kDictionaryPlaces[i].logPrefix + values[i]);
    }
    return values;
}

} // namespace olv::dataaccess
