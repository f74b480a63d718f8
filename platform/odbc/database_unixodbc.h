#pragma once
// Databases through unixODBC's driver manager. Each call to the driver runs on a thread of
// its own while the caller's thread waits, calling back every 50 ms; the driver is asked to
// give up after a time-out, and the caller stops waiting a little later in any case.
#include "platform/odbc_database.h"

#include <chrono>

namespace olv::platform::odbc {

struct DatabaseTimeouts {
    std::chrono::seconds driver{20}; // login and query time-outs handed to the driver
    std::chrono::seconds wait{30};   // how long the caller waits for one call
};

class UnixOdbcDatabase : public Database {
public:
    explicit UnixOdbcDatabase(DatabaseTimeouts timeouts = {}) : timeouts_(timeouts) {}
    std::unique_ptr<DatabaseConnection> NewConnection() override;

private:
    DatabaseTimeouts timeouts_;
};

} // namespace olv::platform::odbc
