/*
 * Reads and writes named secrets through asynchronous QtKeychain jobs, with an in-memory table
 * that covers values the keychain has not accepted. Each job races a timer, and a shared flag lets
 * only the first of the two report. writeSecret() fills the table before its job starts, and
 * readSecrets() looks there before asking the keychain, so a read straight after a write sees the
 * new value. The table and counters have no lock and rely on everything running on one thread.
 */
#include "utils/keychain.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

#include <memory>

namespace {

const QString kService = QStringLiteral("Lekto");
constexpr int kKeychainWaitMs = 2000;
// A write may wait for the user to unlock the keyring.
constexpr int kKeychainWriteWaitMs = 30000;

// Secrets the keychain has not taken (yet), for this run only. UI thread.
QHash<QString, QString>& heldInMemory() {
    static QHash<QString, QString> held;
    return held;
}

// State of one readSecrets() call, kept alive by the callbacks that share it until the last of
// them is gone.
struct PendingRead {
    QStringList values;
    int remaining = 0;
    std::function<void(const QStringList&)> done;

    // Must run exactly once per index: the countdown, not the content of `values`, decides when
    // `done` fires. Answers may arrive in any order, since each goes to its own slot.
    void settle(int index, const QString& value) {
        values[index] = value.trimmed();
        if (--remaining == 0)
            done(values);
    }
};

} // namespace

void readSecrets(const QStringList& names, std::function<QString(const QString&)> fallback,
                 std::function<void(const QStringList&)> done) {
    auto pending = std::make_shared<PendingRead>();
    pending->values = QStringList(names.size(), QString());
    pending->remaining = int(names.size());
    pending->done = std::move(done);
    // With no names nothing would ever call settle(), so `done` is posted here instead.
    if (names.isEmpty()) {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [pending] { pending->done(pending->values); });
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        // A held value is also delivered through the event loop, so `done` never runs inside this
        // call. It is copied first because the table may change before the timer fires.
        if (const auto held = heldInMemory().constFind(names[i]); held != heldInMemory().cend()) {
            const QString value = held.value();
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [pending, i, value] { pending->settle(i, value); });
            continue;
        }
        // Guards against the job and the timer both counting. With two names, one counted twice
        // would take `remaining` from 2 to 0 and call `done` without the other's value.
        auto settled = std::make_shared<bool>(false);
        auto settle = [pending, settled, i](const QString& value) {
            if (*settled)
                return;
            *settled = true;
            pending->settle(i, value);
        };
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setAutoDelete(true);
        // Without a keyring the job must fail rather than use plain text storage.
        job->setInsecureFallback(false);
        job->setKey(names[i]);
        const QString name = names[i];
        QObject::connect(job, &QKeychain::Job::finished, QCoreApplication::instance(),
                         [settle, name, fallback](QKeychain::Job* finished) {
                             auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
                             settle(read->error() == QKeychain::NoError ? read->textData()
                                                                        : fallback(name));
                         });
        // The argument is evaluated before settle() tests the flag, so `fallback` runs here even
        // for a name already answered and must tolerate a repeated call.
        QTimer::singleShot(kKeychainWaitMs, QCoreApplication::instance(),
                           [settle, name, fallback] { settle(fallback(name)); });
        job->start();
    }
}

void writeSecret(const QString& name, const QString& value,
                 std::function<void(const QString& error)> done) {
    QKeychain::Job* job = nullptr;
    // An emptied field takes effect at once; a new value is used before the keychain answers.
    if (value.isEmpty())
        heldInMemory().remove(name);
    else
        heldInMemory().insert(name, value);
    if (value.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(kService);
    } else {
        auto* write = new QKeychain::WritePasswordJob(kService);
        write->setTextData(value);
        job = write;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    // As in readSecrets(), `done` is called once, by the job or by the timer, whichever comes
    // first.
    auto settled = std::make_shared<bool>(false);
    auto settle = [settled, done = std::move(done)](const QString& error) {
        if (*settled)
            return;
        *settled = true;
        done(error);
    };
    const bool removing = value.isEmpty();
    // The table is updated before settle() and regardless of its flag: `done` sees the final
    // state, and a success arriving after the timeout still clears the copy. If "a" and then "b"
    // are written, the success of "a" finds "b" in the table and leaves it.
    QObject::connect(
        job, &QKeychain::Job::finished, QCoreApplication::instance(),
        [settle, removing, name, value](QKeychain::Job* finished) {
            // Removing what is not there leaves the wanted state.
            const bool ok = finished->error() == QKeychain::NoError ||
                            (removing && finished->error() == QKeychain::EntryNotFound);
            // Once the keychain holds it the copy in memory goes, unless a newer value came since.
            if (ok && heldInMemory().value(name) == value)
                heldInMemory().remove(name);
            settle(ok ? QString() : QCoreApplication::translate("Keychain", "无法写入系统钥匙串"));
        });
    // Only the report is given up here; the job goes on and a new value stays in the table.
    QTimer::singleShot(kKeychainWriteWaitMs, QCoreApplication::instance(), [settle] {
        settle(QCoreApplication::translate("Keychain", "系统钥匙串没有响应"));
    });
    job->start();
}

// Also true while a write is still waiting for its answer.
bool isSecretHeldInMemory(const QString& name) {
    return heldInMemory().contains(name);
}

QString secretHeldInMemoryNotice() {
    return QCoreApplication::translate("Keychain", "本次运行中仍会使用，退出程序后将被遗忘");
}
