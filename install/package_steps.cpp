// The steps of the run that place the report, library, program, image, utility and schema
// packages (6 to 16).
#include "install/packages.h"
#include "install/shortcuts.h"
#include "install/steps.h"
#include "model/program_start.h"

namespace olv::install {
namespace {

// COM libraries of "libs.zip", registered silently; the arguments end in a blank.
constexpr const char* kRegistrations[] = {"olvaxen\\exe\\capicom.dll /S ", "olvaxen\\exe\\msxml5.dll /S "};

} // namespace

void ReportPackageStep(model::InstallView& form) {
    PackagesOfStep(form, 6);
}

void LibrariesStep(model::InstallView& form) {
    PackagesOfStep(form, 7);
    // Started whether or not the libraries arrived; the run neither waits nor learns the outcome.
    // A host without the registration tool has no such libraries to register: nothing to say.
    if (!form.Os().processes.HasTool("regsvr32.exe"))
        return;
    for (const char* arguments : kRegistrations)
        model::StartOrSay(form, "regsvr32.exe", form.InstallRoot() + arguments, "", platform::WindowShow::Hidden);
}

void ProgramPackageStep(model::InstallView& form, int step) {
    PackagesOfStep(form, step);
    if (step == 15)
        ProgramShortcuts(form);
}

} // namespace olv::install
