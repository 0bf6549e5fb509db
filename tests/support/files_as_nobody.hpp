#pragma once

#include <sys/fsuid.h>
#include <sys/types.h>
#include <unistd.h>

namespace talverk::testing_support {

// While this lives, files are reached with the rights of the user nobody when the test runs as
// root, who would write through every permission: a folder that nobody may write to then stands
// for a locked stick or a read-only mount. Linux only.
class FilesAsNobody {
  public:
    FilesAsNobody() {
        if (root_) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    FilesAsNobody(const FilesAsNobody&) = delete;
    FilesAsNobody& operator=(const FilesAsNobody&) = delete;
    ~FilesAsNobody() {
        if (root_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }

  private:
    static constexpr uid_t kNobody = 65534;
    const bool root_ = ::geteuid() == 0;
};

}  // namespace talverk::testing_support
