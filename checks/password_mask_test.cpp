/*
 * Runs MaskPasswords over ini lines, connection strings, pipe-separated fields and free text,
 * comparing each with its expected masked form.
 */
#include "checks/password_mask.h"

#include <gtest/gtest.h>

namespace olv::checks {
namespace {

struct MaskCase {
    const char* text;
    const char* masked;
};

TEST(MaskPasswords, PasswordValuesAndKnownSecretsBecomeTheMask) {
    const std::vector<std::string> secrets = {"s3gredo-ftp", ""};
    // Blanks before '=' stay with the key and blanks after it belong to the value, so "SENHA_NOTAS
    // = abc" keeps the first blank and loses the second.
    const MaskCase cases[] = {
        {"senha_notas=abc123\nservidor=x\n", "senha_notas=****\nservidor=x\n"},
        {"SENHA_NOTAS = abc\r\n", "SENHA_NOTAS =****\r\n"},
        {"EMAIL_PASS=segredo|EMAIL_SMTP=smtp.x|", "EMAIL_PASS=****|EMAIL_SMTP=smtp.x|"},
        {"DSN=DTVDAT;UID=adm;PWD=xyz;DATABASE=d", "DSN=DTVDAT;UID=adm;PWD=****;DATABASE=d"},
        {"  Password=Pa=ss;x=1", "  Password=****;x=1"},
        {"senha_notas=\nx=1", "senha_notas=\nx=1"},
        {"o log diz s3gredo-ftp no meio", "o log diz **** no meio"},
        {"ftp_senha=s3gredo-ftp", "ftp_senha=****"},
        {"caminho=C:\\olvaxen\\dat\\dtvdat_c.cdd", "caminho=C:\\olvaxen\\dat\\dtvdat_c.cdd"},
        {"EMAIL_PASS={senha_notas}|", "EMAIL_PASS=****|"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskPasswords(c.text, secrets), c.masked) << c.text;
}

} // namespace
} // namespace olv::checks
