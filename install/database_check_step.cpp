// Step 21 of the run: the data source is read and registered, and the database is opened
// through it to read the company's name.
#include "dataaccess/database_check.h"
#include "install/steps.h"

namespace olv::install {

void DatabaseCheckStep(app::FormModel& form) {
    form.Pause(1000);
    form.BitBtn15.Click();
    form.BitBtn14.Click();
    form.Pause(1000);
    dataaccess::ShowProgramFolder(form, form.Edit1.Text());
    form.Pause(3000);
    dataaccess::CheckDatabase(form, *form.DB_S, form.Query1);
}

} // namespace olv::install
