#pragma once
#include "platform/ftp.h"

namespace olv::platform::curl {

// FTP through libcurl: every operation is a transfer on one easy handle, which keeps the
// control connection open between them.
class CurlFtp : public Ftp {
public:
    std::unique_ptr<FtpSession> NewSession(NetworkWait wait) override;
};

} // namespace olv::platform::curl
