// lekto-pdf's commands that make new files, over the same operations as the PDF tools screens.
#include "lekto_pdf_edit.h"
#include "lekto_pdf_text.h"

#include "data/annotated_copy.h"
#include "ocr/pdf_ocr.h"
#include "pdf/tools/pdf_tools.h"
#include "utils/process_memory.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

using namespace pdftools;

// Printed on stdout with exit code 0 when help is asked for. A wrong argument count raises the
// much shorter kEditUsage as an error instead. An option added to a command below has to be
// described here by hand, as nothing ties this text to the lists given to expect.
const char* const kHelp =
    "lekto-pdf commands that write files (the output is written only when complete; add --force\n"
    "to replace an existing output; passwords are read from standard input, one per line):\n"
    "  merge OUT IN1 IN2 ...                 the pages of the inputs in order\n"
    "  extract IN RANGES OUT [--each]        pages such as 1,3,5-7 or 8- into OUT; with --each\n"
    "                                        one file per range beside OUT\n"
    "  rotate IN PAGES DEGREES OUT           rotate pages clockwise by a multiple of 90\n"
    "  delete IN PAGES OUT                   drop pages\n"
    "  move IN ORDER OUT                     the pages in a new order (every page once)\n"
    "  compress IN OUT [--level light|standard|strong]\n"
    "  encrypt IN OUT [--no-print] [--no-copy] [--no-modify] [--no-annotate]\n"
    "                                        AES-256; reads the user password, then the owner\n"
    "                                        password (empty: the user password, or a random\n"
    "                                        one when something is restricted)\n"
    "  decrypt IN OUT                        reads the password\n"
    "  watermark IN OUT TEXT [--size PT] [--color #RRGGBB] [--opacity 0-1] [--angle DEG]\n"
    "                        [--position center|top-left|top-right|bottom-left|bottom-right]\n"
    "  convert IN OUT [--format docx|odt|xlsx|pptx|png|jpeg|txt] [--dpi N]\n"
    "                                        the format defaults to OUT's extension; images are\n"
    "                                        written one per page as OUT-<page>.<ext>\n"
    "  ocr IN OUT [--lang chi_sim+eng] [--pages R] [--redo] [--password]\n"
    "                                        an invisible text layer over the pages without text\n"
    "                                        (every chosen page with --redo); --password reads "
    "it\n"
    "  export-annotations IN OUT [--flatten] [--password]\n"
    "                                        a copy of IN with the annotations Lekto keeps for it\n"
    "                                        as PDF annotations other readers show; --flatten\n"
    "                                        draws them into the pages instead\n"
    "  export-xfdf IN OUT [--password]       the same annotations as XFDF, for other readers to\n"
    "                                        import without a new PDF\n";

// What follows the command name, split into plain words in their original order and options in no
// order. The commands address the plain words by index, so the order shown in the help text is the
// contract.
struct Arguments {
    QStringList positional;
    QHash<QString, QString> options; // "--name" -> value ("" for a flag)
};

// Options may stand anywhere among the plain words. Those in `valued` take the next argument:
// `in.pdf out.pdf --dpi 300` gives the positional words in.pdf and out.pdf and the option --dpi
// with "300". Unknown options are accepted here as flags and refused later by expect, which knows
// the command. An option given twice keeps its last value.
Arguments parse(const QStringList& args, const QStringList& valued) {
    Arguments result;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Only a double dash with something after it makes an option, so a negative number stays a
        // plain word: the -90 in `rotate in.pdf 1 -90 out.pdf` arrives as the degrees.
        if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            if (valued.contains(arg)) {
                if (i + 1 >= args.size())
                    throw std::runtime_error(LektoPdf::tr("%1 需要一个值").arg(arg).toStdString());
                // Stepping i past the value keeps it from being read as an argument of its own, so
                // a value may itself begin with a dash, as in `--angle -45`.
                result.options.insert(arg, args[++i]);
            } else {
                result.options.insert(arg, QString());
            }
        } else {
            result.positional.append(arg);
        }
    }
    return result;
}

// Requires exactly `count` plain words and no option outside `known`. The count is tested first,
// so a call wrong in both ways gets the usage line rather than the name of the option.
void expect(const Arguments& a, int count, const QStringList& known) {
    if (a.positional.size() != count)
        throw std::runtime_error(kEditUsage);
    for (auto it = a.options.cbegin(); it != a.options.cend(); ++it)
        if (!known.contains(it.key()))
            throw std::runtime_error(LektoPdf::tr("未知选项：%1").arg(it.key()).toStdString());
}

