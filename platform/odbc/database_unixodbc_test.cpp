// Databases through unixODBC with the stand-in middleware's driver over SQLite.
#include "platform/odbc/database_unixodbc.h"
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::platform::odbc {
namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::SqliteOdbcDriver().empty())
            GTEST_SKIP() << "no SQLite ODBC driver on this host";
        odbc.RegisterConnxDriver();
        test::MakeSqliteDatabase(database, test::CompanyTableSql({"1, 0, '000123', 'Comércio Demonstração Ltda', NULL",
                                                                  "1, 1, '000123', 'Filial', '11.222.333/0002-62'"}));
        odbc.AddUserDataSource("DTVDAT", database);
    }

    test::TempDriveMap drives;
    test::OdbcSandbox odbc{drives.Root() / "odbc"};
    std::filesystem::path database = drives.Root() / "dados.db";
    UnixOdbcDatabase engine;
    std::unique_ptr<DatabaseConnection> connection = engine.NewConnection();
    int waits = 0;
    WhileWaiting counting = [this] { ++waits; };
};

TEST_F(DatabaseTest, FirstRowOfAQueryAsText) {
    ASSERT_TRUE(connection->Connect("DSN=DTVDAT", counting));
    EXPECT_TRUE(connection->Connected());
    QueryResult result;
    ASSERT_TRUE(connection->Query("select empresa_ovx, nome, CGC from fatcdemp where empresa = 1 and filial = 0",
                                  counting, result));
    EXPECT_TRUE(result.open);
    EXPECT_EQ((std::vector<std::string>{"empresa_ovx", "nome", "CGC"}), result.columns);
    EXPECT_EQ((std::vector<std::string>{"000123", "Comércio Demonstração Ltda", ""}), result.firstRow);

    ASSERT_TRUE(connection->Query("select nome from fatcdemp where empresa = 2", counting, result));
    EXPECT_TRUE(result.open);
    EXPECT_EQ(std::vector<std::string>{"nome"}, result.columns);
    EXPECT_TRUE(result.firstRow.empty());
}

TEST_F(DatabaseTest, ALongValueArrivesWhole) {
    ASSERT_TRUE(connection->Connect("DSN=DTVDAT", counting));
    QueryResult result;
    ASSERT_TRUE(connection->Query("select substr(hex(zeroblob(3000)), 1, 5000) || 'fim'", counting, result));
    ASSERT_EQ(1u, result.firstRow.size());
    EXPECT_EQ(std::string(5000, '0') + "fim", result.firstRow[0]);
}

TEST_F(DatabaseTest, FailuresCarryTheDriversMessage) {
    QueryResult result;
    EXPECT_FALSE(connection->Query("select 1", counting, result));
    EXPECT_FALSE(result.open);

    const Status missing = connection->Connect("DSN=OUTRA", counting);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string::npos, missing.message.find("Data source name not found")) << missing.message;
    EXPECT_FALSE(connection->Connected());

    ASSERT_TRUE(connection->Connect("DSN=DTVDAT", counting));
    const Status table = connection->Query("select nome from fatcdemx", counting, result);
    EXPECT_FALSE(table);
    EXPECT_NE(std::string::npos, table.message.find("no such table: fatcdemx")) << table.message;
    EXPECT_FALSE(result.open);
}

TEST_F(DatabaseTest, AMissingDatabaseIsNotCreated) {
    std::filesystem::remove(database);
    EXPECT_FALSE(connection->Connect("DSN=DTVDAT", counting));
    EXPECT_FALSE(std::filesystem::exists(database));
}

TEST_F(DatabaseTest, TheCallerIsCalledBackWhileTheDriverWorks) {
    ASSERT_TRUE(connection->Connect("DSN=DTVDAT", counting));
    QueryResult result;
    // A count over millions of generated rows keeps the driver busy for a while.
    ASSERT_TRUE(connection->Query("with recursive c(x) as (select 1 union all select x + 1 from c where x < 3000000) "
                                  "select count(*) from c",
                                  counting, result));
    EXPECT_EQ(std::vector<std::string>{"3000000"}, result.firstRow);
    EXPECT_GT(waits, 0);
    EXPECT_FALSE(connection->Busy());
}

} // namespace
} // namespace olv::platform::odbc
