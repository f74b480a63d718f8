#pragma once
// A library's error codes in the program's own words: a table of rows (code, kind, text) that
// the library's backend looks a code up in.
#include "platform/status.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace olv::platform {

template <typename Code> struct ErrorMeaning {
    Code code;
    ErrorKind kind;
    const char* text;
};

// The row of `code`; null when the table has none.
template <typename Code, std::size_t N>
const ErrorMeaning<Code>* FindMeaning(const ErrorMeaning<Code> (&table)[N], Code code) {
    const auto* row = std::find_if(std::begin(table), std::end(table),
                                   [code](const ErrorMeaning<Code>& m) { return m.code == code; });
    return row == std::end(table) ? nullptr : row;
}

} // namespace olv::platform
