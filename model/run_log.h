#pragma once
// The run log: an append-only list of lines, each with the keyword spans painted on it.
#include "model/controls.h"
#include "text/encoding.h"
#include "text/outside.h"

#include <string>
#include <vector>

namespace olv::model {

struct KeywordSpan {
    size_t start = 0;  // in characters of the line
    size_t length = 0; // in characters
    Rgb color = 0;
    bool bold = false;
    bool operator==(const KeywordSpan&) const = default;
};

struct LogLine {
    std::string text; // UTF-8
    std::vector<KeywordSpan> spans;
};

class RunLogObserver {
public:
    virtual ~RunLogObserver() = default;
    virtual void LineAppended(const LogLine& line) = 0;
    // Lines [first, end) received their keyword spans.
    virtual void LinesPainted(size_t first, size_t end) = 0;
};

class RunLog {
public:
    // One message is one line; a message holding line breaks becomes several lines, as the
    // rich text box makes of it. Concealed secrets are masked first, so they reach neither the
    // window, the console nor the saved and uploaded file.
    void Add(const std::string& message);
    // A secret (a password) that no line may show; an empty one is ignored.
    void Conceal(std::string secret) { secrets_.Add(std::move(secret)); }
    // The text with the concealed secrets masked, for texts shown elsewhere (message boxes).
    std::string Masked(std::string_view text) const { return secrets_.Masked(text); }
    // Outside text (a server's reply, a library's message) for a log line, read as UTF-8 or else
    // as Windows-1252. Secrets are masked on the text as it came (before its control characters
    // are replaced, which could split one) and again in that reading (which could make one).
    std::string OutsideLine(std::string_view outside) const {
        return text::SingleLine(Masked(text::Utf8OrCp1252(Masked(outside))));
    }
    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<LogLine>& MutableLines() { return lines_; }
    size_t Size() const { return lines_.size(); }
    const std::string& Last() const;
    // Every line followed by CR LF, in Windows-1252.
    std::string SavedText() const;

    void AddObserver(RunLogObserver* observer) { observers_.push_back(observer); }
    void RemoveObserver(RunLogObserver* observer) { std::erase(observers_, observer); }
    void NotifyPainted(size_t first, size_t end) const;

private:
    void Append(std::string text);
    std::vector<LogLine> lines_;
    std::vector<RunLogObserver*> observers_;
    text::Secrets secrets_;
};

} // namespace olv::model
