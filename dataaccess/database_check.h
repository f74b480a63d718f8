#pragma once
// The database behind DTVDAT opened and asked for the company record: the maintenance test
// ("Testar Connx dtvdat") and the installation run's check. The connection and the query are
// the window's own (`DB_S`, `Query1`) and stay open afterwards.
#include "model/run_context.h"
#include "platform/odbc_database.h"

#include <string>

namespace olv::dataaccess {

// The company query of each action, as one line of SQL; nothing from outside enters it.
inline constexpr char kTestCompanyQuery[] =
    " select empresa_ovx, nome, CGC from fatcdemp  where empresa = 1 and filial = 0 ";
inline constexpr char kRunCompanyQuery[] =
    " select empresa_ovx, nome, CGC from fatcdemp where empresa = 1 and filial = 0 ";
inline constexpr char kConnectedBanner[] = "    <<< BANCO DE DADOS CONECTADO COM SUCESSO >>>";

// Makes the ERP's program folder the current folder and logs the current folder.
void ShowProgramFolder(model::RunContext& context, const std::string& installRoot);

// "Testar Connx dtvdat": connects, then reads CGC, name and OVX code of company 1, branch 0.
void TestDatabase(model::RunContext& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1);

// The run's check: reopens the connection, connects and reads the company's name.
void CheckDatabase(model::RunContext& context, platform::DatabaseConnection& DB_S, platform::QueryResult& Query1);

} // namespace olv::dataaccess
