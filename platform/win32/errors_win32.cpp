#include "platform/win32/windows_api.h"

#include "platform/error_meanings.h"
#include "platform/win32/errors_win32.h"
#include "platform/win32/wide.h"
#include "text/messages.h"

namespace olv::platform::win32 {
namespace {

// Worded as the Portuguese edition of Windows words them, so that a log reads the same on
// every installation.
constexpr ErrorMeaning<DWORD> kMeanings[] = {
    {ERROR_FILE_NOT_FOUND, ErrorKind::NotFound, "O sistema não pode encontrar o arquivo especificado."},
    {ERROR_PATH_NOT_FOUND, ErrorKind::NotFound, text::kPathNotFound},
    {ERROR_INVALID_DRIVE, ErrorKind::NotFound, "O sistema não pode encontrar a unidade especificada."},
    {ERROR_BAD_NETPATH, ErrorKind::NotFound, "O caminho da rede não foi encontrado."},
    {ERROR_BAD_NET_NAME, ErrorKind::NotFound, "O nome de rede não pode ser encontrado."},
    {ERROR_DIRECTORY, ErrorKind::NotFound, "O nome do diretório é inválido."},
    {ERROR_ACCESS_DENIED, ErrorKind::Denied, "Acesso negado."},
    {ERROR_SHARING_VIOLATION, ErrorKind::Denied, "O arquivo já está sendo usado por outro processo."},
    {ERROR_WRITE_PROTECT, ErrorKind::Denied, "A mídia está protegida contra gravação."},
    {ERROR_FILE_EXISTS, ErrorKind::Exists, "O arquivo já existe."},
    {ERROR_ALREADY_EXISTS, ErrorKind::Exists, "Não é possível criar um arquivo já existente."},
    {ERROR_DIR_NOT_EMPTY, ErrorKind::Other, "O diretório não está vazio."},
    {ERROR_DISK_FULL, ErrorKind::NoSpace, "Não há espaço suficiente no disco."},
    {ERROR_HANDLE_DISK_FULL, ErrorKind::NoSpace, "Não há espaço suficiente no disco."},
    {ERROR_NOT_SAME_DEVICE, ErrorKind::Other,
     "O sistema não pode mover o arquivo para uma unidade de disco diferente."},
    {ERROR_INVALID_PARAMETER, ErrorKind::Other, "O parâmetro está incorreto."},
    {ERROR_INVALID_NAME, ErrorKind::NotFound,
     "A sintaxe do nome do arquivo, do nome do diretório ou do rótulo do volume está incorreta."},
    {ERROR_BAD_EXE_FORMAT, ErrorKind::Other, "Não é um aplicativo Win32 válido."},
};

// The system's message in Brazilian Portuguese when installed, else in its own language.
std::string SystemText(DWORD code) {
    const DWORD languages[] = {MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN), 0};
    for (const DWORD language : languages) {
        wchar_t buffer[512] = {};
        const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                              language, buffer, sizeof buffer / sizeof buffer[0], nullptr);
        if (length == 0)
            continue;
        std::wstring text(buffer, length);
        while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
            text.pop_back();
        return Narrow(text);
    }
    return "Erro " + std::to_string(code) + ".";
}

} // namespace

std::string ErrorText(std::uint32_t code) {
    const auto* meaning = FindMeaning(kMeanings, static_cast<DWORD>(code));
    return meaning ? meaning->text : SystemText(code);
}

ErrorKind ErrorKindOf(std::uint32_t code) {
    const auto* meaning = FindMeaning(kMeanings, static_cast<DWORD>(code));
    return meaning ? meaning->kind : ErrorKind::Other;
}

Status ErrorStatus(std::uint32_t code) {
    return Status::Error(ErrorKindOf(code), ErrorText(code));
}

Status LastErrorStatus() {
    return ErrorStatus(::GetLastError());
}

} // namespace olv::platform::win32
