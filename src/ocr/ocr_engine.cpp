/*
 * Finds the language models on disk and wraps a recogniser from the loaded module in calls that
 * throw. The constructor checks the languages against the model files before it asks the module
 * for a recogniser, and recognise() hands each image to that recogniser. The module reports
 * failures as text, which becomes the detail of a PdfError here.
 */
#include "ocr/ocr_engine.h"

#include "ocr/ocr_recogniser.h"
#include "pdf/pdf_error.h"
#include "utils/loadable_module.h"

#include <QDir>
#include <QFile>

namespace {

QString dataPath() {
    // Debian's models; TESSDATA_PREFIX names another folder, as for Tesseract itself.
    const QString fromEnvironment = qEnvironmentVariable("TESSDATA_PREFIX");
    // A variable that is set but empty counts as unset.
    return fromEnvironment.isEmpty() ? QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
                                     : fromEnvironment;
}

// The recognition module, loaded by the first engine of the process.
const OcrRecogniserFactory& factory() {
    // Built once, even when several threads make their first engine together, and shared by the
    // engines after that.
    static LoadableModule module(QStringLiteral("lekto_ocr_tesseract"), kOcrModuleEntry);
    const auto* made = static_cast<const OcrRecogniserFactory*>(module.object());
    if (!made)
        throw PdfError(PdfError::Kind::other, module.error(), module.path());
    return *made;
}

} // namespace

OcrEngine::OcrEngine(const QString& languages)
    : _languages(languages) {
    // Comes before the module is asked for, so that a missing language is reported by name beside
    // the installed ones.
    checkLanguages(languages);
    QString error;
    _recogniser = factory().make(dataPath(), languages, &error);
    if (!_recogniser)
        throw PdfError(PdfError::Kind::other,
                       PdfError::tr("无法加载文字识别语言: %1").arg(languages), error);
}

OcrEngine::~OcrEngine() = default;

OcrPage OcrEngine::recognise(QImage image, double pixelsPerUnit, const std::atomic_bool* cancel) {
    QString error;
    OcrPage page = _recogniser->recognise(std::move(image), pixelsPerUnit, cancel, &error);
    // A page without words is a valid result, so failure is told by the error text alone.
    if (!error.isEmpty())
        throw PdfError(PdfError::Kind::other, PdfError::tr("文字识别失败"), error);
    return page;
}

QStringList OcrEngine::installedLanguages() {
    QStringList languages;
    const QStringList files =
        QDir(dataPath()).entryList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // sizeof counts the terminating zero, hence the -1: 12 characters go, and
        // "eng.traineddata" leaves "eng".
        const QString name = file.chopped(int(sizeof(".traineddata")) - 1);
        // Left out here, these two are also refused by checkLanguages(), which accepts only names
        // from this list.
        if (name != QLatin1String("osd") && name != QLatin1String("equ"))
            languages.append(name);
    }
    return languages;
}

QByteArray OcrEngine::glyphlessFont() {
    QFile file(QDir(dataPath()).filePath(QStringLiteral("pdf.ttf")));
    if (!file.open(QIODevice::ReadOnly))
        throw PdfError(PdfError::Kind::other, PdfError::tr("找不到文字识别的字体文件"),
                       file.fileName());
    return file.readAll();
}

void OcrEngine::checkLanguages(const QString& languages) {
    const QStringList installed = installedLanguages();
    // Empty parts are dropped: "chi_sim++eng" asks for two languages, "+" for none, which is
    // refused.
    const QStringList wanted = languages.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        throw PdfError(PdfError::Kind::other, PdfError::tr("请选择识别语言"));
    for (const QString& language : wanted)
        if (!installed.contains(language))
            throw PdfError(PdfError::Kind::other,
                           PdfError::tr("未安装文字识别语言: %1（已安装: %2）")
                               .arg(language, installed.join(QStringLiteral(", "))));
}
