#include "install/steps.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

TEST(SettingsFilesStep, WritesBothFilesAndLetsTheRunGoOn) {
    test::FormSandbox sandbox;
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    EXPECT_TRUE(SettingsFilesStep(*sandbox.form));
    EXPECT_EQ(sandbox.LogLines().back(), "Criado C:\\olvaxen\\exe\\estacao.ini");
    EXPECT_TRUE(sandbox.host.messages.empty());
}

// A settings file that cannot be created ends the run, with the file error on screen.
TEST(SettingsFilesStep, FileThatCannotBeCreatedEndsTheRunWithTheErrorShown) {
    test::FormSandbox sandbox;
    EXPECT_FALSE(SettingsFilesStep(*sandbox.form));
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{"Criar C:\\olvaxen\\config.ini"});
    EXPECT_EQ(sandbox.host.messages, std::vector<std::string>{"O sistema não pode encontrar o caminho especificado."});
}

} // namespace
} // namespace olv::install
