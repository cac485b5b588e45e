/*
 * Parses the program's arguments into an action, the books to open and a text to print, without
 * exiting or printing itself. Errors are settled first, then help, then version; only a plain run
 * goes on to turn the file arguments into absolute paths with pages.
 */
#include "app/command_line.h"

#include "ui/viewer/vm/file_link.h"
#include "utils/native_path.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

// Written out rather than taken from QCommandLineParser::helpText, which wants the application
// object that does not exist yet.
const QString kUsage =
    QStringLiteral("用法: lekto [选项] [文件.pdf…]\n"
                   "Lekto：PDF 阅读与批注。每个文件在阅读标签页中打开，不在书架上的先加入书架；\n"
                   "Lekto 已在运行时，文件交给正在运行的窗口打开。\n"
                   "\n"
                   "选项:\n"
                   "  --page N       在第 N 页打开文件；链接 file:///…/文件.pdf#page=N 也可以\n"
                   "  -h, --help     显示此帮助\n"
                   "  -v, --version  显示版本\n");

} // namespace

CommandLine CommandLine::parse(int argc, char** argv, const QString& workingDirectory) {
    QStringList arguments;
    // The program's name stays in the list, because QCommandLineParser::parse() takes the first
    // entry for it and skips it.
    for (int i = 0; i < argc; ++i)
        arguments << NativePath::fromBytes(QByteArray(argv[i]));

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("显示此帮助"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("显示版本"));
    const QCommandLineOption page(QStringLiteral("page"), QStringLiteral("在第 N 页打开"),
                                  QStringLiteral("N"));
    parser.addOption(page);
    parser.addOption(help);
    parser.addOption(version);

    CommandLine result;
    // parse() only reports an unknown option or a missing value, where process() would print and
    // end the program.
    if (!parser.parse(arguments)) {
        result.action = Action::fail;
        result.text = parser.errorText() + QStringLiteral("\n\n") + kUsage;
        return result;
    }
    // Help wins when both -h and -v are given, and any files named beside either are ignored.
    if (parser.isSet(help)) {
        result.action = Action::showHelp;
        result.text = kUsage;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::showVersion;
        result.text = QStringLiteral("Lekto " LEKTO_VERSION "\n");
        return result;
    }
    // Text that is no number converts to 0 and a negative number is raised to 0, which stands for
    // no page asked.
    const int asked = std::max(0, parser.value(page).toInt());
    const QDir base(workingDirectory);
    // A link's own page beats --page: with --page 3, a link ending in #page=12 opens at 12, while
    // a link without a page and a plain path open at 3.
    for (const QString& argument : parser.positionalArguments()) {
        // A relative link is taken from a document's folder: here, the working folder.
        if (const auto link = resolveFileLink(argument, base.filePath(QStringLiteral("lekto")))) {
            result.books << BookToOpen{link->path, link->page > 0 ? link->page : asked};
            continue;
        }
        // Resolved by text alone, without checking that the file exists: ../x.pdf from
        // /home/u/docs becomes /home/u/x.pdf. An absolute argument keeps its own folder.
        result.books << BookToOpen{QDir::cleanPath(base.absoluteFilePath(argument)), asked};
    }
    return result;
}
