#pragma once
// What is wrong in a data file and where. Loading collects every error of a file, not just the
// first, so that one run of `tomblight --check` shows all there is to fix.
#include <string>
#include <vector>

namespace tl {

struct DataError {
    std::string file;
    int line = 0, column = 0;  // syntax errors only; 0 when not known
    std::string path;          // object path in the file ("Canvas/HUD/Heart1"), or a section ("layout")
    std::string field;         // "Image.sprite", "transform.position", "rows[3]"
    std::string message;       // what is wrong and what was expected

    /// "file:line:column: path: field: message", leaving out the parts that are not known.
    std::string text() const;
    bool operator==(const DataError&) const = default;
};

using DataErrors = std::vector<DataError>;

/// Collects the errors of one file; path and field say where each one is.
class ErrorSink {
public:
    ErrorSink(std::string file, DataErrors& out) : file_(std::move(file)), out_(&out) {}
    void add(std::string path, std::string field, std::string message);
    const std::string& file() const { return file_; }
    std::size_t count() const { return out_->size(); }
    DataErrors& all() { return *out_; }

private:
    std::string file_;
    DataErrors* out_;
};

/// "a, b or c"; a short list of what is allowed, for messages.
std::string joinNames(const std::vector<std::string>& names);
/// The allowed names when they are few, else the one closest to `given` ("did you mean").
std::string suggest(const std::string& given, const std::vector<std::string>& allowed);

}  // namespace tl
