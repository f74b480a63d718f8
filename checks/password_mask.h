#pragma once
// Passwords out of the texts the diagnostic bundle gathers: the secrets the program knows, and
// the value of every key that names a password, wherever the text came from.
#include <string>
#include <string_view>
#include <vector>

namespace olv::checks {

// `text` with each of `secrets` and each password value replaced by "****". A password value
// follows "key=" where the key holds "senha", "pass" or "pwd" in any case (senha_notas=,
// EMAIL_PASS=, PWD=, Password=), and runs to the line's end or the next ';' or '|', as ini
// files, connection strings and the station file's fields end it.
std::string MaskPasswords(std::string_view text, const std::vector<std::string>& secrets);

} // namespace olv::checks
