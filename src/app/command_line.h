#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do from the command line: `lekto [FILE.pdf…]`, `--help`,
// `--version`. Read before the application object exists, so --help needs no display.
struct CommandLine {
    enum class Action { run, showHelp, showVersion, fail };

    Action action = Action::run;
    // The files to open, absolute (relative ones are taken from `workingDirectory`).
    QStringList files;
    // The text to print for showHelp, showVersion and fail.
    QString text;

    static CommandLine parse(int argc, char** argv, const QString& workingDirectory);
};
