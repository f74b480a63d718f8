#pragma once
// Ports of 127.0.0.1 for servers that do not serve, held by a socket while the object lives so
// that no other program can take them meanwhile.

namespace olv::test {

// Refuses every connection: the socket is bound without listening.
class ClosedPort {
public:
    ClosedPort() : ClosedPort(false) {}
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Number() const { return port_; }

protected:
    explicit ClosedPort(bool listening);

private:
    int socket_ = -1;
    int port_ = 0;
};

// Accepts connections and never answers: the system completes every connection on the
// listening socket, and nothing ever reads from it or writes to it.
class SilentPort : public ClosedPort {
public:
    SilentPort() : ClosedPort(true) {}
};

} // namespace olv::test
