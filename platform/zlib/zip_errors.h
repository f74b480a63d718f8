#pragma once
// The texts of the zip readers' errors, in the program's own words. The reader over libzip
// reports the same faults with the same words, so a log reads alike whichever reader a build has.
#include "platform/status.h"
#include "platform/zip.h"

#include <string>
#include <zlib.h>

namespace olv::platform::zlib {

inline constexpr const char* kNoSuchFile = "O sistema não pode encontrar o arquivo especificado.";
inline constexpr const char* kCantOpen = "Não foi possível abrir o arquivo";
inline constexpr const char* kSeekError = "Falha ao posicionar no arquivo zip";
inline constexpr const char* kReadError = "Falha ao ler o arquivo zip";
inline constexpr const char* kPrematureEnd = "Fim inesperado do arquivo zip: ele está incompleto";
inline constexpr const char* kNotAZip = "Não é um arquivo zip";
inline constexpr const char* kInconsistent = "Arquivo zip inconsistente: ele está danificado";
inline constexpr const char* kMultiDisk = "Arquivo zip em várias partes não é aceito";
inline constexpr const char* kInvalidArgument = "Argumento inválido";
inline constexpr const char* kNoPassword = "O arquivo zip pede uma senha";
inline constexpr const char* kMethodNotSupported = "Método de compactação não suportado";
inline constexpr const char* kCrcError = "Erro de CRC: o conteúdo do arquivo zip está danificado";
inline constexpr const char* kCompressedDataInvalid = "Dados compactados inválidos: o arquivo zip está danificado";
inline constexpr const char* kMallocFailure = "Memória insuficiente";
// An entry that shares bytes with another, in the words both readers use (platform/zip.h).
inline constexpr const char* kOverlapping = kZipOverlapping;

inline Status ZipError(const char* text, ErrorKind kind = ErrorKind::Other) {
    return Status::Error(kind, text);
}

// What one of zlib's return codes means for the data being extracted.
inline Status ZlibError(int code) {
    switch (code) {
    case Z_DATA_ERROR:
        return Status::Error(kCompressedDataInvalid);
    case Z_MEM_ERROR:
        return Status::Error(kMallocFailure);
    case Z_BUF_ERROR:
        return Status::Error(kPrematureEnd);
    default:
        return Status::Error("Erro ao descompactar (zlib " + std::to_string(code) + ")");
    }
}

} // namespace olv::platform::zlib
