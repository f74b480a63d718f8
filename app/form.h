#pragma once
// The main window: its model plus the handlers bound to its events and buttons.
#include "model/form_model.h"

#include <chrono>
#include <functional>

#include <optional>

namespace olv::app {

enum class LastRun { None, Completed, Aborted, Abandoned, Interrupted, Busy };

class TForm1 : public model::FormModel {
public:
    explicit TForm1(model::Services services);

    void FormCreate();
    void FormShow();
    // Whether the window may close now; asks first when a run is in progress.
    bool FormCloseQuery();
    // The answer to kCloseQuestion, asked during a run: whether the window may close. "Sim"
    // leaves the run (when it is still going).
    bool CloseQuestionAnswered(bool yes);
    void FormClose();

    void BitBtn1Click();
    void BitBtn19Click();
    // "Parar de esperar": the run goes on without waiting longer for the setup program.
    void BitBtn21Click() { stopWaiting = true; }
    void BitBtn12Click();
    void BitBtn18Click();
    void CheckBox15Click();
    void RadioGroup2Click();

    // Network and maintenance tools of the second tab.
    void BitBtn17Click(); // "Mapear"
    void BitBtn20Click(); // "Descobrir Servidor"
    void BitBtn7Click();  // "DbExplorer"
    void BitBtn8Click();  // "RegEdit"
    void BitBtn9Click();  // "Odbc"
    void BitBtn10Click(); // "Estação"
    void BitBtn11Click(); // "Config"
    void Button1Click();  // "Abrir UAC"
    void BitBtn4Click();  // "Check-List"
    void BitBtn13Click(); // "Permissões"

    // The data source DTVDAT and its database (second tab).
    void BitBtn15Click();
    void BitBtn14Click();
    void BitBtn3Click();
    void BitBtn16Click();
    void Button2Click();
    void CreateODBCDriver(const std::string& cDSNName, const std::string& cExclusive, const std::string& cDescription,
                          const std::string& cDataBase, const std::string& cDefaultPath, const std::string& cConfigSql,
                          const std::string& cDriver);

    bool RunInProgress() const { return running_; }
    // What closing during a run asks.
    static constexpr const char* kCloseQuestion =
        "Uma instalação está em andamento. Deseja interromper a instalação e fechar o instalador?";
    LastRun LastRunOutcome() const { return lastRun_; }
    // Where the last run saved its log; empty when it saved none.
    const std::string& LastSavedLog() const { return lastSavedLog_; }
    // A workstation's server letter, server name and data dictionary from the server's site
    // file, when one is found; a field the technician gave (kept) stays as it is.
    void FillFromSiteFile(bool keepLetter, bool keepServer);
    // Whether the last run's log reached the maker's server; nullopt when no upload was tried.
    std::optional<bool> LastLogUploaded() const { return lastLogUploaded_; }

private:
    void BindHandlers();
    void BindToolHandlers();
    void BindDataSourceHandlers();
    // While the database is being waited for, the actions on the data source wait their turn:
    // a click on one of them is ignored, as "Instalar" is during a run.
    bool DatabaseWaiting() const { return DB_S->Busy(); }
    // A maintenance action that writes what a run writes (estacao.ini, the data source) does it
    // under the installation's lock; while another run holds it, the action is refused with the
    // line that names that run.
    void WhileInstallationLocked(const std::function<void()>& action);
    void ReportMissingDrives();
    void BeginSiteRecord();
    void LeaveSiteResult();
    struct SiteRun {
        platform::LocalTime start;
        std::chrono::steady_clock::time_point started;
        size_t firstLine = 0;
    } siteRun_;
    bool running_ = false;
    LastRun lastRun_ = LastRun::None;
    std::string lastSavedLog_;
    std::optional<bool> lastLogUploaded_;
};

} // namespace olv::app
