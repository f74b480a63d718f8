#include "app/form_model.h"
#include "app/keyword_painter.h"

#include <gtest/gtest.h>

namespace olv::app {
namespace {

struct Case {
    std::string line;
    std::vector<KeywordSpan> spans;
};

constexpr Rgb R = kKeywordRed;
constexpr Rgb G = kKeywordGreen;

class PainterTest : public ::testing::TestWithParam<Case> {};

TEST_P(PainterTest, PaintsEveryOccurrenceWithoutRegardToCase) {
    RunLog log;
    log.Add(GetParam().line);
    KeywordPainter(KeywordList()).PaintAll(log);
    EXPECT_EQ(log.Lines().at(0).spans, GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PainterTest,
    ::testing::Values(Case{"*** Não Concluído", {{4, 3, R, true}}},
                      Case{"Erro ERRO erros", {{0, 4, R, true}, {5, 4, R, true}, {10, 4, R, true}}},
                      Case{"*** FALHA NO DOWNLOAD \\olvaxen", {{4, 5, R, true}}},
                      Case{"    <<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: 00:00:05",
                           {{4, 46, G, true}}},
                      Case{"Nome...: EMPRESA DEMONSTRACAO", {{0, 8, R, true}}},
                      Case{"Atenção, existe C:\\Program Files\\Common Files", {{0, 7, R, true}}},
                      Case{"NÃO nÃo não", {{0, 3, R, true}, {4, 3, R, true}, {8, 3, R, true}}},
                      Case{"Encontrado Servidor com Olvaxen na rede: SRV01", {{0, 39, R, true}}},
                      Case{"Setup - abortado", {{8, 8, R, true}}}, Case{"Download olvaxen.zip Concluído", {}},
                      Case{"", {}}));

TEST(PainterTest, IncrementalPaintingEqualsPaintingTheWholeLog) {
    RunLog incremental, whole;
    KeywordPainter stepwise(KeywordList()), once(KeywordList());
    const std::vector<std::string> lines = {"*Início: 01/02/2024", "*** Erro Connect: falha", "ok",
                                            "Versão Demonstração Empresa Nome...: X", "*** Não Criei C:\\a"};
    for (const auto& line : lines) {
        incremental.Add(line);
        whole.Add(line);
        stepwise.PaintNew(incremental);
        stepwise.PaintNew(incremental); // a second call changes nothing
    }
    once.PaintAll(whole);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(incremental.Lines()[i].spans, whole.Lines()[i].spans) << lines[i];
}

TEST(RunLogTest, SavesWindows1252WithCrLfAndSplitsMessagesAtLineBreaks) {
    RunLog log;
    log.Add("Não");
    log.Add("a\r\nb");
    EXPECT_EQ(log.Size(), 3u);
    EXPECT_EQ(log.SavedText(), "N\xE3o\r\na\r\nb\r\n");
}

} // namespace
} // namespace olv::app
