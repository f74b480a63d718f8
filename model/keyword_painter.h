#pragma once
// Paints the log's keywords: every occurrence, found without regard to letter case (accented
// letters included) and also inside longer words, is coloured and made bold.
#include "model/run_log.h"

#include <string>
#include <vector>

namespace olv::model {

constexpr Rgb kKeywordRed = 0xFF0000;
constexpr Rgb kKeywordGreen = 0x008000;
extern const char* const kSuccessBanner;

class KeywordPainter {
public:
    explicit KeywordPainter(std::vector<std::string> keywords);
    // Paints the lines added since the last call. A keyword never spans a line break, so
    // this equals painting the whole log again.
    void PaintNew(RunLog& log);
    // Paints every line from scratch (what the window did on each call).
    void PaintAll(RunLog& log);

private:
    void PaintLine(LogLine& line) const;

    struct Keyword {
        std::u32string folded;
        Rgb color;
    };
    std::vector<Keyword> keywords_;
    size_t paintedLines_ = 0;
};

} // namespace olv::model
