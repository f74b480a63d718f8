#include "model/run_log.h"

#include "text/encoding.h"

namespace olv::model {

void RunLog::Add(const std::string& text) {
    const std::string message = secrets_.Masked(text);
    size_t start = 0;
    for (;;) {
        const size_t end = message.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Append(message.substr(start));
            return;
        }
        Append(message.substr(start, end - start));
        start = end + ((message[end] == '\r' && end + 1 < message.size() && message[end + 1] == '\n') ? 2 : 1);
        if (start == message.size())
            return;
    }
}

void RunLog::Append(std::string text) {
    lines_.push_back(LogLine{std::move(text), {}});
    for (auto* observer : observers_)
        observer->LineAppended(lines_.back());
}

const std::string& RunLog::Last() const {
    static const std::string empty;
    return lines_.empty() ? empty : lines_.back().text;
}

std::string RunLog::SavedText() const {
    std::string text;
    for (const auto& line : lines_)
        text += text::Utf8ToCp1252(line.text) + "\r\n";
    return text;
}

void RunLog::NotifyPainted(size_t first, size_t end) const {
    for (auto* observer : observers_)
        observer->LinesPainted(first, end);
}

} // namespace olv::model
