#pragma once
// The three ways of registering the data source DTVDAT: the configuration tool ("Reg.
// DTVDAT") and the two older ways that call the ODBC installer's entry themselves.
#include "model/run_context.h"

#include <string>

namespace olv::dataaccess {

// "Reg. DTVDAT": writes the dictionary path into the current user's entry of DTVDAT and has
// the configuration tool configure the data source for the driver. True when the dictionary
// file exists (nothing else depends on it).
bool RegisterDataSource(model::RunContext& context, const std::string& dictionary);

// The dictionary path the older system-source way uses: the path itself when its file
// exists ("Criar " line), else the repaired path ("*** Não encontrei " and "* Trocar para ").
std::string CheckDictionaryPath(model::RunContext& context, const std::string& dictionary,
                                const std::string& installRoot, const std::string& serverLetter);

// Loads the installer library `cDefaultPath`, finds its entry `cConfigSql`, removes the user
// data source, adds a system data source and, when no dictionary file exists, makes the
// creation request; one log line for each outcome.
void CreateODBCDriver(model::RunContext& context, const std::string& cDSNName, const std::string& cExclusive,
                      const std::string& cDescription, const std::string& cDataBase, const std::string& cDefaultPath,
                      const std::string& cConfigSql, const std::string& cDriver);

// The same for a user data source with fixed values and no removal.
void CreateUserDataSource(model::RunContext& context);

// Starts the ERP's checking tool of the installation under `installRoot`, not waiting for it.
void StartCheckingTool(model::RunContext& context, const std::string& installRoot);

} // namespace olv::dataaccess
