#pragma once
// Network connections of drive letters. The answer is a Windows error code, so that a
// technician reads the same outcome on every host.
#include <string>

namespace olv::platform {

// The codes a drive connection answers.
namespace net {
constexpr int kOk = 0;
constexpr int kAccessDenied = 5;
constexpr int kBadDevType = 66;
constexpr int kBadNetName = 67;
constexpr int kAlreadyAssigned = 85;
constexpr int kInvalidPassword = 86;
constexpr int kBadDevice = 1200;
constexpr int kDeviceAlreadyRemembered = 1202;
constexpr int kNoNetOrBadPath = 1203;
constexpr int kCannotOpenProfile = 1205;
constexpr int kBadProfile = 1206;
constexpr int kExtendedError = 1208;
constexpr int kNoNetwork = 1222;
constexpr int kLogonFailure = 1326;
} // namespace net

class Network {
public:
    virtual ~Network() = default;
    // Connects the drive `localName` ("S:") to the share `remoteName` ("\\SERVIDOR\c") for
    // the current user; an empty password means none. net::kOk or a Windows error code.
    [[nodiscard]] virtual int AddConnection(const std::string& remoteName, const std::string& password,
                                            const std::string& localName) = 0;
};

} // namespace olv::platform
