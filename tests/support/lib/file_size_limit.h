// Forcing a short write in a test: while a FileSizeLimit lives, no file this
// process writes may grow beyond the given size, and a write past it fails
// with an error (as on a full disk) instead of raising a signal.
#pragma once

#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    // Puts back the limit and the signal handling found on construction.
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether reading the old limit and setting the new one both succeeded.
    bool Ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace testsupport
