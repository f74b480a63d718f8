#include "model/keyword_painter.h"

#include "text/names.h"

namespace olv::model {

const char* const kSuccessBanner = "<<< PARABENS SISTEMA INSTALADO COM SUCESSO >>>";

KeywordPainter::KeywordPainter(std::vector<std::string> keywords) {
    for (const auto& keyword : keywords) {
        // Only the success banner is green; every other keyword is red.
        keywords_.push_back({text::FoldedText(keyword), keyword == kSuccessBanner ? kKeywordGreen : kKeywordRed});
    }
}

void KeywordPainter::PaintLine(LogLine& line) const {
    line.spans.clear();
    const std::u32string text = text::FoldedText(line.text);
    for (const auto& keyword : keywords_) {
        if (keyword.folded.empty())
            continue;
        // Each search starts where the previous occurrence ended.
        for (size_t at = text.find(keyword.folded); at != std::u32string::npos;
             at = text.find(keyword.folded, at + keyword.folded.size())) {
            line.spans.push_back({at, keyword.folded.size(), keyword.color, true});
        }
    }
}

void KeywordPainter::PaintNew(RunLog& log) {
    auto& lines = log.MutableLines();
    const size_t first = std::min(paintedLines_, lines.size());
    for (size_t i = first; i < lines.size(); ++i)
        PaintLine(lines[i]);
    paintedLines_ = lines.size();
    if (first < lines.size())
        log.NotifyPainted(first, lines.size());
}

void KeywordPainter::PaintAll(RunLog& log) {
    paintedLines_ = 0;
    PaintNew(log);
}

} // namespace olv::model
