#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// One run of a command-line tool of this build (tools/NAME), with what it printed.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
};

inline ToolRun runBuiltTool(const QString& name, const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(LEKTO_BINARY_DIR "/tools/") + name, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput()};
}
