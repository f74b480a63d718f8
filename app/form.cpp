/*
 * Binds the main window's controls to handlers and carries out what each one does: the
 * installation run, the tools of the second tab and the actions on the data source DTVDAT. The
 * constructor wires three groups of handlers, and FormCreate, FormShow, FormCloseQuery and
 * FormClose follow the window's life. running_ is the shared state. BitBtn1Click sets it for the
 * length of a run, FormCloseQuery asks before closing only while it is set, and
 * WhileInstallationLocked takes no lock while it is set. Data-source actions return at once while
 * DB_S is busy.
 */
#include "app/form.h"

#include "config/station_copy.h"
#include "dataaccess/data_source.h"
#include "dataaccess/data_source_texts.h"
#include "dataaccess/database_check.h"
#include "dataaccess/registered_dictionaries.h"
#include "install/installation_run.h"
#include "install/run_lock.h"
#include "model/program_start.h"
#include "tools/drive_mapping.h"
#include "tools/maintenance_tools.h"
#include "tools/server_discovery.h"
#include "tools/write_permissions.h"

namespace olv::app {

TForm1::TForm1(model::Services services) : FormModel(services) {
    BindHandlers();
    BindDataSourceHandlers();
    BindToolHandlers();
}

void TForm1::BindHandlers() {
    // Each lambda captures this and only forwards to the member of the same name, so tests can
    // call a handler directly or press its control.
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    BitBtn19.onClick = [this] { BitBtn19Click(); };
    BitBtn21.onClick = [this] { BitBtn21Click(); };
    BitBtn12.onClick = [this] { BitBtn12Click(); };
    BitBtn18.onClick = [this] { BitBtn18Click(); };
    CheckBox15.onClick = [this] { CheckBox15Click(); };
    RadioGroup2.onClick = [this] { RadioGroup2Click(); };
}

void TForm1::FormCreate() {
    // Missing drive folders are reported before PressLer, so their lines come before the reads
    // that follow; the data-source tests expect the three registry lines from this creation.
    ReportMissingDrives();
    PressLer();
}

// A drive whose host folder is missing makes every path on it fail later, with no word on why.
void TForm1::ReportMissingDrives() {
    for (const auto& [letter, folder] : Config().drives) {
        // The check goes through the drive's root, so letter S is tested as S:\, and the line
        // names the drive, its configured folder and the settings file that maps them.
        const std::string drive = std::string(1, letter) + ":";
        if (!Os().files.DirectoryExists(drive + "\\"))
            Log("*** Pasta da unidade " + drive + " não encontrada: " + folder + " ([unidades] de " +
                Config().sourceFile + ")");
    }
}

void TForm1::FormShow() {
    TrimAppMemorySize();
    Gauge1.SetProgress(0);
    Gauge2.SetProgress(0);
    Gauge3.SetProgress(0);
    PageControl1.SetActivePage(0);
    // On each show Edit5 starts as this computer's c share: a computer named PC1 gives \\PC1\c.
    Edit5.SetText("\\\\" + GetComputerNameFunc() + "\\c");
}

bool TForm1::FormCloseQuery() {
    if (!running_)
        return true;
    return CloseQuestionAnswered(Host().Confirm(kCloseQuestion));
}

bool TForm1::CloseQuestionAnswered(bool yes) {
    if (!yes)
        return false;
    // A run that ended while the question was open has nothing left to leave.
    if (running_)
        RequestAbandon();
    return true;
}

void TForm1::FormClose() {
    auto& files = Os().files;
    const std::string folder = Os().system.ProgramFolder();
    // An empty program folder skips both steps, because the file names are appended to it and
    // would otherwise be relative to the current directory.
    if (!folder.empty()) {
        for (const char* engine : {"DelZip64.dll", "DelZip190.dll"}) {
            if (files.FileExists(folder + engine))
                (void)files.DeleteFile(folder + engine);
        }
        // The short name the advice text tells the technician to run; an existing copy stays.
        if (files.FileExists(folder + "Instalador Olvaxen.exe"))
            (void)files.Copy(folder + "Instalador Olvaxen.exe", folder + "i.exe", true);
    }
    TrimAppMemorySize();
}

void TForm1::BitBtn1Click() {
    if (running_)
        return; // one run at a time
    // An error that escapes the run still leaves the window ready for the next one.
    struct RunInProgress {
        TForm1& form;
        // The constructor sets running_ before disabling the button, and the destructor undoes
        // them in reverse order on any exit, whether a return or an exception.
        explicit RunInProgress(TForm1& f) : form(f) {
            form.running_ = true;
            form.BitBtn1.SetEnabled(false);
        }
        ~RunInProgress() {
            form.BitBtn1.SetEnabled(true);
            form.running_ = false;
        }
    } guard(*this);
    // lastRun_ starts as Aborted and the log fields are cleared, so a run that throws before the
    // switch leaves Aborted with no saved log, never the previous run's values.
    lastRun_ = LastRun::Aborted;
    lastSavedLog_.clear();
    BeginSiteRecord();
    lastLogUploaded_.reset();
    install::InstallationRun run(*this);
    const auto outcome = run.Execute();
    // The saved log and upload result are copied out while run still exists; run is destroyed when
    // the handler returns.
    lastSavedLog_ = run.SavedLog();
    lastLogUploaded_ = run.LogUploaded();
    // Each RunOutcome maps to the LastRun of the same name, so None remains only until the first
    // press.
    switch (outcome) {
    case install::RunOutcome::Completed:
        lastRun_ = LastRun::Completed;
        break;
    case install::RunOutcome::Aborted:
        lastRun_ = LastRun::Aborted;
        break;
    case install::RunOutcome::Abandoned:
        lastRun_ = LastRun::Abandoned;
        break;
    case install::RunOutcome::Interrupted:
        lastRun_ = LastRun::Interrupted;
        break;
    case install::RunOutcome::Busy:
        lastRun_ = LastRun::Busy;
        break;
    }
    LeaveSiteResult();
}

void TForm1::BitBtn19Click() {
    Host().CloseWindow();
}

// "System" opens the system folder in the file manager.
void TForm1::BitBtn12Click() {
    // Key 37 of the configured special folders gives the path, and without it the usual System32
    // path is used; a path that isn't there is logged instead of starting explorer.
    const auto folder = Config().specialFolders.find(37);
    const std::string path = folder == Config().specialFolders.end() ? "C:\\Windows\\System32" : folder->second;
    if (!Os().files.DirectoryExists(path)) {
        Log("Não encontrado: " + path);
        return;
    }
    model::StartProgram(*this, "explorer.exe", {path});
}

void TForm1::BitBtn18Click() {
    // The copy writes what a run writes, so it goes through the installation's lock with the three
    // edits' current text.
    WhileInstallationLocked([this] { config::CopyStationFile(*this, Edit1.Text(), Edit4.Text(), Edit5.Text()); });
}

void TForm1::CheckBox15Click() {
    for (model::CheckBox* box : OptionsSetByTodos(*this))
        box->SetChecked(CheckBox15.Checked());
}

void TForm1::RadioGroup2Click() {
    // Index 0 and -1 (nothing chosen) change nothing; any later item shows the second tab and
    // fills the site fields, keeping neither the letter nor the server.
    if (RadioGroup2.ItemIndex() > 0) {
        PageControl1.SetActivePage(1);
        FillFromSiteFile(false, false);
    }
}

// Network and maintenance tools of the second tab.

void TForm1::BindToolHandlers() {
    BitBtn17.onClick = [this] { BitBtn17Click(); };
    BitBtn20.onClick = [this] { BitBtn20Click(); };
    BitBtn7.onClick = [this] { BitBtn7Click(); };
    BitBtn8.onClick = [this] { BitBtn8Click(); };
    BitBtn9.onClick = [this] { BitBtn9Click(); };
    BitBtn10.onClick = [this] { BitBtn10Click(); };
    BitBtn11.onClick = [this] { BitBtn11Click(); };
    Button1.onClick = [this] { Button1Click(); };
    BitBtn4.onClick = [this] { BitBtn4Click(); };
    BitBtn13.onClick = [this] { BitBtn13Click(); };
}

void TForm1::BitBtn17Click() {
    tools::MapServerDrive(*this, Edit4.Text(), Edit5.Text());
    Edit7.SetText(tools::ServerDictionaryPath(Edit7.Text()));
}

void TForm1::BitBtn20Click() {
    // Label9 is reset first, so discovery receives '---' as the letter status among the six
    // current fields it starts from; the three edits and three statuses are then written from what
    // was found.
    Label9.SetCaption("---");
    const tools::SiteFields found = tools::DiscoverServer(
        Os().files, Config().firstServerCandidate, Config().secondServerCandidate,
        {Edit1.Text(), Edit5.Text(), Edit7.Text(), Label9.Caption(), Label11.Caption(), Label16.Caption()});
    Edit1.SetText(found.installRoot);
    Edit5.SetText(found.serverName);
    Edit7.SetText(found.dictionaryPath);
    // The statuses can be longer than their place in the window: their tooltips hold them whole.
    for (auto [label, status] : {std::pair{&Label9, &found.letterStatus}, std::pair{&Label11, &found.serverStatus}}) {
        label->SetHint({*status});
        label->SetCaption(*status);
    }
    Label16.SetCaption(found.dictionaryStatus);
}

void TForm1::BitBtn7Click() {
    tools::OpenDbExplorer(*this, Edit1.Text());
}

void TForm1::BitBtn8Click() {
    model::StartProgram(*this, "regedit.exe");
}

void TForm1::BitBtn9Click() {
    model::StartProgram(*this, "odbcad32.exe");
}

void TForm1::BitBtn10Click() {
    // The relative path is appended straight to Edit1's text, so Edit1 must already end where the
    // installation's folder begins.
    tools::OpenInNotepad(*this, Edit1.Text() + "olvaxen\\exe\\estacao.ini");
}

void TForm1::BitBtn11Click() {
    tools::OpenInNotepad(*this, Edit1.Text() + "olvaxen\\config.ini");
}

void TForm1::Button1Click() {
    model::StartProgram(*this, "useraccountcontrolsettings.exe");
}

// One press shows the check list, the next hides it; the ticks stay.
void TForm1::BitBtn4Click() {
    CheckListBox1.SetVisible(!CheckListBox1.Visible());
}

void TForm1::BitBtn13Click() {
    tools::TestWritePermissions(*this, Edit4.Text(), ListBox2.items);
}

// The data source DTVDAT and its database.

void TForm1::BindDataSourceHandlers() {
    BitBtn15.onClick = [this] { BitBtn15Click(); };
    BitBtn14.onClick = [this] { BitBtn14Click(); };
    BitBtn3.onClick = [this] { BitBtn3Click(); };
    BitBtn16.onClick = [this] { BitBtn16Click(); };
    Button2.onClick = [this] { Button2Click(); };
}

// "Ler"
void TForm1::BitBtn15Click() {
    if (DatabaseWaiting())
        return;
    // The three readings come back in a fixed order, the WOW6432Node key, the machine's key and
    // the user's key, which LerTest matches to Edit11, Edit8 and Edit6.
    const auto values = dataaccess::ReadRegisteredDictionaries(*this);
    Edit11.SetText(values[0]);
    Edit8.SetText(values[1]);
    Edit6.font.color = 0xFF0000;
    Edit6.SetText(values[2]);
}

// "Reg. DTVDAT"
void TForm1::BitBtn14Click() {
    if (DatabaseWaiting())
        return;
    WhileInstallationLocked([this] {
        // found reports whether the dictionary at Edit7's path exists. RegDtvdatTest shows the
        // user key written and the tool started either way, and the click on BitBtn15 then reads
        // the three places back.
        const bool found = dataaccess::RegisterDataSource(*this, Edit7.Text());
        Label16.SetCaption(found ? "Ok." : "Não encontrado.");
        BitBtn15.Click();
    });
}

// "CreateOdbcDriver (antigo)"
void TForm1::BitBtn3Click() {
    if (DatabaseWaiting())
        return;
    WhileInstallationLocked([this] {
        Edit6.SetBackground(0xD8D8D8);
        Edit8.SetBackground(0xD8D8D8);
        // The path is checked, and possibly replaced, before CreateODBCDriver reads Edit7. In
        // OldSystemSourceTest, a missing dictionary on S: is swapped for the C: one.
        Edit7.SetText(dataaccess::CheckDictionaryPath(*this, Edit7.Text(), Edit1.Text(), Edit4.Text()));
        CreateODBCDriver(dataaccess::kDataSourceName, dataaccess::kExclusive, dataaccess::kSystemDescription,
                         Edit7.Text(), dataaccess::kInstallerLibrary, dataaccess::kInstallerEntry,
                         dataaccess::kDriverName);
        dataaccess::StartCheckingTool(*this, Edit1.Text());
        // The 5000 ms pause comes between starting the checking tool and reading the places again;
        // the tests set passMilliseconds to 0, and the host records a pause of 0.
        Pause(5000);
        PintaPalavras();
        BitBtn15.Click();
    });
}

// "CreateOdbcDriver USER (antigo)"
void TForm1::BitBtn16Click() {
    if (DatabaseWaiting())
        return;
    // Unlike BitBtn3, this way neither starts the checking tool nor reads the places again.
    WhileInstallationLocked([this] { dataaccess::CreateUserDataSource(*this); });
}

// "Testar Connx dtvdat"
void TForm1::Button2Click() {
    if (DatabaseWaiting())
        return;
    PageControl1.SetActivePage(0);
    dataaccess::ShowProgramFolder(*this, Edit1.Text());
    dataaccess::TestDatabase(*this, *DB_S, Query1);
    PintaPalavras();
}

void TForm1::WhileInstallationLocked(const std::function<void()>& action) {
    // This window's run holds the lock already, and its steps press these buttons.
    if (running_) {
        action();
        return;
    }
    // lock stays in scope until action() returns. Only an Exists error, meaning another run holds
    // the lock, refuses the action: its message is logged and PintaPalavras runs.
    const auto lock = install::LockInstallation(*this, Edit1.Text());
    if (!lock && lock.Kind() == ErrorKind::Exists) {
        Log(lock.Message());
        PintaPalavras();
        return;
    }
    // As for a run, a root where the lock cannot be made holds nothing another run could
    // share: the action goes on and says what it could not do.
    action();
}

void TForm1::CreateODBCDriver(const std::string& cDSNName, const std::string& cExclusive,
                              const std::string& cDescription, const std::string& cDataBase,
                              const std::string& cDefaultPath, const std::string& cConfigSql,
                              const std::string& cDriver) {
    dataaccess::CreateODBCDriver(*this, cDSNName, cExclusive, cDescription, cDataBase, cDefaultPath, cConfigSql,
                                 cDriver);
}

} // namespace olv::app
