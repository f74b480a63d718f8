#include "platform/odbc/database_unixodbc.h"

#include <sql.h>
#include <sqlext.h>

#include <future>
#include <optional>
#include <thread>

namespace olv::platform::odbc {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

// The handles of one connection. Shared with the thread that calls the driver, so that a
// call the caller stopped waiting for still finds them, and frees them when it ends.
struct Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;

    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        if (connected)
            SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

// The driver's and the driver manager's messages about the last call on a handle.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, const std::string& fallback) {
    std::string text;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(type, handle, record, state, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        if (!text.empty())
            text += ' ';
        text += reinterpret_cast<const char*>(message);
    }
    return text.empty() ? fallback : text;
}

Status Open(Handles& h, const std::string& connectionText, seconds timeout) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env)))
        return Status::Error("Falha ao iniciar o ODBC.");
    SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc)))
        return Status::Error(Diagnostics(SQL_HANDLE_ENV, h.env, "Falha ao iniciar o ODBC."));
    SQLSetConnectAttr(h.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout.count()), 0);
    std::string text = connectionText;
    SQLCHAR completed[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLDriverConnect(h.dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, completed,
                                          sizeof completed, &length, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
        return Status::Error(Diagnostics(SQL_HANDLE_DBC, h.dbc, "Falha ao conectar."));
    h.connected = true;
    return Status::Ok();
}

// A column of the current row as text; a NULL is empty text.
std::string ColumnText(SQLHSTMT statement, SQLUSMALLINT column) {
    std::string text;
    char buffer[1024];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA)
            return text;
        const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                          (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer));
        text.append(buffer, more ? sizeof buffer - 1 : static_cast<size_t>(indicator));
        if (!more)
            return text;
    }
}

Status Fill(SQLHSTMT statement, QueryResult& result) {
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &count)))
        return Status::Error(Diagnostics(SQL_HANDLE_STMT, statement, "Falha ao ler as colunas."));
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
        SQLCHAR name[256] = {};
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(statement, column, name, sizeof name, &length, &type, &size, &digits, &nullable);
        result.columns.emplace_back(reinterpret_cast<const char*>(name));
    }
    const SQLRETURN fetched = count > 0 ? SQLFetch(statement) : SQL_NO_DATA;
    if (fetched == SQL_NO_DATA)
        return Status::Ok();
    if (!SQL_SUCCEEDED(fetched))
        return Status::Error(Diagnostics(SQL_HANDLE_STMT, statement, "Falha ao ler a primeira linha."));
    for (SQLUSMALLINT column = 1; column <= count; ++column)
        result.firstRow.push_back(ColumnText(statement, column));
    return Status::Ok();
}

Status Run(Handles& h, const std::string& sql, seconds timeout, QueryResult& result) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &statement)))
        return Status::Error(Diagnostics(SQL_HANDLE_DBC, h.dbc, "Falha ao preparar a consulta."));
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout.count()), 0);
    std::string text = sql;
    const SQLRETURN rc = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    Status status = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA
                        ? Fill(statement, result)
                        : Status::Error(Diagnostics(SQL_HANDLE_STMT, statement, "Falha na consulta."));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (status)
        result.open = true;
    return status;
}

// Runs `work` on a thread of its own; the caller's thread waits, calling `whileWaiting`,
// until the work ends, or gives up (nullopt) once `bound` has passed. Work left behind keeps
// what it shares.
std::optional<Status> RunApart(std::function<Status()> work, const WhileWaiting& whileWaiting, seconds bound) {
    auto task = std::make_shared<std::packaged_task<Status()>>(std::move(work));
    auto done = task->get_future();
    std::thread worker([task] { (*task)(); });
    const auto deadline = steady_clock::now() + bound;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (whileWaiting)
            whileWaiting();
        if (steady_clock::now() >= deadline) {
            worker.detach();
            return std::nullopt;
        }
    }
    // A finished call's thread is waited for, so that none outlives the program's end.
    worker.join();
    return done.get();
}

Status NoAnswer(seconds bound) {
    return Status::Error(ErrorKind::Network,
                         "O banco de dados não respondeu em " + std::to_string(bound.count()) + " segundos.");
}

class UnixOdbcConnection : public DatabaseConnection {
public:
    UnixOdbcConnection(DatabaseTimeouts timeouts, ConnectionTextStep step)
        : timeouts_(timeouts), step_(std::move(step)) {}

    Status Connect(const std::string& givenText, const WhileWaiting& whileWaiting) override {
        if (busy_)
            return BusyError();
        if (handles_)
            return Status::Ok();
        const std::string connectionText = step_ ? step_(givenText) : givenText;
        auto handles = std::make_shared<Handles>();
        const seconds timeout = timeouts_.driver;
        busy_ = true;
        auto status = RunApart([handles, connectionText, timeout] { return Open(*handles, connectionText, timeout); },
                               whileWaiting, timeouts_.wait);
        busy_ = false;
        if (!status)
            return NoAnswer(timeouts_.wait);
        if (*status)
            handles_ = handles;
        return std::move(*status);
    }

    void Disconnect() override {
        if (!busy_)
            handles_.reset();
    }

    bool Connected() const override { return handles_ != nullptr; }
    bool Busy() const override { return busy_; }

    Status Query(const std::string& sql, const WhileWaiting& whileWaiting, QueryResult& result) override {
        result = {};
        if (busy_)
            return BusyError();
        if (!handles_)
            return Status::Error("Banco de dados não conectado.");
        auto handles = handles_;
        auto answer = std::make_shared<QueryResult>();
        const seconds timeout = timeouts_.driver;
        busy_ = true;
        auto status = RunApart([handles, answer, sql, timeout] { return Run(*handles, sql, timeout, *answer); },
                               whileWaiting, timeouts_.wait);
        busy_ = false;
        if (!status) {
            handles_.reset(); // still in use by the call left behind
            return NoAnswer(timeouts_.wait);
        }
        if (*status)
            result = *answer;
        return std::move(*status);
    }

private:
    static Status BusyError() { return Status::Error("Outra operação no banco de dados está em andamento."); }

    DatabaseTimeouts timeouts_;
    ConnectionTextStep step_;
    std::shared_ptr<Handles> handles_;
    bool busy_ = false;
};

} // namespace

std::unique_ptr<DatabaseConnection> UnixOdbcDatabase::NewConnection() {
    return std::make_unique<UnixOdbcConnection>(timeouts_, step_);
}

} // namespace olv::platform::odbc
