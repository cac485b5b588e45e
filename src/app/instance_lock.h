#pragma once

#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

// Keeps a second Lekto of the same user from starting: two programs on one shelf would each
// overwrite what the other stored. The lock is a file beside the preferences, and a second one
// in the user's runtime folder ($XDG_RUNTIME_DIR), so that a configuration folder that is full
// or read-only still has a lock; a start takes every one it can and gives way to a program that
// holds either. One left behind by a program that crashed is taken over.
class InstanceLock {
public:
    enum class Outcome {
        taken,         // this program is the one
        heldElsewhere, // another running Lekto holds it
        unavailable,   // no lock file could be made anywhere: only the hand-over socket can tell
    };

    InstanceLock();
    ~InstanceLock();

    // Takes the lock, held until this object goes.
    Outcome take();

    // The configuration folder's lock file.
    static QString lockPath();
    // The lock file in the runtime folder; empty when there is none.
    static QString runtimeLockPath();
    // A name for the configuration folder, the same for every start that uses it.
    static QString folderKey();

private:
    std::vector<std::unique_ptr<QLockFile>> _locks;
};
