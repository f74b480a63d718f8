// odbc.ini read once and kept: the same sections, keys and values as unixODBC's own profile
// calls give, and a file changed since the last reading read again.
#include "platform/odbc/ini_snapshot.h"
#include "platform/odbc/odbc_ini.h"
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <odbcinst.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace olv::platform::odbc {
namespace {

// The installer library's own answer for the user file, NULs between names as it gives them.
std::string LibraryProfile(const char* section, const char* key) {
    SQLSetConfigMode(ODBC_USER_DSN);
    std::string buffer(1 << 16, '\0');
    const int length = SQLGetPrivateProfileString(section, key, "<nenhum>", buffer.data(),
                                                  static_cast<int>(buffer.size()), "odbc.ini");
    SQLSetConfigMode(ODBC_BOTH_DSN);
    // A file it cannot read holds no key, as far as a reader is concerned.
    if (length < 0)
        return key ? "<nenhum>" : "";
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

struct Query {
    const char* section; // null: the list of sections
    const char* key;     // null: the list of keys
};

// The library's answers, asked in a child process: the library keeps answers in memory for a
// while whatever file they came from, so asking it about a second file in one process can give
// the first file's values.
std::vector<std::string> LibraryAnswers(const std::vector<Query>& queries) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        for (const Query& query : queries) {
            const std::string answer = LibraryProfile(query.section, query.key);
            const uint32_t size = static_cast<uint32_t>(answer.size());
            if (::write(ends[1], &size, sizeof size) != sizeof size ||
                ::write(ends[1], answer.data(), size) != static_cast<ssize_t>(size))
                ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::vector<std::string> answers;
    uint32_t size = 0;
    while (::read(ends[0], &size, sizeof size) == sizeof size) {
        std::string answer(size, '\0');
        size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(ends[0], answer.data() + got, size - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        answers.push_back(answer);
    }
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return answers;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names)
        joined += name + '\0';
    return joined;
}

std::string WithoutLastNul(std::string names) {
    while (!names.empty() && names.back() == '\0')
        names.pop_back();
    return names;
}

class IniSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override { odbc.Export(); }

    test::TempDriveMap drives;
    test::OdbcSandbox odbc{drives.Root() / "odbc"};
};

TEST_F(IniSnapshotTest, ReadsWhatTheInstallerLibraryReads) {
    const char* const files[] = {
        "; um comentário\n"
        "  \n"
        "[Primeira]\n"
        "Driver = CONNX32\r\n"
        "  Database=  /tmp/a b  \n"
        "SemIgual\n"
        "Chave=valor=com=iguais ; não é comentário\n"
        "Vazia=\n"
        "driver=segundo\n"
        "[primeira]\n"
        "Driver=outro\n"
        "  [ Segunda ]\n"
        "  ; comentário recuado\n"
        "# outro\n"
        "\tDRIVER\t=\tx\t\n"
        "[Sem Chaves]\n"
        "[Aberta\n"
        "Driver=y\n",
        // Content before the first section, or a section that does not start the line: the
        // library reads nothing of the file.
        "Solta=antes de toda seção\n[Primeira]\nDriver=a\n",
        "   [Primeira]\nDriver=a\n",
        "\xEF\xBB\xBF[Primeira]\nDriver=a\n",
    };
    const char* const sections[] = {"Primeira", "PRIMEIRA", "Segunda", "Sem Chaves", "Aberta", "Ausente"};
    const char* const keys[] = {"Driver", "driver", "Database", "SemIgual", "Chave", "Vazia", "Ausente"};
    std::vector<Query> queries = {{nullptr, nullptr}};
    for (const char* section : sections) {
        queries.push_back({section, nullptr});
        for (const char* key : keys)
            queries.push_back({section, key});
    }
    for (const char* file : files) {
        std::ofstream(odbc.UserIni()) << file;
        const auto library = LibraryAnswers(queries);
        ASSERT_EQ(queries.size(), library.size());
        for (size_t i = 0; i < queries.size(); ++i) {
            const Query& query = queries[i];
            std::string ours;
            if (!query.section)
                ours = Joined(Sections(OdbcIni::User));
            else if (!query.key)
                ours = Joined(Keys(OdbcIni::User, query.section));
            else
                // The library answers the default for a key it does not hold.
                ours = ReadKey(OdbcIni::User, query.section, query.key).value_or("<nenhum>");
            EXPECT_EQ(WithoutLastNul(library[i]), WithoutLastNul(ours))
                << file << (query.section ? query.section : "") << "/" << (query.key ? query.key : "");
        }
    }
}

TEST_F(IniSnapshotTest, AFileChangedSinceTheLastReadingIsReadAgain) {
    std::ofstream(odbc.UserIni()) << "[Primeira]\nDriver=CONNX32\n";
    ASSERT_EQ("CONNX32", ReadKey(OdbcIni::User, "Primeira", "Driver").value_or(""));
    // The same size, written by this program and then by another one.
    ASSERT_TRUE(WriteKey(OdbcIni::User, "Primeira", "Driver", "CONNX64"));
    EXPECT_EQ("CONNX64", ReadKey(OdbcIni::User, "Primeira", "Driver").value_or(""));
    std::ofstream(odbc.UserIni()) << "[Primeira]\nDriver=CONNX99\n";
    EXPECT_EQ("CONNX99", ReadKey(OdbcIni::User, "Primeira", "Driver").value_or(""));
    std::filesystem::remove(odbc.UserIni());
    EXPECT_EQ(std::nullopt, ReadKey(OdbcIni::User, "Primeira", "Driver"));
    EXPECT_TRUE(Sections(OdbcIni::User).empty());
}

// Bytes this process has read so far, from files or anything else (the kernel's count).
std::int64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);) {
        if (line.rfind("rchar:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

// Thousands of data sources asked about one by one: the file is read once, not once a question.
TEST_F(IniSnapshotTest, AnUnchangedFileIsReadOnceForEveryQuestion) {
    {
        std::ofstream out(odbc.UserIni());
        for (int i = 0; i < 5000; ++i)
            out << "[Fonte" << i << "]\nDriver=CONNX32\nDatabase=C:\\OLVAXEN\\DAT\\DTVDAT" << i << ".CDD\n";
    }
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(odbc.UserIni()));
    ASSERT_EQ("CONNX32", ReadKey(OdbcIni::User, "Fonte0", "Driver").value_or(""));
    const std::int64_t before = BytesReadSoFar();
    if (before < 0)
        GTEST_SKIP() << "this system does not count the bytes a process reads";
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ("CONNX32", ReadKey(OdbcIni::User, "Fonte" + std::to_string(i * 50), "Driver").value_or(""));
        EXPECT_EQ(5000u, Sections(OdbcIni::User).size());
    }
    EXPECT_LT(BytesReadSoFar() - before, size);
}

TEST(IniSnapshotParseTest, TheFirstSectionOfANameIsTheOneRead) {
    const auto snapshot = IniSnapshot::Parse("[A]\nk=1\n[a]\nk=2\nj=3\n");
    EXPECT_EQ("1", snapshot.Value("a", "K").value_or(""));
    EXPECT_EQ(std::nullopt, snapshot.Value("A", "j"));
    EXPECT_EQ((std::vector<std::string>{"A", "a"}), snapshot.Sections());
}

} // namespace
} // namespace olv::platform::odbc
