#include "install/public_ip.h"

namespace olv::install {

std::string GetPublicIP(platform::Http& http, const std::string& url) {
    const auto body = http.Get(url);
    if (!body)
        return "ERRO";
    std::string address;
    for (char c : *body) {
        if ((c >= '0' && c <= '9') || c == '.')
            address += c;
    }
    return address;
}

} // namespace olv::install
