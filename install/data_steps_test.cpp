// Steps 19, 21 and 22 and the end of the run, one at a time, with the faults they meet: a
// data-folder copy that stops half-way, a data source that finds no database, a company
// table without the company, a log that cannot be saved, an upload the server refuses.
#include "install/folder_copy.h"
#include "install/steps.h"
#include "tests/support/ftp_server.h"
#include "tests/support/install_support.h"
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_archive.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

Lines From(const Lines& lines, size_t first) {
    return Lines(lines.begin() + static_cast<long>(std::min(first, lines.size())), lines.end());
}

class DataFolderStepTest : public ::testing::Test {
protected:
    DataFolderStepTest() { sandbox.UseClock(clock); } // copies are named dat-240307142437
    void DemonstrationSetInTheInstallFolder() {
        test::WriteZip(sandbox.drives.Host("C:\\olvaxen\\install\\DAT_BASE.zip"),
                       {{"fatcdemp.dat", "demonstração"}, {"dtvdat_c.cdd", "dicionário"}});
    }

    test::TestClock clock;
    test::FormSandbox sandbox;
};

TEST_F(DataFolderStepTest, ASetLeftByAnEarlierRunIsExtractedWithoutAFetch) {
    DemonstrationSetInTheInstallFolder();
    DataFolderStep(*sandbox.form);
    EXPECT_EQ((Lines{"Descompactando C:\\olvaxen\\install\\DAT_BASE.zip -> C:\\olvaxen\\dat\\",
                     "Arquivos Descompactados: 2"}),
              sandbox.LogLines());
    EXPECT_EQ("demonstração", sandbox.drives.ReadFile("C:\\olvaxen\\dat\\fatcdemp.dat"));
}

TEST_F(DataFolderStepTest, NothingToFetchNorToExtract) {
    // The server does not answer and no set is at hand: the extraction reports the missing set.
    DataFolderStep(*sandbox.form);
    const Lines lines = sandbox.LogLines();
    EXPECT_TRUE(test::ContainsInOrder(lines, {"*** FALHA NO DOWNLOAD \\olvaxen\\install\\DAT_BASE.zip",
                                              "*** Não Criei pasta C:\\olvaxen\\dat",
                                              "*** Não Criei C:\\olvaxen\\dat\\fatcdemp.dat"}));
}

