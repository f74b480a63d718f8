#pragma once
// Drive connections on this host: a drive letter is bound, in the files backend's drive map,
// to the host folder of a share the settings name or the machine has mounted. The binding
// lasts until the program ends; nothing is remembered for the next start.
#include "platform/network.h"
#include "platform/posix/files_posix.h"

#include <map>

namespace olv::platform::posix {

class PosixNetwork : public Network {
public:
    PosixNetwork(const Settings& settings, PosixFiles& files) : shares_(settings.shares), files_(files) {}
    int AddConnection(const std::string& remoteName, const std::string& password,
                      const std::string& localName) override;

private:
    int Check(const std::string& share, char letter) const;

    std::map<std::string, std::string> shares_;
    PosixFiles& files_;
    std::map<char, std::string> connected_; // letter -> share, made during this run
};

} // namespace olv::platform::posix
