#pragma once
// The main window: its model plus the handlers bound to its events and buttons.
#include "app/form_model.h"

namespace olv::app {

enum class LastRun { None, Completed, Aborted, Abandoned, Interrupted, Busy };

class TForm1 : public FormModel {
public:
    explicit TForm1(Services services);

    void FormCreate();
    void FormShow();
    // Whether the window may close now; asks first when a run is in progress.
    bool FormCloseQuery();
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
    LastRun LastRunOutcome() const { return lastRun_; }
    // Where the last run saved its log; empty when it saved none.
    const std::string& LastSavedLog() const { return lastSavedLog_; }

private:
    void BindHandlers();
    void BindToolHandlers();
    void BindDataSourceHandlers();
    // While the database is being waited for, the actions on the data source wait their turn:
    // a click on one of them is ignored, as "Instalar" is during a run.
    bool DatabaseWaiting() const { return DB_S->Busy(); }
    void ReportMissingDrives();
    bool running_ = false;
    LastRun lastRun_ = LastRun::None;
    std::string lastSavedLog_;
};

} // namespace olv::app
