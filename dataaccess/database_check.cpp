#include "dataaccess/database_check.h"

#include "dataaccess/outside_text.h"

namespace olv::dataaccess {
namespace {

constexpr char kConnection[] = "DSN=DTVDAT";

platform::WhileWaiting KeepAlive(model::RunContext& context) {
    return [&host = context.Host()] { host.ProcessMessages(); };
}

Status Connect(model::RunContext& context, platform::DatabaseConnection& DB_S) {
    return DB_S.Connect(kConnection, KeepAlive(context));
}

// Closes the query and opens it on `sql`; like the query component, it connects first when
// the connection is closed. The values read are fit for log lines.
Status OpenQuery(model::RunContext& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1,
                 const std::string& sql) {
    Query1 = {};
    if (!DB_S.Connected()) {
        if (Status connected = Connect(context, DB_S); !connected)
            return connected;
    }
    platform::QueryResult result;
    if (Status opened = DB_S.Query(sql, KeepAlive(context), result); !opened)
        return opened;
    for (auto& value : result.firstRow)
        value = OneLine(value);
    Query1 = std::move(result);
    return Status::Ok();
}

// Connects, and says so or says why not.
void ConnectAndSay(model::RunContext& context, platform::DatabaseConnection& DB_S, const std::string& failure) {
    if (Status connected = Connect(context, DB_S); connected)
        context.Log("DB_S.Connected := true");
    else
        context.Log(failure + OneLine(connected.message));
}

// Opens the query; a failure is said. True when it opened.
bool OpenAndSay(model::RunContext& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1,
                const std::string& sql, const std::string& failure) {
    Status opened = OpenQuery(context, DB_S, Query1, sql);
    if (!opened)
        context.Log(failure + OneLine(opened.message));
    return opened.ok;
}

// Column `index` of the first row; empty when there is no row.
std::string Column(const platform::QueryResult& query, size_t index) {
    return index < query.firstRow.size() ? query.firstRow[index] : "";
}

bool RealName(const std::string& name) {
    return CharacterCount(name) > 2;
}

} // namespace

void ShowProgramFolder(model::RunContext& context, const std::string& installRoot) {
    (void)context.Os().files.SetCurrentDirectory(installRoot + "olvaxen\\exe");
    context.Log(OneLine(context.Os().files.GetCurrentDirectory()));
}

void TestDatabase(model::RunContext& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1) {
    ConnectAndSay(context, DB_S, "*** Falha ao Acessar banco: DB_S DTVDAT. ");
    if (!OpenAndSay(context, DB_S, Query1, kTestCompanyQuery, "*** Falha empresa atual. "))
        return;
    context.Log("CGC..: " + Column(Query1, 2));
    context.Log("Nome.: " + Column(Query1, 1));
    context.Log("OVX..: " + Column(Query1, 0));
    if (RealName(Column(Query1, 1)))
        context.Log(kConnectedBanner);
}

void CheckDatabase(model::RunContext& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1) {
    DB_S.Disconnect();
    if (Status reopened = Connect(context, DB_S); !reopened)
        context.Log("*** DB_S.Close DB_S.open  " + OneLine(reopened.message));
    ConnectAndSay(context, DB_S, "*** Falha ao Acessar banco: DB_S DTVDAT DB_S.Connected := true. ");
    if (!OpenAndSay(context, DB_S, Query1, kRunCompanyQuery, "*** Falha select empresa . "))
        return;
    const std::string name = Column(Query1, 1);
    context.Log("Nome...: " + name);
    if (RealName(name))
        context.Log(kConnectedBanner);
}

} // namespace olv::dataaccess
