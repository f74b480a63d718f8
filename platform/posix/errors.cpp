#include "platform/posix/errors.h"

#include "text/messages.h"

#include <cerrno>
#include <cstring>

namespace olv::platform::posix {

std::string ErrorText(int error) {
    switch (error) {
    case ENOENT:
        return text::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return "Acesso negado.";
    case EEXIST:
        return "Não é possível criar um arquivo já existente.";
    case ENOTEMPTY:
        return "O diretório não está vazio.";
    case ENOSPC:
        return "Não há espaço suficiente no disco.";
    case EXDEV:
        return "O sistema não pode mover o arquivo para uma unidade de disco diferente.";
    case ENOTDIR:
        return "O nome do diretório é inválido.";
    case EISDIR:
        return "Acesso negado.";
    case EINVAL:
        return "O parâmetro está incorreto.";
    default:
        return std::strerror(error);
    }
}

ErrorKind ErrorKindOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::NotFound;
    case EEXIST:
        return ErrorKind::Exists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ErrorKind::Denied;
    case ENOSPC:
    case EDQUOT:
        return ErrorKind::NoSpace;
    default:
        return ErrorKind::Other;
    }
}

Status ErrnoStatus(int error) {
    return Status::Error(ErrorKindOf(error), ErrorText(error));
}

} // namespace olv::platform::posix
