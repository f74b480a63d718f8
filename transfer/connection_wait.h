#pragma once
// Opening a connection to a server shows nothing else in the window, and may last as long as
// the connection bound allows. After a second the wait line says so ("Conectando a
// <host>:<porta> há 00:00:12"), and "Parar de esperar" gives up this connection as the end of
// its time would.
#include "model/run_context.h"
#include "platform/ftp.h"

namespace olv::transfer {

// Connects `session`, showing the wait line while it takes longer than a second.
Status ConnectShowingWait(model::RunContext& run, platform::FtpSession& session, const platform::FtpLogin& login);

// The idle work of every exchange with a server: pending events, the wait line of a connection
// being opened, and whether to go on.
bool KeepWaitingOnServer(model::RunContext& run);

} // namespace olv::transfer
