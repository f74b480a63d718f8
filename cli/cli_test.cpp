// The unattended mode, run as the technician runs it: the real program in a temporary drive map.
#include "tests/support/closed_port.h"
#include "tests/support/ftp_server.h"
#include "tests/support/install_support.h"
#include "tests/support/sandbox.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace olv::cli {
namespace {

struct Result {
    int status = -1;
    std::string output;
};

class UnattendedTest : public ::testing::Test {
protected:
    UnattendedTest() {
        settingsFile = drives.Root() / "instalador.ini";
        const std::string port = std::to_string(closedPort.Number());
        std::ofstream(settingsFile) << "[ftp]\nhost = 127.0.0.1\nporta = " << port
                                    << "\nsenha = segredo-do-teste\n"
                                       "[paginas]\nendereco_publico = http://127.0.0.1:"
                                    << port << "/\n[unidades]\nC = C\nS = S\n";
    }

    Result Run(const std::string& arguments) const {
        const std::string command =
            "INSTALADOR_TESTE_PASSO_MS=0 '" OLV_BINARY_DIR "/instalador' --unattended " + arguments + " 2>&1";
        Result result;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buffer;
        while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
            result.output.append(buffer.data(), got);
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    std::string WithSettings() const { return "--configuracoes '" + settingsFile.string() + "' "; }

    test::TempDriveMap drives;
    test::ClosedPort closedPort;
    std::filesystem::path settingsFile;
};

TEST_F(UnattendedTest, RunsTheInstallationAndPrintsEveryLine) {
    const Result r = Run(WithSettings() + "--desmarcar Todos --marcar 'criar pastas' --estacao --reinstalar");
    EXPECT_EQ(r.status, 0) << r.output;
    // The window's creation reads the data source's three places first.
    EXPECT_EQ(
        r.output.rfind("WOW6432Node: \ndeve estar vazio: HKEY_LOCAL_MACHINE: \n--> HKEY_CURRENT_USER: \n*Início: ", 0),
        0u)
        << r.output;
    EXPECT_NE(r.output.find("\nPastas criadas.\n"), std::string::npos);
    EXPECT_NE(r.output.find("<<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: "), std::string::npos);
    EXPECT_EQ(r.output.find("segredo-do-teste"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(drives.Host("C:\\OLVAXEN\\NF-e\\Xml\\Recebidos")));
}

TEST_F(UnattendedTest, PressesButtonsInOrderWithoutARun) {
    const Result r = Run(WithSettings() + "--raiz 'S:\\' --press Fechar --press Instalar");
    EXPECT_EQ(r.status, 0) << r.output;
    // "Fechar" closes the window: nothing after it is pressed.
    EXPECT_EQ(r.output.find("*Início"), std::string::npos) << r.output;
}

TEST_F(UnattendedTest, ReportsBadUsageWithStatusTwo) {
    struct Case {
        std::string arguments, message;
    };
    for (const Case& c : {Case{"--nada", "instalador: opção desconhecida: --nada"},
                          Case{"--raiz", "instalador: a opção --raiz precisa de um valor"},
                          Case{WithSettings() + "--press Voar", "instalador: botão desconhecido: \"Voar\""},
                          Case{WithSettings() + "--marcar Tudo", "instalador: caixa desconhecida: \"Tudo\""},
                          Case{"--configuracoes /nao/existe.ini",
                               "instalador: Arquivo de configurações não encontrado: /nao/existe.ini"}}) {
        const Result r = Run(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        // A line of its own; options wrong for the window come after the lines of its creation.
        EXPECT_NE(("\n" + r.output).find("\n" + c.message + "\n"), std::string::npos) << r.output;
    }
}

TEST_F(UnattendedTest, AMalformedSettingsFileIsNamedWithItsLine) {
    std::ofstream(settingsFile) << "[ftp]\nporta = x\n";
    const Result r = Run(WithSettings());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "instalador: " + settingsFile.string() + ", linha 2: porta inválida \"x\"\n");
}

// Settings that set nothing, or a path that cannot be a settings file (a folder, a pipe that
// would wait for ever for a writer), stop the program like any other mistake in the file.
TEST_F(UnattendedTest, SettingsThatSetNothingOrAreNoFileAreRefused) {
    const std::string path = settingsFile.string();
    struct Case {
        std::function<void()> make;
        std::string message;
    };
    const Case cases[] = {
        {[&] { std::ofstream(settingsFile, std::ios::trunc); }, path + ", linha 1: nenhuma seção no arquivo"},
        {[&] { std::ofstream(settingsFile) << "; [ftp]\n# senha = x\n"; },
         path + ", linha 2: nenhuma seção no arquivo"},
        {[&] { std::ofstream(settingsFile) << "[modelos]\nsenha_nota = x\n"; },
         path + ", linha 2: chave desconhecida \"SENHA_NOTA\""},
        {[&] {
             std::filesystem::remove(settingsFile);
             std::filesystem::create_directory(settingsFile);
         },
         "Arquivo de configurações não é um arquivo comum: " + path},
        {[&] {
             std::filesystem::remove(settingsFile);
             ASSERT_EQ(::mkfifo(settingsFile.c_str(), 0600), 0);
         },
         "Arquivo de configurações não é um arquivo comum: " + path},
    };
    for (const Case& c : cases) {
        c.make();
        const Result r = Run(WithSettings());
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.output, "instalador: " + c.message + "\n");
    }
}

TEST_F(UnattendedTest, ADriveWhoseFolderIsMissingIsReportedAtStart) {
    std::ofstream(settingsFile, std::ios::app) << "T = falta\n";
    const Result r = Run(WithSettings() + "--press Fechar");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')),
              "*** Pasta da unidade T: não encontrada: " + (drives.Root() / "falta").string() + " ([unidades] de " +
                  settingsFile.string() + ")");
}

// Text typed as the install root is only text: without a drive, on a map without C:, the run
// says what it could not do, and never crashes.
TEST_F(UnattendedTest, ARootWithoutADriveGivesLinesNotACrash) {
    std::ofstream(settingsFile) << "[ftp]\nhost = 127.0.0.1\nporta = " << closedPort.Number()
                                << "\n[unidades]\nS = S\n";
    const Result r = Run(WithSettings() + "--raiz olvaxen");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("\n*** Download cnxsetup.zip Não Concluído."), std::string::npos) << r.output;
}

