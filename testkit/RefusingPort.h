#pragma once

// A port on 127.0.0.1 that is taken but not listened on: connecting to it is
// refused at once, and nothing else can start listening there meanwhile.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};
