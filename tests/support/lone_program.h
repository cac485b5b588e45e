#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A program of this build copied alone into a folder's bin/, so that it looks for its modules in
// that folder's lib/lekto, which holds only what a test puts there: nothing, or a file that is
// not a module standing in for one.
enum class ModuleFault { missing, broken };

inline const char* faultName(ModuleFault fault) {
    return fault == ModuleFault::missing ? "missing" : "broken";
}

struct LoneProgram {
    QString program; // the copy
    QString module;  // where it looks for the module
};

inline LoneProgram loneProgram(const QString& builtProgram, const QString& folder,
                               const QString& module, ModuleFault fault) {
    const QDir root(folder);
    EXPECT_TRUE(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("lib/lekto")));
    LoneProgram lone{root.filePath(QStringLiteral("bin/") + QFileInfo(builtProgram).fileName()),
                     root.filePath(QStringLiteral("lib/lekto/") + module + QStringLiteral(".so"))};
    EXPECT_TRUE(QFile::copy(builtProgram, lone.program));
    if (fault == ModuleFault::broken) {
        QFile broken(lone.module);
        EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a module");
    }
    return lone;
}

// Runs it; its exit code and what it wrote to stderr.
inline std::pair<int, QString> runLone(const LoneProgram& lone, const QStringList& args) {
    QProcess process;
    process.start(lone.program, args);
    EXPECT_TRUE(process.waitForFinished(120000)) << process.errorString().toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}
