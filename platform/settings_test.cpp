#include "platform/settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olv {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        std::ofstream(path_) << text;
        return path_.string();
    }
    ~SettingsTest() override { std::filesystem::remove(path_); }
    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("olv-settings-test-" + std::to_string(::getpid()) + ".ini");
};

TEST_F(SettingsTest, ReadsEverySectionAndResolvesRelativeFolders) {
    const auto loaded = LoadSettings(
        Write("; comment\n[ftp]\nhost = 127.0.0.1\nporta = 2121\nsenha = segredo\n"
              "conexao_segundos = 5\nsem_dados_segundos = 30\ntentativas = 5\n"
              "[pacotes]\nexigir_sha256 = Sim\n[unidades]\nc: = unidades/C\n[compartilhamentos]\n\\\\srv\\c = /srv/c\n"
              "[pastas]\narea_de_trabalho = C:\\Desktop\n[ferramentas]\nnotepad.exe = nano\n"
              "[modelos]\nSMTP_Notas = smtp.b.c\n"));
    ASSERT_TRUE(loaded) << loaded.Message();
    const Settings& s = loaded.Value();
    EXPECT_EQ(s.ftpHost, "127.0.0.1");
    EXPECT_EQ(s.ftpPort, 2121);
    EXPECT_EQ(s.ftpPassword, "segredo");
    EXPECT_EQ(s.ftpUser, "olvaxen");
    EXPECT_EQ(s.ftpConnectSeconds, 5);
    EXPECT_EQ(s.ftpStallSeconds, 30);
    EXPECT_EQ(s.ftpTries, 5);
    EXPECT_TRUE(s.requireSha256);
    EXPECT_EQ(s.drives.at('C'), (path_.parent_path() / "unidades/C").string());
    EXPECT_EQ(s.shares.at("\\\\SRV\\C"), "/srv/c");
    EXPECT_EQ(s.specialFolders.at(16), "C:\\Desktop");
    EXPECT_EQ(s.tools.at("NOTEPAD.EXE"), "nano");
    EXPECT_EQ(s.templates.at("smtp_notas"), "smtp.b.c");
}

TEST_F(SettingsTest, PackageChecksAndTriesHaveTheirDefaults) {
    struct Case {
        std::string text;
        bool require;
        int tries;
    };
    for (const Case& c : {Case{"[ftp]\n", false, 3}, Case{"[pacotes]\nexigir_sha256 = não\n", false, 3},
                          Case{"[pacotes]\nexigir_sha256 = NAO\n", false, 3},
                          Case{"[pacotes]\nexigir_sha256 = sim\n[ftp]\ntentativas = 1\n", true, 1}}) {
        const auto loaded = LoadSettings(Write(c.text));
        ASSERT_TRUE(loaded) << loaded.Message();
        EXPECT_EQ(loaded->requireSha256, c.require) << c.text;
        EXPECT_EQ(loaded->ftpTries, c.tries) << c.text;
        EXPECT_EQ(loaded->ftpLowSpeedKilobytes, 1) << c.text;
    }
    // Saved as Windows-1252, "não" is still "não".
    const auto ansi = LoadSettings(Write("[pacotes]\nexigir_sha256 = n\xE3o\n[ftp]\nsenha = ma\xE7\xE3\n"));
    ASSERT_TRUE(ansi) << ansi.Message();
    EXPECT_FALSE(ansi->requireSha256);
    EXPECT_EQ(ansi->ftpPassword, "maçã");
    const auto unbounded = LoadSettings(Write("[ftp]\nvelocidade_minima_kb = 0\n"));
    ASSERT_TRUE(unbounded) << unbounded.Message();
    EXPECT_EQ(unbounded->ftpLowSpeedKilobytes, 0);
}

TEST_F(SettingsTest, NamesTheFileAndLineOfAMistake) {
    struct Case {
        std::string text, message;
    };
    for (const Case& c :
         {Case{"[ftp]\nporta = vinte\n", ", linha 2: porta inválida \"vinte\""},
          Case{"[ftp]\nconexao_segundos = 0\n", ", linha 2: conexao_segundos inválido \"0\""},
          Case{"[ftp]\nsem_dados_segundos = 1m\n", ", linha 2: sem_dados_segundos inválido \"1m\""},
          Case{"[ftp]\ntentativas = 0\n", ", linha 2: tentativas inválido \"0\""},
          Case{"[pacotes]\nexigir_sha256 = talvez\n", ", linha 2: exigir_sha256 deve ser sim ou não: \"talvez\""},
          Case{"[ftp]\nhost 127.0.0.1\n", ", linha 2: linha sem \"=\""},
          Case{"host = x\n", ", linha 1: chave fora de uma seção"},
          Case{"[fpt]\n", ", linha 1: seção desconhecida [FPT]"}, Case{"[ftp\n", ", linha 1: seção sem \"]\""},
          Case{"[unidades]\nCC = x\n", ", linha 2: letra de unidade inválida \"CC\""},
          // A share's name begins with two backslashes; one, or none, is a mistake.
          Case{"[compartilhamentos]\n\\srv\\c = /x\n",
               ", linha 2: compartilhamento deve começar com \\\\: \"\\srv\\c\""},
          Case{"[compartilhamentos]\nsrv\\c = /x\n", ", linha 2: compartilhamento deve começar com \\\\: \"srv\\c\""},
          Case{"[paginas]\nsuporte = x\nfone = y\n", ", linha 3: chave desconhecida \"FONE\""},
          Case{"[modelos]\nsenha_nota = x\n", ", linha 2: chave desconhecida \"SENHA_NOTA\""},
          Case{"", ", linha 1: nenhuma seção no arquivo"},
          Case{"; só comentários\n\n# e linhas vazias\n", ", linha 3: nenhuma seção no arquivo"},
          Case{"[ftp]\nvelocidade_minima_kb = -1\n", ", linha 2: velocidade_minima_kb inválido \"-1\""},
          Case{std::string("\xFF\xFE[\0f\0t\0p\0]\0\n\0", 14),
               ": o arquivo está em UTF-16; salve-o como UTF-8 ou Windows-1252"},
          Case{std::string("[\0f\0t\0p\0]\0\n\0", 12),
               ": o arquivo está em UTF-16; salve-o como UTF-8 ou Windows-1252"}}) {
        const auto loaded = LoadSettings(Write(c.text));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.Message(), path_.string() + c.message);
    }
}

TEST_F(SettingsTest, APathThatIsNoRegularFileIsRefusedWithoutReadingIt) {
    const std::filesystem::path folder = path_.string() + ".d";
    const std::filesystem::path pipe = path_.string() + ".fifo";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& path : {folder, pipe}) {
        // A pipe without a writer would block the read for ever.
        const auto loaded = LoadSettings(path.string());
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.Message(), "Arquivo de configurações não é um arquivo comum: " + path.string());
    }
    std::filesystem::remove(folder);
    std::filesystem::remove(pipe);
}

TEST_F(SettingsTest, TheSecretsAreTheFtpAndMailboxPasswords) {
    const auto loaded = LoadSettings(Write("[ftp]\nsenha = s1\n[modelos]\nSenha_Notas = s2\n"));
    ASSERT_TRUE(loaded) << loaded.Message();
    EXPECT_EQ(loaded->Secrets(), (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(SettingsTest, AMissingFileIsNamed) {
    const auto loaded = LoadSettings("/nonexistent/instalador.ini");
    EXPECT_EQ(loaded.Kind(), ErrorKind::NotFound);
    EXPECT_EQ(loaded.Message(), "Arquivo de configurações não encontrado: /nonexistent/instalador.ini");
}

} // namespace
} // namespace olv