// Falls back only when the option is absent; text that isn't a number is an error, not the
// fallback. The range isn't checked here, so limits are up to the caller or the operation.
double numberOption(const Arguments& a, const QString& name, double fallback) {
    if (!a.options.contains(name))
        return fallback;
    bool ok = false;
    const double value = a.options.value(name).toDouble(&ok);
    if (!ok)
        throw std::runtime_error(LektoPdf::tr("%1 不是数字").arg(name).toStdString());
    return value;
}

// Takes one line from standard input per call, so successive calls get successive lines. Ended
// input gives an empty string, just as a blank line does.
QString readPassword() {
    std::string line;
    std::getline(std::cin, line);
    // getline removes only the newline. Input with Windows line ends would otherwise leave a
    // carriage return as the last character of the password, and it would not match.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Pairs the path with the permission to replace an existing file, so --force means the same for
// each command that writes through an Output.
Output outputOf(const Arguments& a, const QString& path) {
    return {path, a.options.contains("--force")};
}

// Rotate, delete and move differ only in how they build the list of edits; one editPages call then
// writes the result.
int editPagesCommand(const QString& command, const Arguments& a) {
    const QString input = a.positional[0];
    // The edit builders need the page count to resolve open ranges: 8- in a document of 12 pages
    // means 8 to 12.
    const int count = pageCount(input);
    QList<PageEdit> edits;
    QString out;
    if (command == "rotate") {
        expect(a, 4, {"--force"});
        bool ok = false;
        const int degrees = a.positional[2].toInt(&ok);
        // The remainder keeps the sign of the dividend, so -90 and 450 both leave 0 and pass,
        // while 45 is refused. `ok` catches text that is no whole number, for which toInt returns
        // 0, itself a multiple of 90.
        if (!ok || degrees % 90 != 0)
            throw std::runtime_error(LektoPdf::tr("角度必须是 90 的倍数").toStdString());
        edits = rotationEdits(count, a.positional[1], degrees);
        out = a.positional[3];
    } else {
        expect(a, 3, {"--force"});
        // The caller sends only rotate, delete and move here, so whatever isn't delete at this
        // point is move. A further command routed here would be taken for a reordering.
        edits = command == "delete" ? deletionEdits(count, a.positional[1])
                                    : orderEdits(count, a.positional[1]);
        out = a.positional[2];
    }
    editPages(input, edits, outputOf(a, out));
    return 0;
}

ConvertFormat formatOf(const QString& name) {
    static const QHash<QString, ConvertFormat> formats = {
        {"docx", ConvertFormat::docx}, {"odt", ConvertFormat::odt},
        {"png", ConvertFormat::png},   {"jpeg", ConvertFormat::jpeg},
        {"jpg", ConvertFormat::jpeg},  {"txt", ConvertFormat::text},
        {"text", ConvertFormat::text}, {"xlsx", ConvertFormat::xlsx},
        {"pptx", ConvertFormat::pptx}};
    const auto it = formats.constFind(name.toLower());
    if (it == formats.cend())
        throw std::runtime_error(
            LektoPdf::tr("未知格式：%1（可用 docx、odt、png、jpeg、txt）").arg(name).toStdString());
    return *it;
}

// Unlike format names, positions are matched in their exact case, as they are only ever typed as
// an option value.
WatermarkPosition positionOf(const QString& name) {
    static const QHash<QString, WatermarkPosition> positions = {
        {"center", WatermarkPosition::center},
        {"top-left", WatermarkPosition::topLeft},
        {"top-right", WatermarkPosition::topRight},
        {"bottom-left", WatermarkPosition::bottomLeft},
        {"bottom-right", WatermarkPosition::bottomRight}};
    const auto it = positions.constFind(name);
    if (it == positions.cend())
        throw std::runtime_error(
            LektoPdf::tr(
                "未知位置：%1（可用 center、top-left、top-right、bottom-left、bottom-right）")
                .arg(name)
                .toStdString());
    return *it;
}

// Only #RRGGBB: colour names would depend on which ones Qt happens to know.
QColor colourOf(const QString& text) {
    // Exactly six digits: the short form #888 is refused, and so is an eight-digit value, whose
    // first pair Qt would read as alpha. Opacity has its own option.
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!hex.match(text).hasMatch())
        throw std::runtime_error(
            LektoPdf::tr("无法识别颜色：%1（请写成 #RRGGBB，如 #808080）").arg(text).toStdString());
    return QColor::fromString(text);
}

// A line for the person at the terminal.
void say(const QString& line) {
    // fputs takes the text as it is, where printf would interpret a percent sign in it. The
    // converted bytes live until the end of this statement, long enough for the call.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

} // namespace

