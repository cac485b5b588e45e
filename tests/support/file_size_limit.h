#pragma once

#include <csignal>

#include <sys/resource.h>

// A real write fault without root: while this object lives, no file of this process can grow past
// `bytes` (RLIMIT_FSIZE), and a write past it fails with EFBIG instead of killing the process.
// Writes below the limit go through, so a file may be cut part way, as on a disk that fills up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = _old;
        limited.rlim_cur = bytes;
        _active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return _active; }
    // The disk has room again.
    void lift() {
        if (!_active)
            return;
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
        _active = false;
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = SIG_DFL;
    bool _active = false;
};
