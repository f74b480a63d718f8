#pragma once
// The window as the installation run sees it: the fields and options a step reads when it is
// reached, the gauges and the wait line it shows, the window's database connection, and the
// buttons it presses. The window's model implements it; a test gives the run a view of its own
// with no window.
#include "model/controls.h"
#include "model/run_context.h"
#include "platform/odbc_database.h"

#include <memory>
#include <string>
#include <string_view>

namespace olv::model {

class InstallView : public RunContext {
public:
    using RunContext::RunContext;

    // The fields the technician typed: the install root ("C:\"), the letter the workstations
    // give the server's disk ("S:") and the server's name.
    virtual std::string InstallRoot() const = 0;
    virtual std::string ServerLetter() const = 0;
    virtual std::string ServerName() const = 0;
    // A check box by the caption the technician reads beside it ("Criar Pastas", "Sistema
    // Geral"); an item of a radio group by its caption ("Servidor", "1ª Instalação"). An unknown
    // caption is a fault of the program, not of the site, and throws std::logic_error.
    virtual bool Option(std::string_view caption) const = 0;
    virtual bool Chosen(std::string_view caption) const = 0;
    // Performs a button of the window by its caption ("Ler"), as a click does; throws as above.
    virtual void Press(std::string_view caption) = 0;

    // The run's start: the data-dictionary fields turn light grey, as read before the run.
    virtual void DimDictionaryFields() = 0;
    // Gauge2 counts the run's steps; Gauge1 shows a download and counts a wait's passes.
    virtual Gauge& OverallGauge() = 0;
    virtual Gauge& DownloadGauge() = 0;
    // While the run waits for a setup program: what it waits for, and "Parar de esperar".
    virtual Label& WaitLine() = 0;
    virtual Button& StopWaitingButton() = 0;

    // The window's connection on DTVDAT and its query, which stay open after the run's check.
    virtual std::unique_ptr<platform::DatabaseConnection>& Database() = 0;
    virtual platform::QueryResult& Query() = 0;
    virtual std::string ComputerName() = 0;

    // Set by "Parar de esperar": the wait for a setup program in progress ends at its next pass.
    bool stopWaiting = false;
    // A setup program of the run asked for a restart of the computer; the run's summary says so.
    bool restartNeeded = false;
};

} // namespace olv::model