TEST_F(DataFolderStepTest, ACopyThatStopsHalfWaySaysWhatItLeftAndExtractsNothing) {
    sandbox.drives.WriteFile("C:\\olvaxen\\dat\\a.dat", "a");
    sandbox.drives.WriteFile("C:\\olvaxen\\dat\\b.dat", "b");
    sandbox.drives.WriteFile("C:\\olvaxen\\dat\\c.dat", "c");
    // Where the copy of b.dat should go, a folder stands.
    fs::create_directories(sandbox.drives.Host("C:\\olvaxen\\dat-240307142437\\b.dat"));
    DemonstrationSetInTheInstallFolder();

    DataFolderStep(*sandbox.form);

    EXPECT_EQ((Lines{"*** Não copiei C:\\olvaxen\\dat-aammddhhmmss",
                     "*** C:\\olvaxen\\dat-240307142437 ficou com 1 de 3 arquivos; falhou em C:\\olvaxen\\dat\\b.dat: "
                     "Acesso negado. A pasta C:\\OLVAXEN\\dat não foi alterada.",
                     "*** Não descompactei C:\\olvaxen\\install\\DAT_BASE.zip em C:\\olvaxen\\dat\\ porque a cópia da "
                     "pasta falhou.",
                     "*** Não Criei C:\\olvaxen\\dat\\fatcdemp.dat"}),
              sandbox.LogLines());
    EXPECT_EQ("a", sandbox.drives.ReadFile("C:\\olvaxen\\dat-240307142437\\a.dat"));
    EXPECT_EQ((Lines{"a.dat", "b.dat", "c.dat"}), [&] {
        Lines names;
        for (const auto& entry : fs::directory_iterator(sandbox.drives.Host("C:\\olvaxen\\dat")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }());
    EXPECT_EQ("b", sandbox.drives.ReadFile("C:\\olvaxen\\dat\\b.dat"));
}

TEST_F(DataFolderStepTest, ASecondCopyInTheSameSecondReplacesTheFirstsFiles) {
    sandbox.drives.WriteFile("C:\\olvaxen\\dat\\fatcdemp.dat", "novo");
    sandbox.drives.WriteFile("C:\\olvaxen\\dat-240307142437\\fatcdemp.dat", "velho");
    DemonstrationSetInTheInstallFolder();
    DataFolderStep(*sandbox.form);
    EXPECT_EQ((Lines{"Copiei C:\\olvaxen\\dat-aammddhhmmss", "-Já existe C:\\OLVAXEN\\dat\\fatcdemp.dat"}),
              sandbox.LogLines());
    EXPECT_EQ("novo", sandbox.drives.ReadFile("C:\\olvaxen\\dat-240307142437\\fatcdemp.dat"));
}

TEST(FolderCopyTest, EveryFileAndFolderOfTheTree) {
    test::TempDriveMap drives;
    drives.WriteFile("C:\\dat\\a.dat", "a");
    drives.WriteFile("C:\\dat\\sub\\mais\\b.dat", "b");
    fs::create_directories(drives.Host("C:\\dat\\vazia"));
    auto os = platform::MakeHostPlatform(drives.settings);
    const FolderCopy copy = CopyFolder(os->Services().files, "C:\\dat", "C:\\copia");
    EXPECT_TRUE(copy.status) << copy.status.message;
    EXPECT_EQ(2, copy.copied);
    EXPECT_EQ(2, copy.total);
    EXPECT_EQ("b", drives.ReadFile("C:\\copia\\sub\\mais\\b.dat"));
    EXPECT_TRUE(fs::is_directory(drives.Host("C:\\copia\\vazia")));
}

// Step 21 against the stand-in middleware's driver, over one data source whose dictionary
// changes from case to case.
class DatabaseCheckStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::SqliteOdbcDriver().empty())
            GTEST_SKIP() << "no SQLite ODBC driver on this host";
        odbc.RegisterConnxDriver();
        fs::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    }
    Lines Check() {
        const size_t first = sandbox.LogLines().size();
        DatabaseCheckStep(*sandbox.form);
        // After the two "Ler", "Reg. DTVDAT" and the current folder.
        const Lines lines = From(sandbox.LogLines(), first);
        EXPECT_EQ("C:\\olvaxen\\exe", lines.at(6));
        return From(lines, 7);
    }

    test::FormSandbox sandbox;
    test::OdbcSandbox odbc{sandbox.drives.Root() / "odbc"};
};

TEST_F(DatabaseCheckStepTest, TheCompanysNameAndTheBanner) {
    const auto dictionary = sandbox.drives.Host("C:\\olvaxen\\dat\\dtvdat_c.cdd");
    struct Case {
        std::string sql;
        Lines lines;
        bool open;
    };
    const std::string banner = "    <<< BANCO DE DADOS CONECTADO COM SUCESSO >>>";
    for (const Case& c : {
             Case{test::CompanyTableSql({"1, 0, '1', 'Comércio Demonstração Ltda', 'x'"}),
                  {"DB_S.Connected := true", "Nome...: Comércio Demonstração Ltda", banner},
                  true},
             Case{test::CompanyTableSql({"1, 0, '1', 'Zé', 'x'"}), {"DB_S.Connected := true", "Nome...: Zé"}, true},
             Case{test::CompanyTableSql({"1, 1, '1', 'Filial', 'x'", "2, 0, '2', 'Outra', 'y'"}),
                  {"DB_S.Connected := true", "Nome...: "},
                  true},
             Case{test::CompanyTableSql({"1, 0, '1', 'Linha' || char(10) || 'quebrada', 'x'"}),
                  {"DB_S.Connected := true", "Nome...: Linha quebrada", banner},
                  true},
             Case{"create table outra (a int);",
                  {"DB_S.Connected := true", "*** Falha select empresa . [SQLite]no such table: fatcdemp (1)"},
                  false},
         }) {
        fs::remove(dictionary);
        test::MakeSqliteDatabase(dictionary, c.sql);
        EXPECT_EQ(c.lines, Check()) << c.sql;
        EXPECT_EQ(c.open, sandbox.form->Query1.open);
    }
}

