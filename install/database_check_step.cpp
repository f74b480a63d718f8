// Step 21 of the run: the data source is read and registered, and the database is opened
// through it to read the company's name.
#include "dataaccess/database_check.h"
#include "install/steps.h"

namespace olv::install {

void DatabaseCheckStep(model::InstallView& form) {
    form.Pause(1000);
    form.Press("Ler");
    form.Press("Reg. DTVDAT");
    form.Pause(1000);
    dataaccess::ShowProgramFolder(form, form.InstallRoot());
    form.Pause(3000);
    dataaccess::CheckDatabase(form, *form.Database(), form.Query());
}

} // namespace olv::install
