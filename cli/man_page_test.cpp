// The manual page the build writes says what --help says, word for word.
#include "cli/options.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace olv::cli {
namespace {

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string Unescaped(std::string line) {
    const std::pair<std::string, std::string> escapes[] = {{"\\&", ""}, {"\\-", "-"}, {"\\e", "\\"}};
    for (const auto& [from, to] : escapes) {
        for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
            line.replace(at, from.size(), to);
    }
    return line;
}

// The page's text from its synopsis on, as a reader sees it: requests dropped, a bold term kept.
std::string PageText(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    bool started = false;
    for (std::string line; std::getline(in, line);) {
        started = started || line == ".SH SINOPSE";
        if (!started)
            continue;
        if (line.rfind(".B ", 0) == 0)
            text += Unescaped(line.substr(3)) + "\n";
        else if (line.rfind(".", 0) != 0)
            text += Unescaped(line) + "\n";
    }
    return text;
}

// The help without its headings ("Código de saída:"), which the page makes section titles.
std::string HelpBody() {
    std::istringstream in(HelpText());
    std::string body;
    for (std::string line; std::getline(in, line);) {
        const bool heading = !line.empty() && line[0] != ' ' && line.back() == ':';
        if (!heading)
            body += line + "\n";
    }
    return body;
}

TEST(ManPageTest, SaysWhatTheHelpSays) {
    const std::string page = PageText(OLV_BINARY_DIR "/instalador.1");
    ASSERT_FALSE(page.empty()) << "no manual page in the build";
    EXPECT_EQ(Words(page), Words(HelpBody()));
}

} // namespace
} // namespace olv::cli
