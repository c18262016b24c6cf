#pragma once
// One game per data folder: an exclusive lock on a file in the folder, held for the life of the
// process (the system lets go of it however the process ends, a kill included). A second copy of
// the game on the same folder learns which process holds it and stops before it changes anything.
#include <string>

namespace rv {

class FolderLock {
public:
    enum class Result {
        Taken,          // this process holds the folder
        HeldByAnother,  // another process does; `detail` names it
        NotPossible,    // no lock file can be opened (a read-only folder); `detail` says why
    };
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Tries once, without waiting, to take `dir`'s lock file (`name` in it).
    Result Take(const std::string& dir, std::string& detail, const char* name = "rovanta.lock");
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace rv
