#include "translation/utils/credentials.h"

#include "translation/global.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace {

constexpr int kKeychainWaitMs = 2000;

struct PendingRead {
    QStringList values;
    int remaining = 0;
    std::function<void(const QStringList&)> done;

    void settle(int index, const QString& value) {
        values[index] = value.trimmed();
        if (--remaining == 0)
            done(values);
    }
};

QString preferenceValue(const QString& name) {
    return prefs() ? prefs()->value(name).toString() : QString();
}

} // namespace

void readCredentials(const QStringList& names, std::function<void(const QStringList&)> done) {
    auto pending = std::make_shared<PendingRead>();
    pending->values = QStringList(names.size(), QString());
    pending->remaining = int(names.size());
    pending->done = std::move(done);
    if (names.isEmpty()) {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [pending] { pending->done(pending->values); });
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        auto settled = std::make_shared<bool>(false);
        auto settle = [pending, settled, i](const QString& value) {
            if (*settled)
                return;
            *settled = true;
            pending->settle(i, value);
        };
        auto* job = new QKeychain::ReadPasswordJob(QStringLiteral("Lekto"));
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(names[i]);
        const QString name = names[i];
        QObject::connect(job, &QKeychain::Job::finished, QCoreApplication::instance(),
                         [settle, name](QKeychain::Job* finished) {
                             auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
                             settle(read->error() == QKeychain::NoError ? read->textData()
                                                                        : preferenceValue(name));
                         });
        QTimer::singleShot(kKeychainWaitMs, QCoreApplication::instance(),
                           [settle, name] { settle(preferenceValue(name)); });
        job->start();
    }
}

void writeCredential(const QString& name, const QString& value,
                     std::function<void(const QString& error)> done) {
    QKeychain::Job* job = nullptr;
    if (value.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(QStringLiteral("Lekto"));
    } else {
        auto* write = new QKeychain::WritePasswordJob(QStringLiteral("Lekto"));
        write->setTextData(value);
        job = write;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    QObject::connect(job, &QKeychain::Job::finished, QCoreApplication::instance(),
                     [name, done = std::move(done)](QKeychain::Job* finished) {
                         const bool ok = finished->error() == QKeychain::NoError ||
                                         finished->error() == QKeychain::EntryNotFound;
                         if (ok && prefs())
                             prefs()->remove(name);
                         done(ok ? QString() : finished->errorString());
                     });
    job->start();
}
