#pragma once
// The engine's debug log: one line per message on standard error, or to a sink tests install.
#include <functional>
#include <string_view>

namespace tl {

enum class LogLevel { Info, Warning, Error };
using LogSink = std::function<void(LogLevel, std::string_view)>;

void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) { log(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { log(LogLevel::Warning, m); }
inline void logError(std::string_view m) { log(LogLevel::Error, m); }
/// Replaces the sink (an empty one restores standard error); returns the previous one.
LogSink setLogSink(LogSink sink);

}  // namespace tl
