#pragma once
// FTP through WinINet: passive data connections, binary transfers, the server's replies
// through InternetGetLastResponseInfo.
#include "platform/ftp.h"
#include "platform/win32/internet_call.h"

namespace olv::platform::win32 {

class WinInetFtp : public Ftp {
public:
    explicit WinInetFtp(InternetBounds bounds = {}) : bounds_(std::move(bounds)) {}
    std::unique_ptr<FtpSession> NewSession() override;

private:
    InternetBounds bounds_;
};

} // namespace olv::platform::win32
