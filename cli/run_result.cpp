#include "cli/run_result.h"

#include "cli/form_options.h"
#include "model/time_text.h"
#include "model/version.h"
#include "platform/json_text.h"
#include "text/encoding.h"

#include <cstdio>

namespace olv::cli {
namespace {

const char* const kFailurePrefix = "*** ";

std::string StatusMeaning(int status) {
    switch (status) {
    case kCompleted:
        return "concluído";
    case kAborted:
        return "instalação abortada";
    case kCompletedWithFailures:
        return "concluído com falhas";
    case kChecksFailed:
        return "não iniciada: a verificação antes da instalação falhou";
    case kInstallationBusy:
        return "instalação em uso por outra execução";
    case kResultNotWritten:
        return "concluído, resultado não gravado";
    default:
        return "interrompido";
    }
}

std::string Json(const std::string& value) {
    return platform::JsonString(value);
}

std::string JsonOrNull(const std::string& value) {
    return value.empty() ? "null" : Json(value);
}

std::string IsoTime(const platform::LocalTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return Json(stamp);
}

std::string JsonList(const std::vector<std::string>& values, const std::string& indent) {
    if (values.empty())
        return "[]";
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? ",\n" : "\n") + indent + "  " + Json(values[i]);
    return out + "\n" + indent + "]";
}

// The window's choices as the buttons were pressed, not the command line's words.
std::string Choices(app::TForm1& form, const Options& options) {
    const auto item = [](const model::RadioGroup& group) { return group.Items().at(group.ItemIndex()); };
    std::string boxes;
    for (const auto& [name, box] : NamedBoxes(form))
        boxes += (boxes.empty() ? "\n" : ",\n") + std::string("      ") + Json(name) + ": " +
                 (box->Checked() ? "true" : "false");
    const std::vector<std::string> presses =
        options.presses.empty() ? std::vector<std::string>{"Instalar"} : options.presses;
    return "{\n    \"raiz\": " + Json(form.Edit1.Text()) + ",\n    \"letra\": " + Json(form.Edit4.Text()) +
           ",\n    \"servidor\": " + Json(form.Edit5.Text()) +
           ",\n    \"instalacao\": " + Json(item(form.RadioGroup1)) +
           ",\n    \"tipo\": " + Json(item(form.RadioGroup2)) + ",\n    \"caixas\": {" + boxes +
           "\n    },\n    \"botoes\": " + JsonList(presses, "    ") + "\n  }";
}

} // namespace

void NoteRun(RunResult& r, bool aborted, const std::string& savedLog, const std::string& savedLogHere,
             std::optional<bool> logUploaded) {
    r.ran = true;
    r.aborted = r.aborted || aborted;
    r.savedLog = savedLog;
    r.savedLogHere = savedLogHere;
    r.logUploaded = logUploaded;
}

int ExitStatusOf(const RunResult& r, std::optional<int> stopStatus) {
    if (stopStatus)
        return *stopStatus;
    if (r.busy)
        return kInstallationBusy;
    if (r.refused)
        return kChecksFailed;
    if (r.aborted)
        return kAborted;
    return r.failureLines.empty() ? kCompleted : kCompletedWithFailures;
}

std::vector<std::string> FailureLines(const model::RunLog& log, size_t first) {
    std::vector<std::string> lines;
    for (size_t i = first; i < log.Size(); ++i) {
        if (log.Lines()[i].text.rfind(kFailurePrefix, 0) == 0)
            lines.push_back(log.Lines()[i].text);
    }
    return lines;
}

std::string SummaryText(const RunResult& r, const platform::LocaleFormat& locale) {
    std::string text = "Resumo\n  Tempo decorrido: " + model::ElapsedText(r.elapsedSeconds, locale) +
                       "\n  Linhas de falha (\"*** \"): " + std::to_string(r.failureLines.size()) + "\n";
    if (!r.savedLog.empty()) {
        // Where the Windows path is this computer's own (on Windows), it is said once.
        const bool sameHere = r.savedLogHere.empty() || r.savedLogHere == r.savedLog;
        text += "  Log salvo em: " + r.savedLog + (sameHere ? "" : " (" + r.savedLogHere + ")") + "\n";
    } else if (r.busy)
        text += "  Log não salvo: a instalação está em uso por outra execução.\n";
    else if (r.refused)
        text += "  Log não salvo: a instalação não começou (use --mesmo-assim para instalar assim mesmo).\n";
    else if (r.aborted)
        text += "  Log não salvo: a instalação foi abortada.\n";
    else if (!r.ran)
        text += "  Log não salvo: nenhuma instalação foi feita.\n";
    else
        text += "  Log não salvo: não foi possível gravar o arquivo.\n";
    if (r.logUploaded)
        text += *r.logUploaded ? "  Log enviado ao servidor.\n" : "  Log não enviado ao servidor.\n";
    if (r.restartNeeded)
        text += "  Reinicie o computador para concluir a instalação.\n";
    return text + "  Código de saída: " + std::to_string(r.exitStatus) + " (" + StatusMeaning(r.exitStatus) + ")\n";
}

std::string ResultJson(const RunResult& r, app::TForm1& form, const Options& options) {
    return "{\n  \"versao\": " + Json(model::kProgramVersion) +
           ",\n  \"computador\": " + Json(form.GetComputerNameFunc()) + ",\n  \"opcoes\": " + Choices(form, options) +
           ",\n  \"inicio\": " + IsoTime(r.start) + ",\n  \"fim\": " + IsoTime(r.end) +
           ",\n  \"linhas_de_falha\": " + JsonList(r.failureLines, "  ") +
           ",\n  \"log_salvo\": " + JsonOrNull(r.savedLog) +
           ",\n  \"log_salvo_neste_computador\": " + JsonOrNull(r.savedLogHere) +
           ",\n  \"log_enviado\": " + (r.logUploaded ? (*r.logUploaded ? "true" : "false") : "null") +
           ",\n  \"reiniciar\": " + (r.restartNeeded ? "true" : "false") +
           ",\n  \"codigo_de_saida\": " + std::to_string(r.exitStatus) + "\n}\n";
}

} // namespace olv::cli
