// Cost of painting the log's keywords as the log grows: painting the whole log on every call
// against painting only the lines added since the previous call.
#include "model/form_model.h"
#include "model/keyword_painter.h"

#include <benchmark/benchmark.h>

namespace {

using olv::model::KeywordList;
using olv::model::KeywordPainter;
using olv::model::RunLog;

const char* const kLines[] = {
    "Download: /www/olvaxen/publico/programas/finora.zip -> C:\\olvaxen\\install\\finora.zip",
    "finora.zip Concluído",
    "Arquivos Descompactados: 12",
    "*** Download rel11_total.zip  Não Concluído",
    "*** Erro Connect: Falha na conexão",
    "Nome...: EMPRESA DEMONSTRACAO",
};

RunLog MakeLog(int lines) {
    RunLog log;
    for (int i = 0; i < lines; ++i)
        log.Add(kLines[i % std::size(kLines)]);
    return log;
}

void WholeLogEveryCall(benchmark::State& state) {
    RunLog log = MakeLog(static_cast<int>(state.range(0)));
    KeywordPainter painter(KeywordList());
    for (auto _ : state) {
        log.Add("Pastas criadas.");
        painter.PaintAll(log);
    }
    state.SetComplexityN(state.range(0));
}

void NewLinesOnly(benchmark::State& state) {
    RunLog log = MakeLog(static_cast<int>(state.range(0)));
    KeywordPainter painter(KeywordList());
    painter.PaintAll(log);
    for (auto _ : state) {
        log.Add("Pastas criadas.");
        painter.PaintNew(log);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(WholeLogEveryCall)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(NewLinesOnly)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

} // namespace

BENCHMARK_MAIN();
