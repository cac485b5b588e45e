#include "app/command_line.h"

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
                   "  -h, --help     显示此帮助\n"
                   "  -v, --version  显示版本\n");

} // namespace

CommandLine CommandLine::parse(int argc, char** argv, const QString& workingDirectory) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << NativePath::fromBytes(QByteArray(argv[i]));

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("显示此帮助"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("显示版本"));
    parser.addOption(help);
    parser.addOption(version);

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.action = Action::fail;
        result.text = parser.errorText() + QStringLiteral("\n\n") + kUsage;
        return result;
    }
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
    const QDir base(workingDirectory);
    for (const QString& file : parser.positionalArguments())
        result.files << QDir::cleanPath(base.absoluteFilePath(file));
    return result;
}
