#include "platform/posix/files_posix.h"

#include "platform/posix/errors.h"

#include "tests/support/sandbox.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace olv::platform::posix {
namespace {

namespace fs = std::filesystem;

class PosixFilesTest : public ::testing::Test {
protected:
    PosixFilesTest() {
        drives.settings.shares["\\\\SERVIDOR\\C"] = (drives.Root() / "S").string();
        files = std::make_unique<PosixFiles>(drives.settings);
    }
    test::TempDriveMap drives;
    std::unique_ptr<PosixFiles> files;
};

TEST_F(PosixFilesTest, ResolvesEveryComponentWithoutRegardToCase) {
    drives.WriteFile("C:\\Olvaxen\\Exe\\Estação.ini", "x");
    EXPECT_TRUE(files->FileExists("c:\\OLVAXEN\\exe\\ESTAÇÃO.INI"));
    EXPECT_TRUE(files->DirectoryExists("C:/olvaxen/EXE/"));
    EXPECT_EQ(files->NativePath("C:\\OLVAXEN\\exe\\novo.txt"), (drives.Root() / "C/Olvaxen/Exe/novo.txt").string());
    EXPECT_FALSE(files->NativePath("Q:\\x").has_value());
    EXPECT_FALSE(files->FileExists("C:\\OLVAXEN\\exe"));
}

TEST_F(PosixFilesTest, FoldersAreCreatedOneLevelAtATime) {
    EXPECT_FALSE(files->CreateDirectory("C:\\a\\b"));
    EXPECT_TRUE(files->CreateDirectory("C:\\a"));
    EXPECT_TRUE(files->CreateDirectory("C:\\A\\b"));
    EXPECT_FALSE(files->CreateDirectory("C:\\a")); // exists
    EXPECT_TRUE(fs::is_directory(drives.Root() / "C/a/b"));
}

TEST_F(PosixFilesTest, MoveIsARenameOnOneDriveOnly) {
    drives.WriteFile("C:\\dtv\\x.txt", "x");
    drives.WriteFile("C:\\taken\\y.txt", "y");
    EXPECT_FALSE(files->Move("C:\\dtv", "S:\\dtv"));       // another drive
    EXPECT_FALSE(files->Move("C:\\dtv", "C:\\TAKEN"));     // target exists
    EXPECT_FALSE(files->Move("C:\\nothing", "C:\\other")); // no source
    EXPECT_TRUE(files->Move("C:\\DTV", "C:\\new"));
    EXPECT_EQ(drives.ReadFile("C:\\new\\x.txt"), "x");
}

TEST_F(PosixFilesTest, CopyRemoveAndDeleteKeepWindowsRules) {
    drives.WriteFile("C:\\a.txt", "a");
    drives.WriteFile("C:\\b.txt", "b");
    EXPECT_FALSE(files->Copy("C:\\a.txt", "C:\\B.TXT", true));
    EXPECT_EQ(drives.ReadFile("C:\\b.txt"), "b");
    EXPECT_TRUE(files->Copy("C:\\a.txt", "C:\\B.TXT", false));
    EXPECT_EQ(drives.ReadFile("C:\\b.txt"), "a");
    drives.WriteFile("C:\\full\\f.txt", "f");
    const Status notEmpty = files->RemoveDirectory("C:\\full");
    EXPECT_FALSE(notEmpty);
    EXPECT_EQ(notEmpty.message, "O diretório não está vazio.");
    EXPECT_FALSE(files->DeleteFile("C:\\full"));
    EXPECT_TRUE(files->DeleteFile("C:\\FULL\\F.TXT"));
    EXPECT_TRUE(files->RemoveDirectory("C:\\full"));
}

TEST_F(PosixFilesTest, NetworkPathsAndTheCurrentFolder) {
    EXPECT_TRUE(files->WriteFile("\\\\servidor\\c\\share.txt", "s"));
    EXPECT_EQ(drives.ReadFile("S:\\share.txt"), "s");
    EXPECT_FALSE(files->WriteFile("\\\\outro\\c\\x.txt", "x"));
    fs::create_directories(drives.Root() / "C/olvaxen/exe");
    EXPECT_TRUE(files->SetCurrentDirectory("C:\\olvaxen\\exe\\"));
    EXPECT_EQ(files->GetCurrentDirectory(), "C:\\olvaxen\\exe");
    EXPECT_TRUE(files->WriteFile("relativo.txt", "r"));
    EXPECT_EQ(drives.ReadFile("C:\\olvaxen\\exe\\relativo.txt"), "r");
    EXPECT_TRUE(files->SetCurrentDirectory(".."));
    EXPECT_EQ(files->GetCurrentDirectory(), "C:\\olvaxen");
    EXPECT_FALSE(files->SetCurrentDirectory("C:\\nao\\existe"));
}

TEST_F(PosixFilesTest, FailuresSayWhatKindTheyAre) {
    drives.WriteFile("C:\\pasta\\a.txt", "a");
    struct Case {
        const char* what;
        Status status;
        ErrorKind kind;
    };
    const Case cases[] = {
        {"folder that exists", files->CreateDirectory("C:\\PASTA"), ErrorKind::Exists},
        {"file in the folder's way", files->CreateDirectory("C:\\pasta\\a.txt"), ErrorKind::Other},
        {"missing parent", files->CreateDirectory("C:\\nada\\b"), ErrorKind::NotFound},
        {"unknown drive", files->CreateDirectory("Q:\\b"), ErrorKind::NotFound},
        {"move onto a taken name", files->Move("C:\\pasta\\a.txt", "C:\\pasta\\A.TXT"), ErrorKind::Exists},
        {"copy that must not replace", files->Copy("C:\\pasta\\a.txt", "C:\\pasta\\a.txt", true), ErrorKind::Exists},
        {"read of a missing file", files->ReadFile("C:\\pasta\\b.txt").AsStatus(), ErrorKind::NotFound},
        {"write below a file", files->WriteFile("C:\\pasta\\a.txt\\b.txt", "b"), ErrorKind::NotFound},
        {"delete of a folder", files->DeleteFile("C:\\pasta"), ErrorKind::Denied},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.status) << c.what;
        EXPECT_EQ(c.status.kind, c.kind) << c.what << ": " << c.status.message;
    }
    // Whatever its kind, a name taken by a file reads as it always did.
    EXPECT_EQ(cases[1].status.message, "Não é possível criar um arquivo já existente.");
    EXPECT_EQ(files->ReadFile("c:\\PASTA\\A.txt").Value(), "a");
}

