// The data-source buttons: "Ler", "Reg. DTVDAT", the two older ways and the database test.
// The places read and the installer's requests are checked against recording stand-ins; the
// rest against unixODBC and the stand-in middleware's driver.
#include "app/form.h"

#include "tests/support/install_support.h"
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>
#include <map>

namespace olv::app {
namespace {

using namespace olv::model;

using namespace std::string_literals;
using Lines = std::vector<std::string>;
using platform::DataSourceRequest;
using platform::RegistryRoot;

// Keys and value names are stored upper-cased, so lookups ignore case as registry names do:
// 'DataDictionary' and 'DATADICTIONARY' reach one value. Each char goes through unsigned char
// because toupper is undefined for negative values, such as the bytes of 'é' where char is signed.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Keys by root and path; every key opened is recorded.
class RecordingRegistry : public platform::Registry {
public:
    using Values = std::map<std::string, std::string>;
    // A Key reads and writes its owner's value map for its path by reference, so a value written
    // through one key is seen through any other key on that path and through At(). std::map never
    // moves its elements, so the reference stays valid as paths are added.
    class Key : public platform::RegistryKey {
    public:
        Key(RecordingRegistry& owner, Values& values) : owner_(owner), values_(values) {}
        std::optional<std::string> ReadString(const std::string& name) override {
            const auto it = values_.find(Upper(name));
            return it == values_.end() ? std::nullopt : std::optional(it->second);
        }
        Status WriteString(const std::string& name, const std::string& value) override {
            // refuseWrites is read on each write, so setting it after a key is opened still
            // refuses, and a refused write leaves the values unchanged.
            if (owner_.refuseWrites)
                return Status::Error("Acesso negado.");
            values_[Upper(name)] = value;
            return Status::Ok();
        }

    private:
        RecordingRegistry& owner_;
        Values& values_;
    };

    // Each call records root and path as given, in call order, before the upper-casing used for
    // storage, so tests compare the exact paths opened. operator[] makes an empty value map for a
    // new path, as creating a key does.
    platform::OpenedKey CreateKey(RegistryRoot root, const std::string& path) override {
        opened.emplace_back(root, path);
        return {Status::Ok(), std::make_unique<Key>(*this, keys[{root, Upper(path)}])};
    }
    // At also creates the path's map, so tests can preset values before the form opens the key; At
    // is not recorded in opened.
    Values& At(RegistryRoot root, const std::string& path) { return keys[{root, Upper(path)}]; }

    std::map<std::pair<RegistryRoot, std::string>, Values> keys;
    std::vector<std::pair<RegistryRoot, std::string>> opened;
    bool refuseWrites = false;
};

struct Request {
    DataSourceRequest request;
    std::string driver, attributes;
    bool operator==(const Request&) const = default;
};

// The installer library's entry answers as told and records every request.
class RecordingInstaller : public platform::OdbcInstaller {
public:
    // The name is recorded even when the load fails. With libraryLoads false the result is
    // nullptr, the failed load that the older ways log.
    std::unique_ptr<platform::OdbcInstallerLibrary> LoadLibrary(const std::string& name) override {
        loaded.push_back(name);
        if (!libraryLoads)
            return nullptr;
        struct Library : platform::OdbcInstallerLibrary {
            explicit Library(RecordingInstaller& owner) : owner(owner) {}
            platform::ConfigDataSourceEntry FindEntry(const std::string& name) override {
                owner.entries.push_back(name);
                // With entryFound false an empty entry is returned, so no request is made.
                // Otherwise each call is recorded, then answered from answers, or true for any
                // request not set there.
                if (!owner.entryFound)
                    return {};
                // The function captures this Library, so it stays usable only while the library
                // object returned by LoadLibrary lives.
                return [this](DataSourceRequest request, const std::string& driver, const std::string& attributes) {
                    owner.requests.push_back({request, driver, attributes});
                    return owner.answers.count(request) ? owner.answers.at(request) : true;
                };
            }
            RecordingInstaller& owner;
        };
        return std::make_unique<Library>(*this);
    }
    bool DriverInstalled(const std::string&) override { return true; }
    // The configuration tool is recorded with its parameters and folder, is never started, and is
    // reported as started.
    Status StartConfigurationTool(const std::string& parameters, const std::string& folder) override {
        tools.emplace_back(parameters, folder);
        return Status::Ok();
    }

