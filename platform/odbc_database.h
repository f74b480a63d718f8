#pragma once
// A database reached through an ODBC data source: connect without a login dialog, run a
// query and read its first row as text. A call may block in the driver (a server far away),
// so it runs apart from the caller, who is called back while waiting.
#include "platform/status.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olv::platform {

// What an opened query holds: its column names and its first row as text (a NULL as
// empty text); `open` is false until a query has run.
struct QueryResult {
    bool open = false;
    std::vector<std::string> columns;
    std::vector<std::string> firstRow; // empty when the query found no row
};

// Called at least every 100 ms while a database call is in progress, on the caller's thread.
using WhileWaiting = std::function<void()>;

class DatabaseConnection {
public:
    virtual ~DatabaseConnection() = default;
    // Opens the connection ("DSN=DTVDAT"); nothing happens when it is open already. The
    // wait is bounded: a driver that does not answer in time is an error.
    virtual Status Connect(const std::string& connectionText, const WhileWaiting& whileWaiting) = 0;
    virtual void Disconnect() = 0;
    virtual bool Connected() const = 0;
    // True while a call waits for the driver; a second call meanwhile is refused.
    virtual bool Busy() const = 0;
    // Runs the SQL text as it is and fills `result` from its first row.
    virtual Status Query(const std::string& sql, const WhileWaiting& whileWaiting, QueryResult& result) = 0;
};

class Database {
public:
    virtual ~Database() = default;
    virtual std::unique_ptr<DatabaseConnection> NewConnection() = 0;
};

} // namespace olv::platform
