#pragma once
// Transfers with the maker's server: FTP download and upload, zip extraction.
#include "app/run_context.h"

#include <string>

namespace olv::transfer {

// Fetches pasta_ftp/nome_arquivo into pasta_local + nome_arquivo. Reports each failure as a
// log line and returns false; a failed download leaves an older local file untouched.
bool getFileFtp(app::RunContext& run, const std::string& pasta_ftp, const std::string& pasta_local,
                const std::string& nome_arquivo);

// Appends saveDir + fileName to changeDir/fileName on the server. Logs nothing.
bool PutFileFtp(app::RunContext& run, const std::string& user, const std::string& password, const std::string& host,
                const std::string& changeDir, const std::string& saveDir, const std::string& fileName);

// Extracts every entry of arq_zip into pasta_destino (created when missing), keeping folder
// names and overwriting. Reports in the log; errors met on the way are shown to the user in
// one message and do not stop the caller.
void Descompactar(app::RunContext& run, const std::string& arq_zip, const std::string& pasta_destino);

} // namespace olv::transfer
