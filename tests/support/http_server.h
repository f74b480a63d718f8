#pragma once
// A one-page HTTP server on 127.0.0.1 that answers every request with a fixed status and body.
#include <atomic>
#include <string>
#include <thread>

namespace olv::test {

class HttpServer {
public:
    HttpServer(int status, std::string body);
    ~HttpServer();
    int Requests() const { return requests_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void Serve();
    int status_;
    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

} // namespace olv::test
