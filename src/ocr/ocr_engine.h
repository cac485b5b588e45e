#pragma once

#include "ocr/ocr_page.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class OcrRecogniser;

// Recognition of one page image at a time with Tesseract, in the languages it was made for.
// Tesseract itself is in a module of its own (ocr/ocr_recogniser.h), loaded when the first engine
// is made, so that programs that never recognise text do not load it.
//
// Threads: an engine is used by one thread at a time; make one per thread that recognises (each
// holds its own models, tens of MB). Making one reads the language models (a few hundred ms). The
// orientation model is one for all the engines alive, taken in turns.
//
// Orientation: a page whose text reads poorly as it stands is checked for text turned by 90, 180
// or 270 degrees, and recognised turned upright; the words' boxes stay on the page as it is shown.
class OcrEngine {
public:
    // `languages` as Tesseract names them, joined by '+' ("chi_sim+eng"). Throws PdfError when
    // one of them is not installed or its model cannot be read, or the recognition module is
    // missing.
    explicit OcrEngine(const QString& languages);
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    QString languages() const { return _languages; }

    // Recognises `image`, the page rendered at `pixelsPerUnit` image pixels per page unit.
    // `cancel`, when given, is read while the work runs; once true, the result is empty. A blank
    // image gives a page without words.
    // The image is taken over and let go of as soon as the recogniser has its own copy. Throws
    // PdfError when the recogniser fails.
    OcrPage recognise(QImage image, double pixelsPerUnit, const std::atomic_bool* cancel = nullptr);

    // The languages whose models are installed, in Tesseract's names, sorted; the orientation
    // model is not a language and is left out.
    static QStringList installedLanguages();
    // Throws PdfError with a message for the user unless every language of `languages` is
    // installed.
    static void checkLanguages(const QString& languages);
    // Tesseract's font without glyphs, for invisible text layers; throws PdfError when missing.
    static QByteArray glyphlessFont();

private:
    QString _languages;
    std::unique_ptr<OcrRecogniser> _recogniser;
};
