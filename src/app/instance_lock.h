#pragma once

#include <QLockFile>

// Keeps a second Lekto of the same user from starting: two programs on one shelf would each
// overwrite what the other stored. The lock is a file beside the preferences; one left behind by
// a program that crashed is taken over.
class InstanceLock {
public:
    InstanceLock();

    // True when this is the only running program; the lock is held until this object goes.
    bool tryLock();

    static QString lockPath();

private:
    QLockFile _lock;
};
