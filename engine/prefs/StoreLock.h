#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// One process's exclusive hold on a preference store: an OS lock on a file beside it
/// ("<store>.lock"). Each process keeps its own copy of the values, so two on one store
/// would overwrite each other's progress. The OS drops the lock when the process ends,
/// however it ends.
class StoreLock {
public:
    enum class Result { Held, Busy, Unavailable };

    StoreLock() = default;
    /// Releases the lock.
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// Takes the lock for `store` without waiting (its folder is created if missing). Busy
    /// when another holder has it; Unavailable when the lock file cannot be made, with the
    /// reason in `why`.
    Result acquire(const std::filesystem::path& store, std::string& why);
    bool held() const { return fd_ >= 0; }
    void release();

    static std::filesystem::path lockPathFor(const std::filesystem::path& store);

private:
    int fd_ = -1;
};

}  // namespace engine
