#include "dataaccess/data_source_texts.h"

#include "text/encoding.h"
#include "text/names.h"

namespace olv::dataaccess {
namespace {

std::string Upper(const std::string& text) {
    std::u32string letters = text::DecodeUtf8(text);
    for (char32_t& c : letters)
        c = text::FoldCase(c);
    return text::EncodeUtf8(letters);
}

// Every occurrence, left to right, none overlapping; an empty pattern replaces nothing.
std::string ReplaceAll(const std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty())
        return text;
    std::string out;
    size_t start = 0;
    for (size_t found = text.find(pattern); found != std::string::npos; found = text.find(pattern, start)) {
        out.append(text, start, found - start);
        out += replacement;
        start = found + pattern.size();
    }
    return out + text.substr(start);
}

} // namespace

std::string AttributeBlock(const std::vector<std::string>& entries) {
    std::string block;
    for (const auto& entry : entries)
        block += entry + '\0';
    return block + '\0';
}

std::vector<std::string> RemoveAndAddList(const std::string& cDSNName, const std::string& cDataBase,
                                          const std::string& cExclusive, const std::string& cDescription) {
    return {"DSN=" + cDSNName, "Dd=" + cDataBase, "Exclusive=" + cExclusive, "Description=" + cDescription};
}

std::vector<std::string> CreationList(const std::string& cDSNName, const std::string& cDataBase,
                                      const std::string& cExclusive, const std::string& cDescription) {
    return {"DSN=" + cDSNName, "DBQ=" + cDataBase, "Exclusive=" + cExclusive, "Description= " + cDescription,
            "CREATE_DB=\"" + cDataBase + "\""};
}

std::string ConfigDsnParameters(const std::string& dictionary) {
    return std::string("/A {CONFIGDSN ") + "\"" + kDriverName + "\"" + " \"" + "DSN=DTVDAT|Server=" + "localhost" +
           "|Database=" + dictionary + "\"}";
}

std::string RepairDictionaryPath(const std::string& path, const std::string& installRoot,
                                 const std::string& serverLetter) {
    std::string repaired = ReplaceAll(Upper(path), Upper(serverLetter), Upper(installRoot));
    repaired = ReplaceAll(repaired, "\\\\", "\\");
    return ReplaceAll(Upper(repaired), "DTVDAT_S", "DTVDAT_C");
}

} // namespace olv::dataaccess