TEST_F(DatabaseCheckStepTest, ADataSourceWithoutItsDictionaryOrDataFolder) {
    for (const char* dictionary : {"c:\\olvaxen\\dat\\dtvdat_c.cdd", "c:\\olvaxen\\semdados\\dtvdat_c.cdd"}) {
        fs::create_directories(sandbox.drives.Host("C:\\olvaxen\\dat"));
        sandbox.form->Edit7.SetText(dictionary);
        const Lines lines = Check();
        ASSERT_EQ(3u, lines.size()) << dictionary;
        const std::string message = lines[0].substr(std::string("*** DB_S.Close DB_S.open  ").size());
        EXPECT_FALSE(message.empty());
        EXPECT_EQ((Lines{"*** DB_S.Close DB_S.open  " + message,
                         "*** Falha ao Acessar banco: DB_S DTVDAT DB_S.Connected := true. " + message,
                         "*** Falha select empresa . " + message}),
                  lines);
        EXPECT_FALSE(fs::exists(sandbox.drives.Host(dictionary))); // never made up
    }
}

TEST(ReportRuntimeStepTest, WithoutThePackageTheWaitStillMakesAPass) {
    test::FormSandbox sandbox;
    std::filesystem::create_directories(
        sandbox.drives.Host("C:\\Program Files (x86)\\Common Files\\Borland Shared\\BDE"));
    std::filesystem::create_directories(sandbox.drives.Host("C:\\Program Files\\Common Files\\Borland Shared\\BDE"));
    ReportRuntimeStep(*sandbox.form);
    const Lines lines = sandbox.LogLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ((Lines{"*** CrRuntime.zip Não encontrou e não conseguiu baixar CrRuntime.zip",
                     "*** Não encontrado: C:\\olvaxen\\install\\CrRuntime.zip",
                     "*** Não encontrado: C:\\olvaxen\\install\\CrRuntime.exe",
                     "Aguardando instalação do Crystal ---->  AVANÇAR, INSTALAR E FINALIZAR INSTALAÇÃO Crystal ...",
                     "Atenção, existe C:\\Program Files (x86)\\Common Files\\Borland Shared\\BDE",
                     "Atenção, existe C:\\Program Files\\Common Files\\Borland Shared\\BDE"}),
              From(lines, lines.size() - 6));
    // At least one pass of the wait; more while a whole-run test beside this one runs its own
    // runtime installer, whose process has the same name.
    ASSERT_FALSE(sandbox.host.pauses.empty());
    EXPECT_EQ(0, sandbox.host.pauses.front());
}

class CompletionStepTest : public ::testing::Test {
protected:
    CompletionStepTest() {
        server.Configure(sandbox.drives.settings);
        sandbox.UseClock(clock);
        fs::create_directories(sandbox.drives.Host("C:\\OLVAXEN\\tmp"));
    }
    test::FtpServer server;
    test::TestClock clock;
    test::FormSandbox sandbox;
};

TEST_F(CompletionStepTest, ARemovedTmpFolderIsSaidAndNothingIsUploaded) {
    fs::remove_all(sandbox.drives.Host("C:\\OLVAXEN\\tmp"));
    CompletionStep(*sandbox.form, "00:01:02");
    EXPECT_EQ((Lines{"    <<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: 00:01:02",
                     "Versão Demonstração: select empresa ?",
                     "*** Não salvei o log em C:\\olvaxen\\tmp\\f24-03-07 142437.txt: O sistema não pode encontrar o "
                     "caminho especificado."}),
              sandbox.LogLines());
    EXPECT_TRUE(fs::is_empty(server.Local("/www/olvaxen/instalacoes")));
}

TEST_F(CompletionStepTest, AnUploadTheServerRefusesEndsWithFtpnaook) {
    fs::remove_all(server.Local("/www/olvaxen/instalacoes")); // no folder to receive the log
    sandbox.form->Query1 = {true, {"empresa_ovx", "nome", "CGC"}, {"1", "Comércio Demonstração Ltda", "x"}};
    CompletionStep(*sandbox.form, "00:01:02");
    EXPECT_EQ((Lines{"    <<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: 00:01:02",
                     "Versão Demonstração Empresa Nome...: Comércio Demonstração Ltda", "ftpnaook"}),
              sandbox.LogLines());
    EXPECT_EQ("    <<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: 00:01:02\r\n"
              "Vers\xE3o Demonstra\xE7\xE3o Empresa Nome...: Com\xE9rcio Demonstra\xE7\xE3o Ltda\r\n",
              sandbox.drives.ReadFile("C:\\OLVAXEN\\tmp\\f24-03-07 142437.txt"));
}

} // namespace
} // namespace olv::install
