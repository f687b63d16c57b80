#include "transcript.h"

#include "text_escape.h"

namespace modemsim {

std::string formatTranscriptLine(Millis now, std::string_view kind, int speed, std::string_view bytes) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%lld.%03lld", static_cast<long long>(now.count() / 1000),
                  static_cast<long long>(now.count() % 1000));
    return std::string(stamp) + " " + std::string(kind) + " " + std::to_string(speed) + " \"" + escapeBytes(bytes) +
           "\"\n";
}

FileTranscript::~FileTranscript() {
    if (file_) std::fclose(file_);
}

void FileTranscript::comment(std::string_view text) {
    std::fprintf(file_, "# %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(file_);
}

void FileTranscript::record(Millis now, std::string_view kind, int speed, std::string_view bytes) {
    const std::string line = formatTranscriptLine(now, kind, speed, bytes);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace modemsim
