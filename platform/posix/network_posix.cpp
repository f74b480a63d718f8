/*
 * Connects a drive letter to a share by binding it, in the files backend, to the host folder of
 * that share. AddConnection puts the letter and remote name into canonical form. Check then
 * applies the refusals in a fixed order and returns a net:: code. Only on kOk is the drive bound
 * and recorded in connected_.
 */
#include "platform/posix/network_posix.h"

#include "platform/posix/mounted_shares.h"
#include "text/names.h"
#include "text/paths.h"

#include <sys/stat.h>
#include <unistd.h>

namespace olv::platform::posix {
namespace {

// "S:" (either case) -> 'S'; 0 for anything else.
char DriveLetter(const std::string& localName) {
    return text::IsDrive(localName) ? text::UpperAscii(localName)[0] : 0;
}

bool IsFolder(const std::string& host) {
    struct stat info {};
    return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int PosixNetwork::Check(const std::string& share, char letter) const {
    if (share.empty())
        return net::kBadNetName;
    // With no share named in the settings and none mounted, the answer is "no network" rather than
    // "bad name".
    if (shares_.empty() && MountedShares().empty())
        return net::kNoNetwork;
    const auto folder = files_.ShareFolder(share);
    if (!folder || !IsFolder(*folder))
        return net::kBadNetName;
    if (::access(folder->c_str(), R_OK | X_OK) != 0)
        return net::kAccessDenied;
    const auto connected = connected_.find(letter);
    // This is checked before the drive map, so a letter held by another share answers
    // kDeviceAlreadyRemembered. A letter held by the same share falls through to kAlreadyAssigned.
    if (connected != connected_.end() && connected->second != share)
        return net::kDeviceAlreadyRemembered;
    if (files_.DriveFolder(letter))
        return net::kAlreadyAssigned;
    return net::kOk;
}

int PosixNetwork::AddConnection(const std::string& remoteName, const std::string&, const std::string& localName) {
    const char letter = DriveLetter(localName);
    if (!letter)
        return net::kBadDevice;
    const std::string share = WholeShareName(remoteName);
    if (const int refused = Check(share, letter); refused != net::kOk)
        return refused;
    // Check returned kOk, so ShareFolder holds a value here.
    files_.BindDrive(letter, *files_.ShareFolder(share));
    connected_[letter] = share;
    return net::kOk;
}

} // namespace olv::platform::posix
