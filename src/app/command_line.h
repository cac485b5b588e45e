#pragma once

#include "ui/home/book_opener.h"

#include <QList>
#include <QString>

// What the program was asked to do from the command line: `lekto [--page N] [FILE.pdf…]`, where
// a file may also be a link `file:///…/book.pdf#page=N` (the PDF open parameters: other
// parameters beside the page are ignored), `--help`, `--version`. Read before the application
// object exists, so --help needs no display.
struct CommandLine {
    enum class Action { run, showHelp, showVersion, fail };

    Action action = Action::run;
    // The files to open, absolute (relative ones are taken from `workingDirectory`), each at the
    // page its link names, or else at --page. A page that is no number, or below 1, is no page:
    // the book opens where it was left.
    QList<BookToOpen> books;
    // The text to print for showHelp, showVersion and fail.
    QString text;

    static CommandLine parse(int argc, char** argv, const QString& workingDirectory);
};
