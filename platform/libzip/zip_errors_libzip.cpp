#include "platform/libzip/zip_errors_libzip.h"

#include "platform/error_meanings.h"
#include "platform/posix/errors.h"
#include "platform/zlib/zip_errors.h"

#include <string>

namespace olv::platform::libzip {
namespace {

constexpr ErrorMeaning<int> kMeanings[] = {
    {ZIP_ER_MULTIDISK, ErrorKind::Other, zlib::kMultiDisk},
    {ZIP_ER_RENAME, ErrorKind::Other, "Não foi possível renomear o arquivo temporário"},
    {ZIP_ER_CLOSE, ErrorKind::Other, "Não foi possível fechar o arquivo zip"},
    {ZIP_ER_SEEK, ErrorKind::Other, zlib::kSeekError},
    {ZIP_ER_READ, ErrorKind::Other, zlib::kReadError},
    {ZIP_ER_WRITE, ErrorKind::Other, "Falha ao gravar o arquivo"},
    {ZIP_ER_CRC, ErrorKind::Other, zlib::kCrcError},
    {ZIP_ER_ZIPCLOSED, ErrorKind::Other, "O arquivo zip já foi fechado"},
    {ZIP_ER_NOENT, ErrorKind::NotFound, zlib::kNoSuchFile},
    {ZIP_ER_EXISTS, ErrorKind::Exists, "O arquivo já existe"},
    {ZIP_ER_OPEN, ErrorKind::Denied, zlib::kCantOpen},
    {ZIP_ER_TMPOPEN, ErrorKind::Other, "Não foi possível criar o arquivo temporário"},
    {ZIP_ER_MEMORY, ErrorKind::Other, zlib::kMallocFailure},
    {ZIP_ER_CHANGED, ErrorKind::Other, "A entrada do arquivo zip foi alterada"},
    {ZIP_ER_COMPNOTSUPP, ErrorKind::Other, zlib::kMethodNotSupported},
    {ZIP_ER_EOF, ErrorKind::Other, zlib::kPrematureEnd},
    {ZIP_ER_INVAL, ErrorKind::Other, zlib::kInvalidArgument},
    {ZIP_ER_NOZIP, ErrorKind::Other, zlib::kNotAZip},
    {ZIP_ER_INTERNAL, ErrorKind::Other, "Erro interno do leitor de zip"},
    {ZIP_ER_INCONS, ErrorKind::Other, zlib::kInconsistent},
    {ZIP_ER_REMOVE, ErrorKind::Other, "Não foi possível remover o arquivo"},
    {ZIP_ER_DELETED, ErrorKind::Other, "A entrada do arquivo zip foi removida"},
    {ZIP_ER_ENCRNOTSUPP, ErrorKind::Other, "Método de criptografia não suportado"},
    {ZIP_ER_RDONLY, ErrorKind::Other, "Arquivo zip somente para leitura"},
    {ZIP_ER_NOPASSWD, ErrorKind::Other, zlib::kNoPassword},
    {ZIP_ER_WRONGPASSWD, ErrorKind::Other, "Senha do arquivo zip incorreta"},
    {ZIP_ER_OPNOTSUPP, ErrorKind::Other, "Operação não suportada"},
    {ZIP_ER_INUSE, ErrorKind::Other, "Recurso ainda em uso"},
    {ZIP_ER_TELL, ErrorKind::Other, "Falha ao obter a posição no arquivo zip"},
    {ZIP_ER_COMPRESSED_DATA, ErrorKind::Other, zlib::kCompressedDataInvalid},
    {ZIP_ER_CANCELLED, ErrorKind::Interrupted, "Operação interrompida"},
};

} // namespace

Status ZipErrorStatus(const zip_error_t& error) {
    const int code = zip_error_code_zip(&error);
    if (code == ZIP_ER_ZLIB)
        return zlib::ZlibError(zip_error_code_system(&error));
    const auto* meaning = FindMeaning(kMeanings, code);
    if (!meaning)
        return Status::Error(ErrorKind::Other, "Erro do leitor de zip (código " + std::to_string(code) + ")");
    if (zip_error_system_type(&error) != ZIP_ET_SYS || zip_error_code_system(&error) == 0)
        return Status::Error(meaning->kind, meaning->text);
    const Status cause = posix::ErrnoStatus(zip_error_code_system(&error));
    return Status::Error(cause.kind, std::string(meaning->text) + ": " + cause.message);
}

} // namespace olv::platform::libzip
