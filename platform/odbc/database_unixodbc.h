#pragma once
// Databases through unixODBC's driver manager. Each call to the driver runs on a thread of
// its own while the caller's thread waits, calling back every 50 ms; the driver is asked to
// give up after a time-out, and the caller stops waiting a little later in any case.
#include "platform/odbc_database.h"

#include <chrono>
#include <functional>
#include <string>

namespace olv::platform::odbc {

struct DatabaseTimeouts {
    std::chrono::seconds driver{20}; // login and query time-outs handed to the driver
    std::chrono::seconds wait{30};   // how long the caller waits for one call
};

// What a host does to a connection text before the driver manager sees it (nothing by default).
using ConnectionTextStep = std::function<std::string(const std::string&)>;

class UnixOdbcDatabase : public Database {
public:
    explicit UnixOdbcDatabase(DatabaseTimeouts timeouts = {}, ConnectionTextStep step = {})
        : timeouts_(timeouts), step_(std::move(step)) {}
    std::unique_ptr<DatabaseConnection> NewConnection() override;

private:
    DatabaseTimeouts timeouts_;
    ConnectionTextStep step_;
};

} // namespace olv::platform::odbc
