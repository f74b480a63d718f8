#pragma once
// FTP through WinINet: passive data connections, binary transfers, the server's replies
// through InternetGetLastResponseInfo.
#include "platform/ftp.h"
#include "platform/win32/internet_call.h"

namespace olv::platform::win32 {

class WinInetFtp : public Ftp {
public:
    std::unique_ptr<FtpSession> NewSession(NetworkWait wait) override;
};

} // namespace olv::platform::win32
