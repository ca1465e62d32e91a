#pragma once
// A tiny HTTP server of the tests' own on a free loopback port, for the answers a real server
// will not give on demand: none at all, an endless body, a 5xx, a 412. Each request gets the
// reply the script picks for its method and path; every connection is closed after its reply.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tl::test {

struct Reply {
    enum class Kind { Answer, Silent, Endless };
    Kind kind = Kind::Answer;
    std::string text;  // Answer: the whole response; Endless: the head, then zeros for ever

    static Reply status(int code, const std::string& extraHeaders = "", const std::string& body = "");
    static Reply silent() { return {Kind::Silent, ""}; }
    /// 200 with a body that never ends; declaredLength puts that many bytes in Content-Length.
    static Reply endless(long long declaredLength = -1);
};

class ScriptedServer {
public:
    using Script = std::function<Reply(const std::string& method, const std::string& path)>;
    explicit ScriptedServer(Script script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    /// "METHOD path" of every request so far.
    std::vector<std::string> requests() const;

private:
    void run();
    void serve(int fd);

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> held_;  // connections a silent reply keeps open
    std::thread thread_;
};

}  // namespace tl::test
