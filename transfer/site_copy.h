#pragma once
// Packages from the site's own server: a workstation that reaches the server's disk takes a
// package from the server's install folders when it is proven to be the maker's current one,
// and the server keeps the sums it checked beside its packages for that proof.
#include "model/run_context.h"
#include "platform/ftp.h"
#include "transfer/server_sums.h"

#include <memory>
#include <optional>
#include <string>

namespace olv::transfer {

// Beside the server's packages: "<sum>  <name>" for each package whose sum the server checked.
inline constexpr const char* kCheckedSumsFile = "SHA256SUMS-conferidos";
// Beside them: "<size> <MDTM seconds> <name>" as the maker gave them, for each package of a
// folder the maker publishes no sums for.
inline constexpr const char* kMakerStampsFile = "TAMANHO-DATA-do-fabricante";

// The server's copy of pasta_local + nome_arquivo, when this run takes packages from the
// server and the package's place lies under this computer's install root.
std::optional<std::string> ServerCopyOf(model::RunContext& run, const std::string& pasta_local,
                                        const std::string& nome_arquivo);

// With the maker reachable: takes the server's copy when its SHA-256 equals the sum the maker
// publishes now for the package (the session is in the package's folder). For a folder the
// maker publishes no sums for, only when the maker's size and modification time (`remote`)
// equal those the server noted when it fetched the package, and the log says the copy went
// unchecked. False, with the target untouched, when there is no such copy or proof or the
// copy differs.
bool CopyCheckedByMaker(model::RunContext& run, std::unique_ptr<platform::FtpSession>& session,
                        const std::string& pasta_ftp, const std::string& pasta_local, const std::string& nome_arquivo,
                        const platform::RemoteFile& remote, const Reconnect& reconnect);

// With the maker unreachable: takes the server's copy when its SHA-256 equals the sum the
// server noted when it checked the package on arrival.
bool CopyCheckedByServer(model::RunContext& run, const std::string& pasta_local, const std::string& nome_arquivo);

// Whether CopyCheckedByServer has a copy to take: the server holds the package and noted its sum.
bool ServerVouchesForCopy(model::RunContext& run, const std::string& pasta_local, const std::string& nome_arquivo);

// Notes on the server the sum a package was checked against.
void KeepCheckedSum(model::RunContext& run, const std::string& pasta_local, const std::string& nome_arquivo,
                    const std::string& sum);
// Notes on the server the maker's size and modification time of a package it has no sum for.
void KeepMakerStamp(model::RunContext& run, const std::string& pasta_local, const std::string& nome_arquivo,
                    const platform::RemoteFile& remote);

} // namespace olv::transfer
