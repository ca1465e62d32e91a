#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace tl::test {

namespace {

bool waitReadable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 50);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
    return false;
}

bool sendAll(int fd, const char* p, std::size_t n, const std::atomic<bool>& stopping) {
    while (n > 0 && !stopping) {
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return n == 0;
}

}  // namespace

Reply Reply::status(int code, const std::string& extraHeaders, const std::string& body) {
    std::string text = "HTTP/1.1 " + std::to_string(code) + " Scripted\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    return {Kind::Answer, text};
}

Reply Reply::endless(long long declaredLength) {
    std::string head = "HTTP/1.1 200 OK\r\nETag: \"endless\"\r\nConnection: close\r\n";
    if (declaredLength >= 0) head += "Content-Length: " + std::to_string(declaredLength) + "\r\n";
    return {Kind::Endless, head + "\r\n"};
}

ScriptedServer::ScriptedServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 16);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
    stopping_ = true;
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listener_);
}

std::vector<std::string> ScriptedServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ScriptedServer::run() {
    while (waitReadable(listener_, stopping_)) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) serve(fd);
    }
}

void ScriptedServer::serve(int fd) {
    // The head, then as much body as it announces: a reply sent before the body is read may be lost.
    std::string in;
    char buf[4096];
    std::size_t headEnd;
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
        if (in.size() > 65536 || !waitReadable(fd, stopping_)) return (void)::close(fd);
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return (void)::close(fd);
        in.append(buf, static_cast<std::size_t>(n));
    }
    std::istringstream head(in.substr(0, headEnd));
    std::string method, path, line;
    head >> method >> path;
    std::size_t length = 0;
    while (std::getline(head, line))
        if (line.size() > 15 && strncasecmp(line.c_str(), "content-length:", 15) == 0)
            length = std::strtoul(line.c_str() + 15, nullptr, 10);
    std::size_t body = in.size() - headEnd - 4;
    while (body < length && waitReadable(fd, stopping_)) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        body += static_cast<std::size_t>(n);
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(method + " " + path);
    }
    const Reply reply = script_(method, path);
    switch (reply.kind) {
        case Reply::Kind::Silent: held_.push_back(fd); return;
        case Reply::Kind::Answer: sendAll(fd, reply.text.data(), reply.text.size(), stopping_); break;
        case Reply::Kind::Endless: {
            static const std::string zeros(64 * 1024, '\0');
            if (sendAll(fd, reply.text.data(), reply.text.size(), stopping_))
                while (sendAll(fd, zeros.data(), zeros.size(), stopping_)) {
                }
            break;
        }
    }
    ::close(fd);
}

}  // namespace tl::test
