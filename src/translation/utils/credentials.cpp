#include "translation/utils/credentials.h"

#include "translation/global.h"
#include "utils/keychain.h"

void readCredentials(const QStringList& names, std::function<void(const QStringList&)> done) {
    readSecrets(
        names,
        [](const QString& name) { return prefs() ? prefs()->value(name).toString() : QString(); },
        std::move(done));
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