// Used as the message of an exception, so it has no line breaks. The extern declaration in the
// header gives this constant external linkage; without it, a const pointer would be private to
// this source file.
const char* const kEditUsage =
    "usage: lekto-pdf merge OUT IN... | extract IN RANGES OUT [--each] | rotate IN PAGES DEGREES "
    "OUT | "
    "delete IN PAGES OUT | move IN ORDER OUT | compress IN OUT [--level L] | encrypt IN OUT | "
    "decrypt IN OUT | watermark IN OUT TEXT [options] | convert IN OUT [--format F] [--dpi N] | "
    "ocr IN OUT [--lang L] [--pages R] | export-annotations IN OUT [--flatten] | "
    "export-xfdf IN OUT "
    "(lekto-pdf --help for more)";

// main asks this before any application object exists, to decide which kind to create, so it can
// go only by the command name. That is why export-annotations counts with or without --flatten. A
// new command that draws text has to be added here.
bool editCommandNeedsFonts(const QString& command) {
    return command == "watermark" || command == "export-annotations";
}

// An empty result hands the arguments back to main's own commands. Once a command is recognised,
// the function either returns 0 or throws, and main turns the exception into the message and exit
// code.
std::optional<int> runEditCommand(const QStringList& args) {
    if (args.isEmpty())
        return std::nullopt;
    const QString command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // This list must agree with the branches below. A name missing here is never reached, and a
    // name listed without a branch of its own would run as convert, the last case.
    static const QStringList commands = {"merge",      "extract",  "rotate",  "delete",
                                         "move",       "compress", "encrypt", "decrypt",
                                         "watermark",  "convert",  "ocr",     "export-annotations",
                                         "export-xfdf"};
    if (!commands.contains(command))
        return std::nullopt;
    // One list of value-taking options serves all commands. A new one must be added here too:
    // otherwise it is parsed as a flag, its value becomes a plain word and the count in expect no
    // longer fits.
    const Arguments a =
        parse(args.mid(1), {"--level", "--size", "--color", "--opacity", "--angle", "--position",
                            "--format", "--dpi", "--lang", "--pages", "--jobs"});
    // Tested before any expect call, so `compress --help` prints the help instead of complaining
    // about the missing files.
    if (a.options.contains("--help")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "merge") {
        // OUT and at least two inputs.
        if (a.positional.size() < 3)
            throw std::runtime_error(kEditUsage);
        // The number of inputs is open, so the count passed is the one found and always fits; this
        // call is here to refuse unknown options.
        expect(a, int(a.positional.size()), {"--force"});
        // The documents are left to the process's end, which follows: it takes their memory
        // back at once, where freeing them object by object would take a quarter of the run.
        // (Held from a static, so leak checkers count them as reachable.)
        static auto* const leftovers = new Leftovers;
        merge(a.positional.mid(1), outputOf(a, a.positional[0]), {}, leftovers);
        return 0;
    }
    if (command == "extract") {
        expect(a, 3, {"--force", "--each"});
        const QString& out = a.positional[2];
        if (a.options.contains("--each")) {
            const QFileInfo info(out);
            // With --each, OUT is only a pattern for the names: /tmp/a.b.pdf is passed on as the
            // folder /tmp and the base name a.b.
            const QStringList files =
                extractEach(a.positional[0], a.positional[1], info.absolutePath(),
                            info.completeBaseName(), a.options.contains("--force"));
            for (const QString& file : files)
                std::printf("%s\n", qPrintable(file));
        } else {
            extract(a.positional[0], a.positional[1], outputOf(a, out));
        }
        return 0;
    }
    if (command == "rotate" || command == "delete" || command == "move")
        return editPagesCommand(command, a);
    if (command == "compress") {
        expect(a, 2, {"--force", "--level"});
        const QString level = a.options.value("--level", "standard");
        // The last arm throws, which a conditional expression allows in place of a value, so
        // `chosen` can stay const and no unknown level gets through.
        const CompressLevel chosen =
            level == "light"    ? CompressLevel::light
            : level == "strong" ? CompressLevel::strong
            : level == "standard"
                ? CompressLevel::standard
                : throw std::runtime_error(
                      LektoPdf::tr("未知压缩级别：%1（可用 light、standard、strong）")
                          .arg(level)
                          .toStdString());
        const CompressResult result =
            compress(a.positional[0], chosen, outputOf(a, a.positional[1]));
        say(result.alreadyCompact
                ? LektoPdf::tr("文件已无法再压缩：%1 字节").arg(result.sizeBefore)
                : LektoPdf::tr("%1 → %2 字节").arg(result.sizeBefore).arg(result.sizeAfter));
        return 0;
    }
    if (command == "encrypt") {
        expect(a, 2, {"--force", "--no-print", "--no-copy", "--no-modify", "--no-annotate"});
        // Two separate statements fix the order, user password first. As arguments of a single
        // call they could be read in either order and end up swapped.
        const QString user = readPassword();
        const QString owner = readPassword();
        Permissions permissions;
        // The options forbid while the fields allow, so each is negated: without any option
        // everything is permitted.
        permissions.print = !a.options.contains("--no-print");
        permissions.copy = !a.options.contains("--no-copy");
        permissions.modify = !a.options.contains("--no-modify");
        permissions.annotate = !a.options.contains("--no-annotate");
        encrypt(a.positional[0], user, owner, permissions, outputOf(a, a.positional[1]));
        // Asked only after encrypt has returned, so the notice about a random owner password never
        // appears for a run that threw.
        if (ownerPasswordMadeUp(owner, permissions))
            say(LektoPdf::tr(
                "未给出权限密码：已设置一个随机的权限密码，限制在其他阅读器中同样有效"));
        return 0;
    }
    if (command == "decrypt") {
        expect(a, 2, {"--force"});
        decrypt(a.positional[0], readPassword(), outputOf(a, a.positional[1]));
        return 0;
    }
    if (command == "watermark") {
        expect(a, 3, {"--force", "--size", "--color", "--opacity", "--angle", "--position"});
        Watermark mark;
        mark.text = a.positional[2];
        // Each field is its own fallback, which leaves the defaults in Watermark as the only place
        // where they are set.
        mark.fontSize = numberOption(a, "--size", mark.fontSize);
        mark.opacity = numberOption(a, "--opacity", mark.opacity);
        mark.angle = numberOption(a, "--angle", mark.angle);
        if (a.options.contains("--color"))
            mark.color = colourOf(a.options.value("--color"));
        if (a.options.contains("--position"))
            mark.position = positionOf(a.options.value("--position"));
        watermark(a.positional[0], mark, outputOf(a, a.positional[1]));
        return 0;
    }
    if (command == "ocr") {
        expect(a, 2, {"--force", "--lang", "--pages", "--redo", "--password", "--jobs"});
        ocr::SearchableOptions options;
        options.recognition.languages = a.options.value("--lang", ocr::kDefaultLanguages);
        options.pages = a.options.value("--pages");
        options.redo = a.options.contains("--redo");
        // Without --jobs this is 0. A fraction is cut off, so 2.7 becomes 2.
        options.recognition.workers = int(numberOption(a, "--jobs", 0));
        if (options.recognition.workers < 0)
            throw std::runtime_error("--jobs must be a number of pages at once");
        // Standard input is read only on request; otherwise a run at a terminal would stop and
        // wait for a line.
        if (a.options.contains("--password"))
            options.password = readPassword();
        ProcessMemory::returnLargeBlocks();
        const int pages =
            ocr::makeSearchable(a.positional[0], options, outputOf(a, a.positional[1]));
        std::printf("%d pages recognised\n", pages);
        return 0;
    }
    if (command == "export-annotations") {
        expect(a, 2, {"--force", "--flatten", "--password"});
        const QString& input = a.positional[0];
        pdfannotations::ExportOptions options;
        options.flatten = a.options.contains("--flatten");
        if (a.options.contains("--password"))
            options.password = readPassword();
        // The input path serves twice: as the PDF to copy and, through archiveOf, to find the
        // annotations kept for it.
        annotatedcopy::write(input, annotatedcopy::archiveOf(input), annotatedcopy::userName(),
                             outputOf(a, a.positional[1]), options);
        return 0;
    }
    if (command == "export-xfdf") {
        expect(a, 2, {"--force", "--password"});
        const QString& input = a.positional[0];
        const QString password = a.options.contains("--password") ? readPassword() : QString();
        annotatedcopy::writeXfdf(input, annotatedcopy::archiveOf(input), annotatedcopy::userName(),
                                 outputOf(a, a.positional[1]), password);
        return 0;
    }
    // convert
    expect(a, 2, {"--force", "--format", "--dpi"});
    const QString out = a.positional[1];
    // An explicit --format wins over the extension. suffix() is the part after the last dot, so
    // report.final.docx gives docx.
    const ConvertFormat format = formatOf(a.options.value("--format", QFileInfo(out).suffix()));
    const QStringList files =
        convert(a.positional[0], format, outputOf(a, out), int(numberOption(a, "--dpi", 150)));
    // Images are written one per page, so here the number of files is the number of pages; for the
    // other formats it would not be.
    if (format == ConvertFormat::png || format == ConvertFormat::jpeg)
        say(LektoPdf::tr("已写入 %1 页").arg(files.size()));
    return 0;
}
