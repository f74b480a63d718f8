#pragma once
// A port of 127.0.0.1 that refuses every connection: a socket bound to it without listening
// holds it while the object lives, so that no other program can take it meanwhile.

namespace olv::test {

class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Number() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace olv::test
