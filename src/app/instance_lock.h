#pragma once

#include <QLockFile>

// Keeps a second Lekto of the same user from starting: two programs on one shelf would each
// overwrite what the other stored. The lock is a file beside the preferences; one left behind by
// a program that crashed is taken over.
class InstanceLock {
public:
    InstanceLock();

    // Takes the lock, held until this object goes. False only when another running Lekto holds
    // it: a folder that cannot take the lock file must not keep the program from starting.
    bool tryLock();

    static QString lockPath();

private:
    QLockFile _lock;
};
