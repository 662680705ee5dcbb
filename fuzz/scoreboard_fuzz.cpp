// libFuzzer target: a score board submission's body (JSON, the name, the replay inside it) read
// as POST /api/runs reads it, never crashing and answering 0, 400 or 413.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scoreboard/submission.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CSubmission submission;
    std::string why;
    const int status = ReadSubmission(std::string(reinterpret_cast<const char*>(data), size), submission, why);
    if (status != 0 && status != 400 && status != 413) std::abort();
    if (status != 0 && why.empty()) std::abort();  // every refusal says why
    return 0;
}
