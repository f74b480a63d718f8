// The unattended mode, run as the technician runs it: the real program in a temporary drive map.
#include "platform/run_lock.h"
#include "tests/support/closed_port.h"
#include "tests/support/ftp_server.h"
#include "tests/support/install_support.h"
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"
#include "tests/support/shell_quote.h"
#include "tests/support/terminal_run.h"
#include "text/encoding.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace olv::cli {
namespace {

using test::Quoted;

const std::string kInstallers = "/www/olvaxen/publico/instaladores";
const std::string kProgram = OLV_BINARY_DIR "/instalador";

struct Result {
    int status = -1;
    std::string output;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

size_t FailureLines(const std::string& text) {
    size_t count = 0;
    for (const auto& line : Lines(text))
        count += line.rfind("*** ", 0) == 0 ? 1 : 0;
    return count;
}

// Starts the program with `arguments` and the environment's `extra` variables, its output in
// `output`; the caller waits for it.
pid_t StartProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
                   const std::filesystem::path& output) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    std::freopen(output.c_str(), "w", stdout);
    ::dup2(::fileno(stdout), STDERR_FILENO);
    for (const auto& variable : extra)
        ::putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(kProgram.c_str(), argv.data());
    ::_exit(127);
}

// The exit status of a program that ended by itself; -1 when a signal ended it. A program that
// is still running after `bound` is killed and fails the test, so that it cannot hold the run.
int ExitStatusOf(pid_t child, std::chrono::seconds bound = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program did not end within " << bound.count() << " s";
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class UnattendedTest : public ::testing::Test {
protected:
    UnattendedTest() { WriteSettings(closedPort.Number(), "segredo-do-teste"); }

    void WriteSettings(int ftpPort, const std::string& password) const {
        std::ofstream(settingsFile) << "[ftp]\nhost = 127.0.0.1\nporta = " << ftpPort << "\nsenha = " << password
                                    << "\n[paginas]\nendereco_publico = http://127.0.0.1:" << closedPort.Number()
                                    << "/\n[unidades]\nC = C\nS = S\n";
    }
    void UseServer(const test::FtpServer& server) const { WriteSettings(server.Port(), test::FtpServer::kPassword); }

    // `mode` comes first: --unattended, or nothing for a bare start.
    Result Run(const std::string& arguments, const std::string& mode = "--unattended") const {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY INSTALADOR_TESTE_PASSO_MS=0 " +
                                    Quoted(kProgram) + " " + mode + " " + arguments + " 2>&1";
        Result result;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buffer;
        while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
            result.output.append(buffer.data(), got);
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    std::string WithSettings() const { return "--configuracoes " + Quoted(settingsFile.string()) + " "; }
    std::vector<std::string> Saved(const std::string& windowsFolder) const {
        std::vector<std::string> names;
        if (std::filesystem::is_directory(drives.Host(windowsFolder))) {
            for (const auto& entry : std::filesystem::directory_iterator(drives.Host(windowsFolder)))
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDriveMap drives;
    test::ClosedPort closedPort;
    std::filesystem::path settingsFile = drives.Root() / "instalador.ini";
};

TEST_F(UnattendedTest, RunsTheInstallationAndPrintsEveryLine) {
    // Nothing to install from: the checks before the run would stop it, were it not told to go on.
    const Result r =
        Run(WithSettings() + "--desmarcar Todos --marcar 'criar pastas' --estacao --reinstalar --mesmo-assim");
    // The window's creation reads the data source's three places first; then the checks' failures.
    EXPECT_EQ(r.output.rfind("WOW6432Node: \ndeve estar vazio: HKEY_LOCAL_MACHINE: \n--> HKEY_CURRENT_USER: \n*** ", 0),
              0u)
        << r.output;
    EXPECT_NE(r.output.find("\nContinuando mesmo assim, como pedido.\n*Início: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nPastas criadas.\n"), std::string::npos);
    EXPECT_NE(r.output.find("<<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: "), std::string::npos);
    EXPECT_EQ(r.output.find("segredo-do-teste"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(drives.Host("C:\\OLVAXEN\\NF-e\\Xml\\Recebidos")));
    // The server cannot be reached: the run completes with failures.
    EXPECT_EQ(r.status, 3) << r.output;
}

// A run with nothing to install from (no server, no package here) touches nothing and ends with
// status 4; the summary says how to go on all the same.
TEST_F(UnattendedTest, ARunThatCannotSucceedStopsBeforeItStartsWithStatusFour) {
    const auto resultFile = drives.Root() / "resultado.json";
    const Result r = Run(WithSettings() + "--reinstalar --resultado " + Quoted(resultFile.string()));
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_NE(r.output.find("\n*** Servidor FTP 127.0.0.1 não respondeu ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n*** Instalação não iniciada.\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("*Início"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--mesmo-assim"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("  Código de saída: 4 ("), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(drives.Host("C:\\OLVAXEN"))) << "nothing is touched";
    EXPECT_NE(test::ReadHostFile(resultFile).find("\"codigo_de_saida\": 4"), std::string::npos);
    EXPECT_NE(test::ReadHostFile(resultFile).find("\"reiniciar\": false"), std::string::npos);
}

// "Verificar instalação" with no package: one "*** " line, so status 3.
TEST_F(UnattendedTest, TheNewButtonsArePressedByTheirCaptions) {
    const Result r = Run(WithSettings() + "--press 'Verificar instalação' --press 'verificar antes'");
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("\n*** Nenhum pacote do ERP em C:\\olvaxen\\install\\: nada a verificar\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("\nVerificando antes da instalação em C:\\\n"), std::string::npos) << r.output;
}

TEST_F(UnattendedTest, PressesButtonsInOrderWithoutARun) {
    const Result r = Run(WithSettings() + "--raiz 'S:\\' --press Fechar --press Instalar");
    EXPECT_EQ(r.status, 0) << r.output;
    // "Fechar" closes the window: nothing after it is pressed.
    EXPECT_EQ(r.output.find("*Início"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Log não salvo: nenhuma instalação foi feita."), std::string::npos) << r.output;
}

// The site's table from the results folder reached through the letter: one line per computer,
// exit status 3 while any computer's last run failed.
TEST_F(UnattendedTest, SituacaoPrintsTheSitesTableAndItsStatus) {
    const auto result = [](const std::string& computer, int status) {
        return "{\"computador\": \"" + computer + "\", \"papel\": \"Estação\", \"fim\": \"2026-12-17T04:31:05\", " +
               "\"duracao_segundos\": 65, \"linhas_de_falha\": [], \"pacotes\": [], \"codigo_de_saida\": " +
               std::to_string(status) + "}";
    };
    drives.WriteFile("S:\\olvaxen\\instalacoes\\EST1.json", result("EST1", 0));
    drives.WriteFile("S:\\olvaxen\\instalacoes\\EST2.json", result("EST2", 0));
    Result r = Run(WithSettings() + "--situacao");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Situação do site em S:\\olvaxen\\instalacoes\\\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nEST1  "), std::string::npos) << r.output;
    // Nothing was installed.
    EXPECT_EQ(r.output.find("*Início"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(drives.Host("C:\\OLVAXEN")));

    drives.WriteFile("S:\\olvaxen\\instalacoes\\EST2.json", result("EST2", 3));
    r = Run(WithSettings() + "--situacao");
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("3 concluído com falhas"), std::string::npos) << r.output;
    EXPECT_EQ(Run(WithSettings() + "--situacao", "").status, 2);
}

// Packages missing on the server: the run completes, says so in its exit status and its summary,
// and leaves a JSON result that a script can read.
TEST_F(UnattendedTest, MissingPackagesEndWithStatusThreeASummaryAndAResult) {
    test::FtpServer server;
    UseServer(server);
    const auto resultFile = drives.Root() / "resultado.json";
    const Result r =
        Run(WithSettings() + "--desmarcar Todos --estacao --reinstalar --resultado " + Quoted(resultFile.string()));
    EXPECT_EQ(r.status, 3) << r.output;
    const size_t failures = FailureLines(r.output);
    EXPECT_GT(failures, 0u);
    EXPECT_NE(r.output.find("\n*** finora.zip Não Concluído\n"), std::string::npos) << r.output;

    const auto saved = Saved("C:\\OLVAXEN\\tmp");
    ASSERT_EQ(saved.size(), 1u);
    // The run names the folder in lower case; the folder tree spells it in capitals.
    const std::string logPath = "C:\\olvaxen\\tmp\\" + saved[0];
    const std::string logHere = drives.Host("C:\\OLVAXEN\\tmp\\" + saved[0]).string();
    const std::string summary = r.output.substr(r.output.rfind("Resumo\n"));
    EXPECT_NE(summary.find("  Linhas de falha (\"*** \"): " + std::to_string(failures) + "\n"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("  Log salvo em: " + logPath + " (" + logHere + ")\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  Log enviado ao servidor.\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  Código de saída: 3 (concluído com falhas)\n"), std::string::npos) << summary;
    // The summary is for the terminal: neither the saved log nor the uploaded one holds it.
    EXPECT_EQ(drives.ReadFile(logPath).find("Resumo"), std::string::npos);

    ASSERT_TRUE(std::filesystem::exists(resultFile));
    const std::string check =
        "/usr/bin/python3 -c " +
        Quoted("import json, sys; r = json.load(open(sys.argv[1], encoding='utf-8'));"
               "print(r['codigo_de_saida'], len(r['linhas_de_falha']), r['log_salvo'],"
               " r['opcoes']['tipo'], r['opcoes']['caixas']['Criar Pastas'], r['versao'], r['log_enviado'])") +
        " " + Quoted(resultFile.string());
    FILE* pipe = ::popen(check.c_str(), "r");
    std::array<char, 4096> buffer{};
    const std::string read(buffer.data(), std::fread(buffer.data(), 1, buffer.size(), pipe));
    EXPECT_EQ(::pclose(pipe), 0) << Slurp(resultFile);
    EXPECT_EQ(read, "3 " + std::to_string(failures) + " " + logPath + " Estação False 7-3-24 True\n")
        << Slurp(resultFile);
    // Written beside its name first, then renamed: no temporary file is left there.
    for (const auto& entry : std::filesystem::directory_iterator(drives.Root()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// The result goes only to a regular file or a new name: a device, a pipe, a folder or a link
// is refused before anything runs, and stays what it was.
TEST_F(UnattendedTest, AResultPathThatIsNoRegularFileIsRefusedBeforeTheRun) {
    // A device of the test's own (the null device's numbers) where it may be made, so that a
    // program that wrongly replaced it, running as root, harms nothing outside the test.
    std::filesystem::path device = drives.Root() / "nulo";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        device = "/dev/null";
    const auto fifo = drives.Root() / "fila";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto target = drives.Root() / "alvo.txt";
    std::ofstream(target) << "intacto";
    const auto link = drives.Root() / "atalho.json";
    std::filesystem::create_symlink(target, link);
    const auto folder = drives.Root() / "pasta";
    std::filesystem::create_directory(folder);
    for (const std::filesystem::path& path : {device, fifo, link, folder}) {
        const Result r = Run(WithSettings() + "--press Fechar --resultado " + Quoted(path.string()));
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(Lines(r.output).at(0), "instalador: --resultado " + path.string() +
                                             ": não é um arquivo comum (só um arquivo comum ou um nome novo pode "
                                             "receber o resultado)");
        EXPECT_EQ(r.output.find("Resumo"), std::string::npos) << r.output;
    }
    struct ::stat node {};
    ASSERT_EQ(::stat(device.c_str(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Slurp(target), "intacto");
}

TEST_F(UnattendedTest, AResultOnStandardOutputOrNowhere) {
    const Result out = Run(WithSettings() + "--press Fechar --resultado -");
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_NE(out.output.find("\"codigo_de_saida\": 0\n}\n"), std::string::npos) << out.output;

    const auto missing = drives.Root() / "nao-existe" / "r.json";
    const Result lost = Run(WithSettings() + "--press Fechar --resultado " + Quoted(missing.string()));
    EXPECT_EQ(lost.status, 6) << lost.output;
    EXPECT_NE(lost.output.find("instalador: não foi possível gravar o resultado em " + missing.string() + ": "),
              std::string::npos)
        << lost.output;
    EXPECT_NE(lost.output.find("  Código de saída: 6 (concluído, resultado não gravado)\n"), std::string::npos)
        << lost.output;
}

// Another run holds the installation: this one does nothing, saves and sends no log, and ends
// with its own status.
TEST_F(UnattendedTest, ARunOnAnInstallationInUseEndsWithStatusFive) {
    std::filesystem::create_directories(drives.Host("C:\\OLVAXEN"));
    auto held = platform::TakeLock(drives.Host("C:\\OLVAXEN\\instalador.lock").string(), "SERVIDOR-1");
    ASSERT_TRUE(held) << held.Message();
    const Result r = Run(WithSettings() + "--desmarcar Todos --marcar 'criar pastas' --estacao --reinstalar");
    EXPECT_EQ(r.status, 5) << r.output;
    EXPECT_NE(r.output.find("\n*** Instalação em uso por outra execução do instalador (SERVIDOR-1, processo " +
                            std::to_string(::getpid()) + "): nada foi feito\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("  Código de saída: 5 (instalação em uso por outra execução)\n"), std::string::npos)
        << r.output;
    EXPECT_TRUE(Saved("C:\\OLVAXEN\\tmp").empty());
}

// libcurl is opened by the first transfer, not at start: a system where it lacks what the
// program calls still runs, and each transfer fails with a line that says it could not start.
TEST_F(UnattendedTest, WithoutAUsableLibcurlEveryTransferSaysItCouldNotStart) {
    test::FtpServer server;
    UseServer(server);
    ::setenv("LD_LIBRARY_PATH", OLV_BINARY_DIR "/without_curl", 1);
    const Result r = Run(WithSettings() + "--desmarcar Todos --estacao --reinstalar --mesmo-assim");
    ::unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("Não foi possível iniciar a comunicação"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n*** finora.zip Não Concluído\n"), std::string::npos) << r.output;
    for (const auto& command : server.Commands())
        EXPECT_NE(command.rfind("RETR", 0), 0u) << command; // nothing was asked of the server
}

// The maintenance actions that write what a run writes wait for no one: while another run
// holds the installation each is refused with the line naming it, and writes nothing.
TEST_F(UnattendedTest, WritingButtonsAreRefusedWhileAnotherRunHoldsTheInstallation) {
    test::OdbcSandbox odbc{drives.Root() / "odbc"};
    odbc.Export();
    std::filesystem::create_directories(drives.Host("C:\\OLVAXEN\\exe"));
    std::ofstream(drives.Host("C:\\OLVAXEN\\exe\\estacao.ini")) << "[Geral]\nServidor=antes\n";
    auto held = platform::TakeLock(drives.Host("C:\\OLVAXEN\\instalador.lock").string(), "SERVIDOR-1");
    ASSERT_TRUE(held) << held.Message();
    // Reading is never refused; it opens the data source's keys as Windows does, creating them.
    const Result read = Run(WithSettings() + "--press Ler");
    EXPECT_EQ(read.status, 0) << read.output;
    const std::string userSources = test::ReadHostFile(odbc.UserIni());
    const std::string systemSources = test::ReadHostFile(odbc.SystemIni());
    const std::string refusal = "*** Instalação em uso por outra execução do instalador (SERVIDOR-1, processo " +
                                std::to_string(::getpid()) + "): nada foi feito\n";
    for (const char* button :
         {"Copiar estacao.ini", "Reg. DTVDAT", "CreateOdbcDriver (antigo)", "CreateOdbcDriver USER (antigo)"}) {
        const Result r = Run(WithSettings() + "--press " + Quoted(button));
        EXPECT_EQ(r.status, 3) << button << r.output;
        EXPECT_NE(r.output.find(refusal), std::string::npos) << button << r.output;
    }
    EXPECT_EQ("[Geral]\nServidor=antes\n", test::ReadHostFile(drives.Host("C:\\OLVAXEN\\exe\\estacao.ini")));
    EXPECT_EQ(userSources, test::ReadHostFile(odbc.UserIni()));
    EXPECT_EQ(systemSources, test::ReadHostFile(odbc.SystemIni()));
}

// Without --unattended the program is the window; with no screen it refuses instead of
// installing at once.
TEST_F(UnattendedTest, ABareStartWithoutAScreenIsRefused) {
    const Result r = Run(WithSettings(), "");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("use --unattended"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("*Início"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(drives.Host("C:\\OLVAXEN")));
}

TEST_F(UnattendedTest, ReportsBadUsageWithStatusTwo) {
    struct Case {
        std::string arguments, message, names;
    };
    for (const Case& c :
         {Case{"--nada", "instalador: opção desconhecida: --nada", ""},
          Case{"--raiz", "instalador: a opção --raiz precisa de um valor", ""},
          Case{WithSettings() + "--press Voar", "instalador: botão desconhecido: \"Voar\"", "Botões: \"Instalar\", "},
          Case{WithSettings() + "--marcar Tudo", "instalador: caixa desconhecida: \"Tudo\"",
               "Caixas: \"Sistema Geral\", \"Financeiro\", \"Frente de Caixa\", \"Todos\", \"Criar Pastas\", "},
          Case{"--configuracoes /nao/existe.ini",
               "instalador: Arquivo de configurações não encontrado: /nao/existe.ini", ""},
          Case{WithSettings() + R"x(--raiz "$(printf 'C:\\\n*** forjada')")x",
               "instalador: a opção --raiz tem um caractere de controle no valor", ""}}) {
        const Result r = Run(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        const auto lines = Lines(r.output);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.message);
        if (!c.names.empty()) {
            ASSERT_GT(lines.size(), 1u);
            EXPECT_EQ(lines[1].rfind(c.names, 0), 0u) << lines[1];
        }
        EXPECT_EQ(r.output.find("*Início"), std::string::npos);
    }
}

TEST_F(UnattendedTest, NamesAreFoundWithoutRegardToCaseAndAccents) {
    const Result r = Run(WithSettings() + "--desmarcar todos --marcar 'ESTACAO E CONFIG' --press permissoes");
    EXPECT_EQ(r.output.rfind("instalador:", 0), std::string::npos) << r.output;
    EXPECT_NE(r.status, 2) << r.output;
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
    // The checks before the run would stop it (the root cannot be written); past them, the run's own lines.
    const Result r = Run(WithSettings() + "--raiz olvaxen --mesmo-assim");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("\n*** Não consigo gravar em olvaxenolvaxen\\: "), std::string::npos) << r.output;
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
    EXPECT_EQ(r.status, 3) << r.output; // the refused download is a failure line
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
    for (const char* text :
         {"--press", "--raiz", "--letra", "--servidor", "--reinstalar", "--estacao", "--marcar", "--configuracoes",
          "--resultado", "--version", "Código de saída", "  3 ", "  4 ", "  5 ", "  129 ", "  143 "})
        EXPECT_NE(r.output.find(text), std::string::npos) << text;
}

// Buttons whose outcome the window shows outside the log print it after the press.
TEST_F(UnattendedTest, MaintenanceButtonsPrintWhatTheWindowWouldShow) {
    std::ofstream(settingsFile, std::ios::app) << "[ferramentas]\nregedit.exe =\n";
    for (const char* folder : {"S:\\olvaxen\\exe", "S:\\olvaxen\\dat", "S:\\olvaxen\\connx"})
        std::filesystem::create_directories(drives.Host(folder));
    const Result r = Run(WithSettings() + "--press 'Descobrir Servidor' --press Check-List --press Permissões "
                                          "--press RegEdit --press Config");
    // "Config" finds no config.ini: a failure line, so the presses end with failures.
    EXPECT_EQ(r.status, 3) << r.output;
    const auto lines = Lines(r.output);
    EXPECT_TRUE(test::ContainsInOrder(
        lines, {"CDD Novo: S:\\olvaxen\\dat\\dtvdat_s.cdd", "Situação da letra: Já existe.",
                "Situação do servidor: \\\\SERVIDOR\\c não encontrado.   \\\\SERVER\\c não encontrado.",
                "Situação do CDD Novo: Não encontrado.", "[ ] - Se for uma re-instalação, conferir pasta DAT",
                "[ ] Download emulador Bematech e Download VSPE", "regedit.exe não tem equivalente neste computador.",
                "Abrir C:\\olvaxen\\config.ini", "*** Não encontrado: C:\\olvaxen\\config.ini"}));
    EXPECT_EQ(4u, test::LinesStartingWith(lines, "Consegui gravar : S:\\olvaxen\\").size()) << r.output;
}

// unixODBC remembers a data source it did not find; a registration made by this program must
// still be seen by its next connection, in the same invocation.
TEST_F(UnattendedTest, ARegistrationRightAfterAFailedDatabaseTestIsSeen) {
    if (test::SqliteOdbcDriver().empty())
        GTEST_SKIP() << "no SQLite ODBC driver on this host";
    test::OdbcSandbox(drives.Root() / "odbc").RegisterConnxDriver();
    std::filesystem::create_directories(drives.Host("C:\\olvaxen\\dat"));
    std::filesystem::create_directories(drives.Host("C:\\OLVAXEN\\exe"));
    test::MakeSqliteDatabase(drives.Host("C:\\olvaxen\\dat\\dtvdat_c.cdd"),
                             test::CompanyTableSql({"1, 0, '7', 'Zé', NULL"}));
    const Result r = Run(WithSettings() + "--press 'Testar Connx dtvdat' --press 'Reg. DTVDAT' "
                                          "--press 'Testar Connx dtvdat'");
    const auto lines = Lines(r.output);
    EXPECT_TRUE(test::ContainsInOrder(lines, {"*** Falha ao Acessar banco: DB_S DTVDAT. [unixODBC][Driver Manager]Data "
                                              "source name not found and no default driver specified",
                                              "Situação do CDD Novo: Ok.", "DB_S.Connected := true", "Nome.: Zé"}))
        << r.output;
    EXPECT_EQ(2u, FailureLines(r.output)) << r.output; // the first test's two lines only
}

TEST_F(UnattendedTest, VersionIsTheWindowsVersion) {
    const Result r = Run("", "--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "Instalador Olvaxen 7-3-24\n");
}

// At a terminal: one download shows its progress line, many lines report failures.
class TerminalTest : public UnattendedTest {
protected:
    TerminalTest() {
        server.Put(kInstallers + "/cnxsetup.zip", std::string(300000, 'z'));
        UseServer(server);
    }
    test::TerminalRun RunOnTerminal(const std::string& environment) const {
        return test::RunOnTerminal("env -u NO_COLOR " + environment + " INSTALADOR_TESTE_PASSO_MS=0 " +
                                   Quoted(kProgram) + " --unattended " + WithSettings() +
                                   "--desmarcar Todos --marcar 'Download cnx' --estacao --reinstalar");
    }
    // What stays on the screen of each line: carriage returns and erasures leave only the
    // text written after the last of them.
    static std::vector<std::string> ScreenLines(const std::string& output) {
        std::vector<std::string> screen;
        for (std::string line : Lines(output)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back(); // the terminal's own line end
            line = line.substr(line.rfind('\r') == std::string::npos ? 0 : line.rfind('\r') + 1);
            if (line.rfind("\033[K", 0) == 0)
                line.erase(0, 3);
            screen.push_back(line);
        }
        return screen;
    }
    test::FtpServer server;
};

TEST_F(TerminalTest, ProgressNeverSharesALineWithTheLog) {
    for (const char* environment : {"TERM=xterm", "TERM=dumb", "TERM=xterm NO_COLOR=1"}) {
        const test::TerminalRun run = RunOnTerminal(environment);
        EXPECT_EQ(run.status, 3) << environment << "\n" << run.output;
        EXPECT_NE(run.output.find("\rDownLoad "), std::string::npos) << environment; // the progress was shown
        EXPECT_EQ(run.output.find("xxxx"), std::string::npos) << environment;
        for (const auto& line : ScreenLines(run.output))
            EXPECT_EQ(line.find("DownLoad "), std::string::npos) << environment << ": " << line;
        EXPECT_NE(run.output.find("\nDownload: " + kInstallers + "/cnxsetup.zip"), std::string::npos) << environment;
    }
}

TEST_F(TerminalTest, OnlyTheKeywordsAreColouredAndOnlyWhenWanted) {
    const test::TerminalRun coloured = RunOnTerminal("TERM=xterm");
    EXPECT_NE(coloured.output.find("*** \033[1;31mErro\033[0m: Get , "), std::string::npos) << coloured.output;
    EXPECT_NE(coloured.output.find("\033[1;32m<<< PARABENS SISTEMA INSTALADO COM SUCESSO >>>\033[0m Tempo decorrido"),
              std::string::npos);
    EXPECT_NE(coloured.output.find("\nDownload: "), std::string::npos); // a line without keywords, as it is
    EXPECT_EQ(coloured.output.find("\033[34m"), std::string::npos);
    EXPECT_EQ(coloured.output.find("\033[0;34m"), std::string::npos);

    for (const char* environment : {"TERM=xterm NO_COLOR=1", "TERM=dumb"}) {
        const test::TerminalRun plain = RunOnTerminal(environment);
        EXPECT_NE(plain.output.find("*** Erro: Get , "), std::string::npos) << environment;
        EXPECT_EQ(plain.output.find("\033[1;"), std::string::npos) << environment;
        EXPECT_EQ(plain.output.find("\033[0m"), std::string::npos) << environment;
    }
    EXPECT_EQ(RunOnTerminal("TERM=dumb").output.find('\033'), std::string::npos);
}

// A stop requested from outside in the middle of a download: the transfer stops, its temporary
// file goes, the log says so and is saved as a run's end saves it, nothing is sent.
class StopRequestTest : public UnattendedTest, public ::testing::WithParamInterface<int> {
protected:
    StopRequestTest() : server({"--silent-on", "RETR"}) {
        server.Put(kInstallers + "/cnxsetup.zip", std::string(300000, 'z'));
        UseServer(server);
    }
    bool DownloadUnderWay() const {
        for (const auto& name : Saved("C:\\OLVAXEN\\install")) {
            if (name.rfind(".cnxsetup.zip", 0) == 0)
                return true;
        }
        return false;
    }
    test::FtpServer server;
};

TEST_P(StopRequestTest, MidDownloadSavesTheLogAndLeavesNoTemporaryFile) {
    const int signal = GetParam();
    const auto output = drives.Root() / "saida.txt";
    const pid_t child = StartProgram(
        {"--unattended", "--configuracoes", settingsFile.string(), "--desmarcar", "Todos", "--marcar", "Download cnx"},
        {}, output);
    ASSERT_GE(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!DownloadUnderWay() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(DownloadUnderWay()) << Slurp(output);
    ::kill(child, signal);
    EXPECT_EQ(ExitStatusOf(child), 128 + signal) << Slurp(output);

    EXPECT_EQ(Saved("C:\\OLVAXEN\\install"), std::vector<std::string>{});
    const auto saved = Saved("C:\\OLVAXEN\\tmp");
    ASSERT_EQ(saved.size(), 1u) << Slurp(output);
    const std::string reason = signal == SIGINT   ? "Ctrl+C (SIGINT)"
                               : signal == SIGHUP ? "terminal fechado (SIGHUP)"
                                                  : "pedido de término (SIGTERM)";
    const auto log = Lines(text::Cp1252ToUtf8(drives.ReadFile("C:\\OLVAXEN\\tmp\\" + saved[0])));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "*** Instalação interrompida: " + reason + "\r");
    for (const auto& command : server.Commands())
        EXPECT_NE(command.rfind("APPE", 0), 0u) << command;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopRequestTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// Standard output closed before the run writes its first line (`instalador ... | head -0`):
// the run goes on to its end, saves its log and writes its settings files.
TEST_F(UnattendedTest, AClosedStandardOutputNeverStopsTheRun) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]); // nobody reads: every write to standard output fails
    const std::string settings = settingsFile.string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("INSTALADOR_TESTE_PASSO_MS", "0", 1);
        ::execl(kProgram.c_str(), kProgram.c_str(), "--unattended", "--configuracoes", settings.c_str(), "--desmarcar",
                "Todos", "--marcar", "criar pastas", "--estacao", "--mesmo-assim", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(Saved("C:\\OLVAXEN\\tmp").size(), 1u);
    bool settingsWritten = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drives.Root()))
        settingsWritten = settingsWritten || entry.path().filename() == "config.ini";
    EXPECT_TRUE(settingsWritten);
}

// Whether the process handles `signal` itself, as /proc tells.
bool Catches(pid_t process, int signal) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U;
    }
    return false;
}

// The window, on Qt's offscreen screen, asked to stop from outside while it waits for the
// technician: it closes and the program ends with the signal's status.
TEST_F(UnattendedTest, AStopRequestClosesTheWindowWithTheSignalsStatus) {
    const auto output = drives.Root() / "saida.txt";
    const pid_t child = StartProgram({"--configuracoes", settingsFile.string()},
                                     {"DISPLAY=:olv-teste", "QT_QPA_PLATFORM=offscreen"}, output);
    ASSERT_GE(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Catches(child, SIGTERM) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(Catches(child, SIGTERM)) << Slurp(output);
    ::kill(child, SIGTERM);
    EXPECT_EQ(ExitStatusOf(child), 143) << Slurp(output);
    EXPECT_FALSE(std::filesystem::exists(drives.Host("C:\\OLVAXEN"))); // nothing was installed
}

} // namespace
} // namespace olv::cli
