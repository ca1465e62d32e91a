/*
 * Sends each message to the installed sink, or to standard error with a level prefix when there is
 * none.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <string>

namespace tl {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(LogLevel level, std::string_view message) {
    if (sink()) {
        sink()(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace tl
