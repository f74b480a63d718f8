#include "cli/result_file.h"

#include <filesystem>

namespace olv::cli {

std::string ResultFileRefusal(const std::string& path) {
    if (path == kStandardOutput)
        return "";
    if (path.empty())
        return "caminho vazio";
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::regular)
        return "";
    if (error)
        return "não foi possível consultar o caminho";
    return "não é um arquivo comum (só um arquivo comum ou um nome novo pode receber o resultado)";
}

} // namespace olv::cli