    bool libraryLoads = true;
    bool entryFound = true;
    std::map<DataSourceRequest, bool> answers;
    std::vector<std::string> loaded, entries;
    std::vector<Request> requests;
    std::vector<std::pair<std::string, std::string>> tools;
};

// The window over the sandbox's services, with the registry and the installer recorded.
class RecordedForm {
public:
    // registry and installer are declared before os and form, so they exist when the platform is
    // built over them and they outlive the form; every other service is the sandbox's own.
    RecordedForm() {
        const platform::Platform& real = sandbox.os->Services();
        os = std::make_unique<platform::Platform>(platform::Platform{real.files, real.processes, real.clock, real.http,
                                                                     real.system, real.ftp, real.zip, registry,
                                                                     installer, real.database, real.network});
        form = std::make_unique<TForm1>(Services{*os, sandbox.host, sandbox.drives.settings});
        // Pauses last 0 ms here, and OldSystemSourceTest checks that the host recorded that 0.
        form->passMilliseconds = 0;
    }
    Lines LogLines() const {
        Lines lines;
        for (const auto& line : form->RichEdit1.log.Lines())
            lines.push_back(line.text);
        return lines;
    }

    test::FormSandbox sandbox;
    RecordingRegistry registry;
    RecordingInstaller installer;
    std::unique_ptr<platform::Platform> os;
    std::unique_ptr<TForm1> form;
};

// kKey is the data source's key under a root; kWowKey is the same key in the machine's WOW6432Node
// view, the place Ler reads first.
const std::string kKey = "\\Software\\ODBC\\ODBC.INI\\DTVDAT";
const std::string kWowKey = "\\Software\\WOW6432Node\\ODBC\\ODBC.INI\\DTVDAT";

TEST(LerTest, EachPlaceGoesToItsEditAndItsLine) {
    RecordedForm r;
    TForm1& form = *r.form;
    // Each place gets a distinct value, so a value shown in the wrong edit or a line in the wrong
    // order fails the test.
    const struct {
        RegistryRoot root;
        std::string key;
        std::string value;
        Edit& edit;
        std::string line;
    } places[] = {
        {RegistryRoot::LocalMachine, kWowKey, "W:\\wow.cdd", form.Edit11, "WOW6432Node: W:\\wow.cdd"},
        {RegistryRoot::LocalMachine, kKey, "M:\\maquina.cdd", form.Edit8,
         "deve estar vazio: HKEY_LOCAL_MACHINE: M:\\maquina.cdd"},
        {RegistryRoot::CurrentUser, kKey, "c:\\olvaxen\\dat\\dtvdat_c.cdd", form.Edit6,
         "--> HKEY_CURRENT_USER: c:\\olvaxen\\dat\\dtvdat_c.cdd"},
    };
    for (const auto& place : places)
        r.registry.At(place.root, place.key)["DATADICTIONARY"] = place.value;

    form.BitBtn15Click();

    Lines lines;
    std::vector<std::pair<RegistryRoot, std::string>> keys;
    for (const auto& place : places) {
        EXPECT_EQ(place.value, place.edit.Text()) << place.edit.Name();
        lines.push_back(place.line);
        keys.emplace_back(place.root, place.key);
    }
    EXPECT_EQ(lines, r.LogLines());
    EXPECT_EQ(keys, r.registry.opened); // in this order, each opened with creation allowed
    EXPECT_EQ(0xFF0000u, form.Edit6.font.color);
}

// The value holds a carriage return, a line feed, a tab and an escape. As the expected text shows,
// each of these four becomes one space in both the log line and Edit6, while the printable '[31m'
// after the escape stays.
TEST(LerTest, ControlCharactersOfAValueNeverReachTheLog) {
    RecordedForm r;
    r.registry.At(RegistryRoot::CurrentUser, kKey)["DATADICTIONARY"] = "c:\\a\r\nb\tc\x1b[31m";
    r.form->BitBtn15Click();
    EXPECT_EQ("--> HKEY_CURRENT_USER: c:\\a  b c [31m", r.LogLines().back());
    EXPECT_EQ("c:\\a  b c [31m", r.form->Edit6.Text());
}

// This test uses the sandbox's own services rather than RecordedForm, so the reads go through
// unixODBC, whose user and system ini files each end with an empty [DTVDAT] section.
TEST(LerTest, TheFormsCreationReadsTheThreePlaces) {
    test::FormSandbox sandbox;
    test::OdbcSandbox odbc(sandbox.drives.Root() / "odbc");
    sandbox.form->FormCreate();
    // A fresh computer: nothing after the prefixes, and the keys now exist, empty.
    EXPECT_EQ((Lines{"WOW6432Node: ", "deve estar vazio: HKEY_LOCAL_MACHINE: ", "--> HKEY_CURRENT_USER: "}),
              sandbox.LogLines());
    EXPECT_EQ("[DTVDAT]\n\n", test::ReadHostFile(odbc.UserIni()));
    EXPECT_EQ("[DTVDAT]\n\n", test::ReadHostFile(odbc.SystemIni()));
    EXPECT_EQ("", sandbox.form->Edit6.Text());
}

TEST(RegDtvdatTest, WritesTheUsersDictionaryStartsTheToolAndReadsAgain) {
    struct Case {
        bool dictionaryExists, syswow64Exists;
        std::string label, folder;
    };
    // In the case with neither the dictionary nor SysWOW64, the label reads 'Não encontrado.' and
    // the tool folder is System32; in the case with both, it reads 'Ok.' and the folder is
    // Syswow64. Either way, the same lowercase dictionary path goes to the user key, and the log
    // is exactly the three read lines.
    for (const Case& c : {Case{false, false, "Não encontrado.", "C:\\Windows\\System32\\"},
                          Case{true, true, "Ok.", "C:\\Windows\\Syswow64\\"}}) {
        RecordedForm r;
        if (c.dictionaryExists)
            r.sandbox.drives.WriteFile("C:\\olvaxen\\dat\\dtvdat_c.cdd", "dicionário");
        if (c.syswow64Exists)
            std::filesystem::create_directories(r.sandbox.drives.Host("C:\\WINDOWS\\SysWOW64"));
        r.form->BitBtn14Click();

        EXPECT_EQ(c.label, r.form->Label16.Caption());
        EXPECT_EQ("c:\\olvaxen\\dat\\dtvdat_c.cdd", r.registry.At(RegistryRoot::CurrentUser, kKey)["DATADICTIONARY"]);
        const std::pair<std::string, std::string> tool{
            "/A {CONFIGDSN \"CONNX32\" \"DSN=DTVDAT|Server=localhost|Database=c:\\olvaxen\\dat\\dtvdat_c.cdd\"}",
            c.folder};
        EXPECT_EQ(std::vector{tool}, r.installer.tools);
        EXPECT_EQ((Lines{"WOW6432Node: ", "deve estar vazio: HKEY_LOCAL_MACHINE: ",
                         "--> HKEY_CURRENT_USER: c:\\olvaxen\\dat\\dtvdat_c.cdd"}),
                  r.LogLines());
    }
}

TEST(RegDtvdatTest, ARefusedRegistryWriteIsLoggedAndTheToolStillRuns) {
    RecordedForm r;
    r.registry.refuseWrites = true;
    r.form->BitBtn14Click();
    // The failure is the first line, and the count is 1 + 3 = 4 with the three read lines
    // included, so a refused write stops neither the tool nor the reread.
    EXPECT_EQ("Falha ao registrar no HKEY_CURRENT_USER DTVDAT", r.LogLines().front());
    EXPECT_EQ(1u, r.installer.tools.size());
    EXPECT_EQ(4u, r.LogLines().size());
}

// Attribute lists are name=value pairs, each ended by a NUL, with one more NUL ending the list.
// The s suffix makes a std::string literal, so the embedded NULs stay part of the value instead of
// ending it. kListB, with DBQ and CREATE_DB, is the second request the system way sends for a
// missing dictionary.
const std::string kListA = "DSN=DTVDAT\0Dd=C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\0Exclusive=0\0"
                           "Description=OLVAXEN INFORMATICA install\0\0"s;
const std::string kListB =
    "DSN=DTVDAT\0DBQ=C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\0Exclusive=0\0"
    "Description= OLVAXEN INFORMATICA install\0CREATE_DB=\"C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\"\0\0"s;
// These are the three read lines when nothing is registered; the older system way ends with them
// because it reads the places again.
const Lines kLerLines = {"WOW6432Node: ", "deve estar vazio: HKEY_LOCAL_MACHINE: ", "--> HKEY_CURRENT_USER: "};

// lines is taken by value, so constants such as kLerLines are never changed by appending.
Lines With(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The checking tool the older system way starts is not there in these tests: that is said.
const std::string kNoCheckingTool =
    "*** Não consegui executar C:\\olvaxen\\exe\\vistrel.exe: O sistema não pode encontrar o caminho especificado.";

TEST(OldSystemSourceTest, MissingDictionaryIsRepairedAndCreated) {
    RecordedForm r;
    TForm1& form = *r.form;
    // Edit7 names a missing dictionary on S:, so the path becomes the upper-case C: one and kListB
    // follows kListA. Removing the user source is answered false: its failure line is logged, and
    // the system source is still added.
    form.Edit7.SetText("S:\\olvaxen\\dat\\dtvdat_s.cdd");
    form.Edit6.SetBackground(0xFF0000);
    r.installer.answers[DataSourceRequest::RemoveUser] = false;
    form.BitBtn3Click();

    EXPECT_EQ("C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD", form.Edit7.Text());
    EXPECT_EQ(0xD8D8D8u, form.Edit6.background);
    EXPECT_EQ(0xD8D8D8u, form.Edit8.background);
    EXPECT_EQ(Lines{"ODBCCP32.DLL"}, r.installer.loaded);
    EXPECT_EQ(Lines{"SQLConfigDataSource"}, r.installer.entries);
    EXPECT_EQ((std::vector<Request>{{DataSourceRequest::RemoveUser, "CONNX32", kListA},
                                    {DataSourceRequest::AddSystem, "CONNX32", kListA},
                                    {DataSourceRequest::AddSystem, "CONNX32", kListB}}),
              r.installer.requests);
    EXPECT_EQ(With({"*** Não encontrei S:\\olvaxen\\dat\\dtvdat_s.cdd", "* Trocar para C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD",
                    "Falha ao remover ODBC do USERs.", "Adicionei ODBC no system.",
                    "Executando C:\\olvaxen\\exe\\vistrel.exe", kNoCheckingTool},
                   kLerLines),
              r.LogLines());
    EXPECT_EQ(std::vector<int>{0}, r.sandbox.host.pauses); // the five seconds, shortened
}

TEST(OldSystemSourceTest, PresentDictionaryIsUsedAsItIsWithoutTheCreationRequest) {
    RecordedForm r;
    r.sandbox.drives.WriteFile("C:\\olvaxen\\dat\\dtvdat_c.cdd", "dicionário");
    // With the dictionary present, Edit7 ends as the lowercase path and no creation request goes
    // out, so two requests are made. The refused add is logged, and the checking tool and the
    // reads still follow.
    r.installer.answers[DataSourceRequest::AddSystem] = false;
    r.form->BitBtn3Click();
    EXPECT_EQ("c:\\olvaxen\\dat\\dtvdat_c.cdd", r.form->Edit7.Text());
    ASSERT_EQ(2u, r.installer.requests.size());
    EXPECT_EQ(
        "DSN=DTVDAT\0Dd=c:\\olvaxen\\dat\\dtvdat_c.cdd\0Exclusive=0\0Description=OLVAXEN INFORMATICA install\0\0"s,
        r.installer.requests[1].attributes);
    EXPECT_EQ(
        With({"Criar c:\\olvaxen\\dat\\dtvdat_c.cdd", "Removi ODBC do USERs.",
              "Falha ao tentar adicionar ODBC no system.", "Executando C:\\olvaxen\\exe\\vistrel.exe", kNoCheckingTool},
             kLerLines),
        r.LogLines());
}

TEST(OldSystemSourceTest, WithoutTheLibraryOrItsEntryTheToolStillRuns) {
    struct Case {
        bool loads, entry;
        Lines lines;
    };
    // In the first case the library does not load and its own line is logged; in the second it
    // loads but lacks the entry, and nothing more is logged. Neither makes a request, and both go
    // on to the checking tool and the reads.
    for (const Case& c :
         {Case{false, true, {"o sistema não pode carregar a biblioteca    ODBCCP32.DLL"}}, Case{true, false, {}}}) {
        RecordedForm r;
        r.sandbox.drives.WriteFile("C:\\olvaxen\\dat\\dtvdat_c.cdd", "dicionário");
        r.installer.libraryLoads = c.loads;
        r.installer.entryFound = c.entry;
        r.form->BitBtn3Click();
        EXPECT_TRUE(r.installer.requests.empty());
        EXPECT_EQ(With(With({"Criar c:\\olvaxen\\dat\\dtvdat_c.cdd"}, c.lines),
                       With({"Executando C:\\olvaxen\\exe\\vistrel.exe", kNoCheckingTool}, kLerLines)),
                  r.LogLines());
    }
}

// The user way sends AddUser with Description=Ins.Sem.Runtime instead of the system way's text. A
// missing dictionary gets the add and the creation request, and a refused add logs two failures
// yet both requests are still sent. A present dictionary gets only the add, and an unloadable
// library logs 'hlib=0' and sends nothing.
TEST(OldUserSourceTest, AddsAUserSourceWithTheFixedValues) {
    const std::string listA = "DSN=DTVDAT\0Dd=C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\0Exclusive=0\0"
                              "Description=Ins.Sem.Runtime\0\0"s;
    const std::string listB = "DSN=DTVDAT\0DBQ=C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\0Exclusive=0\0"
                              "Description= Ins.Sem.Runtime\0CREATE_DB=\"C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\"\0\0"s;
    struct Case {
        bool loads, dictionaryExists;
        std::map<DataSourceRequest, bool> answers;
        std::vector<Request> requests;
        Lines lines;
    };
    for (const Case& c : {
             Case{true,
                  false,
                  {},
                  {{DataSourceRequest::AddUser, "CONNX32", listA}, {DataSourceRequest::AddUser, "CONNX32", listB}},
                  {"Adicionei ODBC no USER."}},
             Case{true,
                  false,
                  {{DataSourceRequest::AddUser, false}},
                  {{DataSourceRequest::AddUser, "CONNX32", listA}, {DataSourceRequest::AddUser, "CONNX32", listB}},
                  {"Falha ao tentar adicionar ODBC no USER.", "Falha ao tentar criar o banco de dados"}},
             Case{true, true, {}, {{DataSourceRequest::AddUser, "CONNX32", listA}}, {"Adicionei ODBC no USER."}},
             Case{false, false, {}, {}, {"hlib=0  (talves erro no dll)"}},
         }) {
        RecordedForm r;
        if (c.dictionaryExists)
            r.sandbox.drives.WriteFile("C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD", "dicionário");
        r.installer.libraryLoads = c.loads;
        r.installer.answers = c.answers;
        r.form->BitBtn16Click();
        EXPECT_EQ(c.requests, r.installer.requests);
        EXPECT_EQ(c.lines, r.LogLines()); // no checking tool, no "Ler"
    }
}

// The real installer library and the stand-in middleware's setup library.
class DataSourceOnThisHostTest : public ::testing::Test {
protected:
    // The tests are skipped where the host has no SQLite ODBC driver, since they go through the
    // real unixODBC; the CONNX32 driver is registered before each one.
    void SetUp() override {
        if (test::SqliteOdbcDriver().empty())
            GTEST_SKIP() << "no SQLite ODBC driver on this host";
        odbc.RegisterConnxDriver();
    }
    test::FormSandbox sandbox;
    // odbc is declared after sandbox because its folder lies under the sandbox's root and members
    // are built in declaration order; form refers to the sandbox's window.
    test::OdbcSandbox odbc{sandbox.drives.Root() / "odbc"};
    TForm1& form = *sandbox.form;
};

// The system way runs first, then the user way. The system file must hold the DTVDAT section with
// the first request's attributes in order and the second request's DBQ line, and no log line may
// start with 'Falha'.
TEST_F(DataSourceOnThisHostTest, OldWaysWriteTheirAttributesWhereUnixOdbcKeepsThem) {
    form.BitBtn3Click();
    form.BitBtn16Click();
    const std::string system = test::ReadHostFile(odbc.SystemIni());
    EXPECT_NE(std::string::npos, system.find("[DTVDAT]\nDriver=CONNX32\nNoCreat=1\nDd=C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\n"
                                             "Exclusive=0\n"))
        << system;
    EXPECT_NE(std::string::npos, system.find("DBQ=C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\n")) << system;
    const std::string user = test::ReadHostFile(odbc.UserIni());
    EXPECT_NE(std::string::npos, user.find("Description=Ins.Sem.Runtime\n")) << user;
    EXPECT_NE(std::string::npos, user.find("CREATE_DB=\"C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\"\n")) << user;
    const Lines lines = sandbox.LogLines();
    EXPECT_TRUE(test::ContainsInOrder(lines, {"Removi ODBC do USERs.", "Adicionei ODBC no system.",
                                              "deve estar vazio: HKEY_LOCAL_MACHINE: ", "Adicionei ODBC no USER."}));
    EXPECT_EQ(Lines{}, test::LinesStartingWith(lines, "Falha"));
}

class DatabaseTestButtonTest : public DataSourceOnThisHostTest {
protected:
    // A dictionary (the stand-in's SQLite database) with these companies, registered as
    // "Reg. DTVDAT" registers it.
    void Dictionary(const std::vector<std::string>& companies) {
        std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\dat"));
        std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
        test::MakeSqliteDatabase(sandbox.drives.Host("C:\\olvaxen\\dat\\dtvdat_c.cdd"),
                                 test::CompanyTableSql(companies));
        form.BitBtn14Click();
        // first is taken after registration, so Test returns only the lines of the database test.
        first = sandbox.LogLines().size();
    }
    Lines Test() {
        form.PageControl1.SetActivePage(1);
        form.Button2Click();
        EXPECT_EQ(0, form.PageControl1.ActivePage());
        const Lines lines = sandbox.LogLines();
        return Lines(lines.begin() + static_cast<long>(first), lines.end());
    }
    size_t first = 0;
};

TEST_F(DatabaseTestButtonTest, CompanyRecordLinesAndTheBanner) {
    struct Case {
        std::vector<std::string> companies;
        Lines values;
        bool banner;
    };
    // Only the first case, with a full row including a CGC, ends with the success banner. A NULL
    // in the last column leaves CGC empty, and the two rows of the third case leave all three
    // fields empty.
    for (const Case& c : {
             Case{{"1, 0, '000123', 'Comércio Demonstração Ltda', '11.222.333/0001-81'"},
                  {"CGC..: 11.222.333/0001-81", "Nome.: Comércio Demonstração Ltda", "OVX..: 000123"},
                  true},
             Case{{"1, 0, '7', 'Zé', NULL"}, {"CGC..: ", "Nome.: Zé", "OVX..: 7"}, false},
             Case{{"1, 1, '7', 'Filial', 'x'", "2, 0, '8', 'Outra', 'y'"}, {"CGC..: ", "Nome.: ", "OVX..: "}, false},
         }) {
        // The previous case's file is removed and DB_S disconnected first, so this case's
        // connection opens the new database.
        std::filesystem::remove(sandbox.drives.Host("C:\\olvaxen\\dat\\dtvdat_c.cdd"));
        form.DB_S->Disconnect();
        Dictionary(c.companies);
        Lines expected = With({"C:\\olvaxen\\exe", "DB_S.Connected := true"}, c.values);
        if (c.banner)
            expected.push_back("    <<< BANCO DE DADOS CONECTADO COM SUCESSO >>>");
        EXPECT_EQ(expected, Test()) << c.companies.front();
        EXPECT_TRUE(form.Query1.open);
    }
}

TEST_F(DatabaseTestButtonTest, WithoutTheDataSourceBothStepsFailWithTheDriversMessage) {
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    // The query connects again by itself, and fails the same way.
    const std::string message = "[unixODBC][Driver Manager]Data source name not found and no default driver specified";
    // The three lines are the program folder and the two failures, each carrying the driver
    // manager's message; Query1 stays closed.
    EXPECT_EQ((Lines{"C:\\olvaxen\\exe", "*** Falha ao Acessar banco: DB_S DTVDAT. " + message,
                     "*** Falha empresa atual. " + message}),
              Test());
    EXPECT_FALSE(form.Query1.open);
}

// The driver manager remembers a source it did not find for a while; the program's own
// registration must still be seen by its next connection.
TEST_F(DatabaseTestButtonTest, ARegistrationRightAfterAFailedTestIsSeen) {
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    // first is set to the log's current size, so Test returns just this test's lines. The failing
    // test gives 3 lines: the folder and the two failures.
    first = sandbox.LogLines().size();
    ASSERT_EQ(3u, Test().size());
    form.DB_S->Disconnect();
    Dictionary({"1, 0, '7', 'Zé', NULL"});
    EXPECT_EQ((Lines{"C:\\olvaxen\\exe", "DB_S.Connected := true", "CGC..: ", "Nome.: Zé", "OVX..: 7"}), Test());
}

// The older user way names the dictionary, not a database: the stand-in's source must open the
// dictionary's database all the same.
TEST_F(DatabaseTestButtonTest, TheOlderUserWayOpensTheDictionarysDatabase) {
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\dat"));
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    test::MakeSqliteDatabase(sandbox.drives.Host("C:\\olvaxen\\dat\\dtvdat_c.cdd"),
                             test::CompanyTableSql({"1, 0, '7', 'Zé', NULL"}));
    // The user way writes only a user source, naming the dictionary rather than a database, and
    // the test must still read the dictionary's company row.
    form.BitBtn16Click();
    first = sandbox.LogLines().size();
    EXPECT_EQ((Lines{"C:\\olvaxen\\exe", "DB_S.Connected := true", "CGC..: ", "Nome.: Zé", "OVX..: 7"}), Test());
}

// The older system way, read back through the user's key that "Ler" creates: the source opens
// the dictionary's database, never an empty one.
TEST_F(DatabaseTestButtonTest, TheOlderSystemWayOpensTheDictionarysDatabase) {
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\dat"));
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    test::MakeSqliteDatabase(sandbox.drives.Host("C:\\olvaxen\\dat\\dtvdat_c.cdd"),
                             test::CompanyTableSql({"1, 0, '7', 'Zé', NULL"}));
    // The system way also reads the places, which leaves the user's key empty; the connection must
    // still reach the dictionary's company row.
    form.BitBtn3Click();
    ASSERT_EQ("[DTVDAT]\n\n", test::ReadHostFile(odbc.UserIni())) << "the user's empty key hides the system's";
    first = sandbox.LogLines().size();
    EXPECT_EQ((Lines{"C:\\olvaxen\\exe", "DB_S.Connected := true", "CGC..: ", "Nome.: Zé", "OVX..: 7"}), Test());
}

TEST_F(DatabaseTestButtonTest, ADictionaryWithoutTheCompanyTable) {
    // A database that holds only another table still connects, but the query's failure line starts
    // with the prefix and carries SQLite's 'no such table' text.
    test::MakeSqliteDatabase(sandbox.drives.Host("C:\\olvaxen\\dat\\dtvdat_c.cdd"), "create table outra (a int);");
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    form.BitBtn14Click();
    first = sandbox.LogLines().size();
    const Lines lines = Test();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("DB_S.Connected := true", lines[1]);
    EXPECT_EQ(0u, lines[2].rfind("*** Falha empresa atual. ", 0)) << lines[2];
    EXPECT_NE(std::string::npos, lines[2].find("no such table: fatcdemp")) << lines[2];
}

} // namespace
} // namespace olv::app
