#pragma once
// The ERP's two settings files, written on a first installation: config.ini for the site in
// the ERP's folder and estacao.ini for this computer in its program folder.
#include "model/run_context.h"
#include "platform/status.h"

namespace olv::config {

// Writes both files from their templates, for the install root (ending in a backslash), the
// server letter ("S:") and the server name ("\\SERVIDOR\c") given. An existing file is never
// touched: the template goes to config(VAZIO).ini / estacao(VAZIO).ini beside it, or nowhere
// when both names are taken. Logs "Criar " and "Criado " per file. A file that cannot be
// written ends the work there (the station file is not attempted after the site file failed);
// the error is returned.
Status Cria_Est_Conf(model::RunContext& run, const std::string& root, const std::string& serverLetter,
                     const std::string& serverName);

} // namespace olv::config
