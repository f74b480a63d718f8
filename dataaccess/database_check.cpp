#include "dataaccess/database_check.h"

#include "dataaccess/outside_text.h"

namespace olv::dataaccess {
namespace {

constexpr char kConnection[] = "DSN=DTVDAT";

platform::WhileWaiting KeepAlive(Context& context) {
    return [&host = context.host] { host.ProcessMessages(); };
}

Status Connect(Context& context, platform::DatabaseConnection& DB_S) {
    return DB_S.Connect(kConnection, KeepAlive(context));
}

// Closes the query and opens it on `sql`; like the query component, it connects first when
// the connection is closed. The values read are fit for log lines.
Status OpenQuery(Context& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1,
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
void ConnectAndSay(Context& context, platform::DatabaseConnection& DB_S, const std::string& failure) {
    if (Status connected = Connect(context, DB_S); connected)
        context.log("DB_S.Connected := true");
    else
        context.log(failure + OneLine(connected.message));
}

// Opens the query; a failure is said. True when it opened.
bool OpenAndSay(Context& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1,
                const std::string& sql, const std::string& failure) {
    Status opened = OpenQuery(context, DB_S, Query1, sql);
    if (!opened)
        context.log(failure + OneLine(opened.message));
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

void ShowProgramFolder(Context& context, const std::string& installRoot) {
    (void)context.os.files.SetCurrentDirectory(installRoot + "olvaxen\\exe");
    context.log(OneLine(context.os.files.GetCurrentDirectory()));
}

void TestDatabase(Context& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1) {
    ConnectAndSay(context, DB_S, "*** Falha ao Acessar banco: DB_S DTVDAT. ");
    if (!OpenAndSay(context, DB_S, Query1, kTestCompanyQuery, "*** Falha empresa atual. "))
        return;
    context.log("CGC..: " + Column(Query1, 2));
    context.log("Nome.: " + Column(Query1, 1));
    context.log("OVX..: " + Column(Query1, 0));
    if (RealName(Column(Query1, 1)))
        context.log(kConnectedBanner);
}

void CheckDatabase(Context& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1) {
    DB_S.Disconnect();
    if (Status reopened = Connect(context, DB_S); !reopened)
        context.log("*** DB_S.Close DB_S.open  " + OneLine(reopened.message));
    ConnectAndSay(context, DB_S, "*** Falha ao Acessar banco: DB_S DTVDAT DB_S.Connected := true. ");
    if (!OpenAndSay(context, DB_S, Query1, kRunCompanyQuery, "*** Falha select empresa . "))
        return;
    const std::string name = Column(Query1, 1);
    context.log("Nome...: " + name);
    if (RealName(name))
        context.log(kConnectedBanner);
}

} // namespace olv::dataaccess
