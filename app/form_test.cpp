#include "app/form.h"

#include "platform/posix/system_info_posix.h"
#include "tests/support/sandbox.h"

#include <fstream>
#include <gtest/gtest.h>

namespace olv::app {
namespace {

using namespace olv::model;

class FormTest : public ::testing::Test {
protected:
    test::FormSandbox sandbox;
    TForm1& form = *sandbox.form;
};

TEST_F(FormTest, TodosSetsTheTwelveOptionsAndLeavesTheShortcutBoxes) {
    form.CheckBox22.SetChecked(false);
    form.CheckBox15.SetChecked(false);
    for (CheckBox* box : OptionsSetByTodos(form))
        EXPECT_FALSE(box->Checked()) << box->Name();
    EXPECT_FALSE(form.CheckBox22.Checked());
    EXPECT_TRUE(form.CheckBox24.Checked());
    form.CheckBox15.SetChecked(true);
    for (CheckBox* box : OptionsSetByTodos(form))
        EXPECT_TRUE(box->Checked()) << box->Name();
    EXPECT_TRUE(form.CheckBox9.Checked()); // "OlvZip" starts unchecked
    EXPECT_FALSE(form.CheckBox22.Checked());
}

TEST_F(FormTest, EstacaoShowsTheSecondTabAndServidorStays) {
    form.RadioGroup2.SetItemIndex(1);
    EXPECT_EQ(form.PageControl1.ActivePage(), 1);
    form.RadioGroup2.SetItemIndex(0);
    EXPECT_EQ(form.PageControl1.ActivePage(), 1);
}

TEST_F(FormTest, ShowResetsGaugesFirstTabAndServerName) {
    form.Gauge1.SetProgress(50);
    form.PageControl1.SetActivePage(1);
    form.FormShow();
    EXPECT_EQ(form.Gauge1.Progress(), 0);
    EXPECT_EQ(form.PageControl1.ActivePage(), 0);
    EXPECT_EQ(form.Edit5.Text(), "\\\\" + form.GetComputerNameFunc() + "\\c");
    EXPECT_GT(sandbox.host.pumps, 0);
}

TEST_F(FormTest, StartsWithTheDocumentedDefaults) {
    EXPECT_EQ(form.Edit1.Text(), "C:\\");
    EXPECT_EQ(form.Edit4.Text(), "S:");
    EXPECT_EQ(form.Edit7.Text(), "c:\\olvaxen\\dat\\dtvdat_c.cdd");
    EXPECT_FALSE(form.CheckBox9.Checked());
    EXPECT_EQ(form.RadioGroup1.Items()[0], "1ª Instalação");
    EXPECT_EQ(form.ListBox1.items.size(), 8u);
    EXPECT_EQ(form.CheckListBox1.items.size(), 31u);
    EXPECT_FALSE(form.CheckListBox1.Visible());
    EXPECT_EQ(form.caption.rfind("ERP OLVAXEN - INSTALADOR - v.7-3-24 - Fone e whats : ", 0), 0u);
    EXPECT_EQ(form.FindControl("Gauge2"), &form.Gauge2);
}

class FormCloseTest : public ::testing::Test {
protected:
    // The program lies in a folder of the temporary drive C:, read through the real services.
    FormCloseTest() {
        std::filesystem::create_directories(folder);
        const platform::Platform& real = sandbox.os->Services();
        services = std::make_unique<platform::Platform>(
            platform::Platform{real.files, real.processes, real.clock, real.http, system, real.ftp, real.zip,
                               real.registry, real.odbcInstaller, real.database, real.network});
        form = std::make_unique<TForm1>(Services{*services, sandbox.host, sandbox.drives.settings});
    }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    test::FormSandbox sandbox;
    std::filesystem::path folder = sandbox.drives.Host("C:\\Instalador");
    platform::posix::PosixSystemInfo system{sandbox.drives.settings, folder / "Instalador Olvaxen.exe"};
    std::unique_ptr<platform::Platform> services;
    std::unique_ptr<TForm1> form;
};

TEST_F(FormCloseTest, DeletesTheEngineFilesAndNeverOverwritesICopy) {
    Put("DelZip190.dll", "engine");
    Put("Instalador Olvaxen.exe", "new program");
    Put("i.exe", "kept");
    form->FormClose();
    EXPECT_FALSE(std::filesystem::exists(folder / "DelZip190.dll"));
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\Instalador\\i.exe"), "kept");
    std::filesystem::remove(folder / "i.exe");
    form->FormClose();
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\Instalador\\i.exe"), "new program");
}

} // namespace
} // namespace olv::app