// A server whose reply echoes the password and carries a forged success line: the console, the
// saved log and the uploaded log show neither.
TEST_F(UnattendedTest, AHostileServerReplyReachesNoLogAsAPasswordOrAForgedLine) {
    test::FtpServer server({"--answer", "RETR=550 {password} ilegivel.\\r    <<< PARABENS forjado >>>"});
    server.Put("/www/olvaxen/publico/instaladores/apoio.ico", "icone");
    Settings settings;
    server.Configure(settings);
    std::ofstream(settingsFile) << "[ftp]\nhost = 127.0.0.1\nporta = " << settings.ftpPort
                                << "\nsenha = " << settings.ftpPassword << "\n[unidades]\nC = C\nS = S\n";
    const Result r = Run(WithSettings() + "--desmarcar Todos --marcar 'criar pastas' --estacao --reinstalar");
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> uploads;
    for (const auto& entry : std::filesystem::directory_iterator(server.Local("/www/olvaxen/instalacoes")))
        uploads.push_back(entry.path().filename().string());
    ASSERT_EQ(uploads.size(), 1u);
    const std::string saved = drives.ReadFile("C:\\OLVAXEN\\tmp\\" + uploads[0]);
    const std::string uploaded = server.Read("/www/olvaxen/instalacoes/" + uploads[0]);
    for (const std::string& text : {r.output, saved, uploaded}) {
        EXPECT_EQ(text.find(settings.ftpPassword), std::string::npos) << text;
        EXPECT_NE(text.find(" 550 **** ilegivel.?    <<< PARABENS forjado >>>"), std::string::npos) << text;
        EXPECT_EQ(text.find("\n    <<< PARABENS forjado"), std::string::npos) << text;
    }
}

TEST_F(UnattendedTest, HelpListsTheOptionsAndExitStatus) {
    const Result r = Run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* text : {"--press", "--raiz", "--letra", "--servidor", "--reinstalar", "--estacao", "--marcar",
                             "--configuracoes", "Código de saída"})
        EXPECT_NE(r.output.find(text), std::string::npos) << text;
}

// Buttons whose outcome the window shows outside the log print it after the press.
TEST_F(UnattendedTest, MaintenanceButtonsPrintWhatTheWindowWouldShow) {
    std::ofstream(settingsFile, std::ios::app) << "[ferramentas]\nregedit.exe =\n";
    for (const char* folder : {"S:\\olvaxen\\exe", "S:\\olvaxen\\dat", "S:\\olvaxen\\connx"})
        std::filesystem::create_directories(drives.Host(folder));
    const Result r = Run(WithSettings() + "--press 'Descobrir Servidor' --press Check-List --press Permissões "
                                          "--press RegEdit --press Config");
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> lines;
    std::istringstream text(r.output);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    EXPECT_TRUE(test::ContainsInOrder(
        lines, {"CDD Novo: S:\\olvaxen\\dat\\dtvdat_s.cdd", "Situação da letra: Já existe.",
                "Situação do servidor: \\\\SERVIDOR\\c não encontrado.   \\\\SERVER\\c não encontrado.",
                "Situação do CDD Novo: Não encontrado.", "[ ] - Se for uma re-instalação, conferir pasta DAT",
                "[ ] Download emulador Bematech e Download VSPE", "regedit.exe não tem equivalente neste computador.",
                "Abrir C:\\olvaxen\\config.ini", "*** Não encontrado: C:\\olvaxen\\config.ini"}));
    EXPECT_EQ(4u, test::LinesStartingWith(lines, "Consegui gravar : S:\\olvaxen\\").size()) << r.output;
}

} // namespace
} // namespace olv::cli
