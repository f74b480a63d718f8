#include "tools/write_permissions.h"

#include "text/encoding.h"

namespace olv::tools {

void TestWritePermissions(model::RunContext& run, const std::string& letter, const std::vector<std::string>& folders) {
    auto& files = run.Os().files;
    if (!files.DirectoryExists(letter + "\\olvaxen")) {
        run.Log("*** Não encontrei " + letter + "\\olvaxen: nenhuma permissão testada.");
        return;
    }
    for (const auto& folder : folders) {
        const std::string path = letter + folder + "permis" + std::to_string(run.Os().clock.Now().millisecond) + ".txt";
        // The text goes in the system's 8-bit code page, as the ERP's programs write.
        const std::string bytes = text::Utf8ToCp1252("Teste de permissao gravar em " + path);
        // Written durably, which a busy disk or a share holds long: beside the window's events.
        const Status written = run.BesideEvents([&] { return files.WriteFile(path, bytes); });
        if (written)
            run.Log("Consegui gravar : " + path + " Permissões=Ok ");
        else
            run.Log("*** Não consegui gravar : " + path + " Permissões? " + written.message);
    }
}

} // namespace olv::tools