TEST(ErrnoStatusTest, KindAndWindowsWordingOfEachError) {
    struct Case {
        int error;
        ErrorKind kind;
        std::string message;
    };
    const Case cases[] = {
        {ENOENT, ErrorKind::NotFound, "O sistema não pode encontrar o caminho especificado."},
        {ENOTDIR, ErrorKind::NotFound, "O nome do diretório é inválido."},
        {EEXIST, ErrorKind::Exists, "Não é possível criar um arquivo já existente."},
        {EACCES, ErrorKind::Denied, "Acesso negado."},
        {EPERM, ErrorKind::Denied, "Acesso negado."},
        {EROFS, ErrorKind::Denied, "Acesso negado."},
        {EISDIR, ErrorKind::Denied, "Acesso negado."},
        {ENOSPC, ErrorKind::NoSpace, "Não há espaço suficiente no disco."},
        {EDQUOT, ErrorKind::NoSpace, std::strerror(EDQUOT)},
        {ENOTEMPTY, ErrorKind::Other, "O diretório não está vazio."},
        {EXDEV, ErrorKind::Other, "O sistema não pode mover o arquivo para uma unidade de disco diferente."},
        {EIO, ErrorKind::Other, std::strerror(EIO)},
    };
    for (const Case& c : cases) {
        const Status status = ErrnoStatus(c.error);
        EXPECT_FALSE(status) << c.error;
        EXPECT_EQ(status.kind, c.kind) << c.error;
        EXPECT_EQ(status.message, c.message) << c.error;
    }
}

} // namespace
} // namespace olv::platform::posix
