#include "cli/console_output.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace olv::cli {
namespace {

std::string Contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, read);
    return text;
}

// The progress line says what the run waits for while the window would show it, and is taken
// away once the wait is over.
TEST(ConsoleOutputTest, AWaitForASetupProgramShowsOnTheProgressLine) {
    test::FormSandbox sandbox;
    app::TForm1& form = *sandbox.form;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    ConsoleLook look;
    look.progress = true;
    look.redraw = true;
    ConsoleOutput output(form, look, out, err);
    form.SetObserver(&output);

    form.Label32.SetCaption("Aguardando Setup.exe (processo 4242) há 00:00:00");
    form.Label32.SetVisible(true);
    form.Label32.SetCaption("Aguardando Setup.exe (processo 4242) há 00:00:07");
    form.Label32.SetVisible(false);
    form.SetObserver(nullptr);

    EXPECT_EQ(Contents(err), "\rAguardando Setup.exe (processo 4242) há 00:00:00\r\033[K"
                             "\rAguardando Setup.exe (processo 4242) há 00:00:07\r\033[K");
    EXPECT_EQ(Contents(out), "");
    std::fclose(out);
    std::fclose(err);
}

} // namespace
} // namespace olv::cli
