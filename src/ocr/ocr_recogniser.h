#pragma once

#include "ocr/ocr_page.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <memory>

// The boundary of the recognition module (lekto_ocr_tesseract, loaded when text is first
// recognised): only these abstract classes cross it. Nothing thrown crosses it either; a failure
// comes back as a text for the log and the error's detail.

// One recogniser, used by one thread at a time.
class OcrRecogniser {
public:
    virtual ~OcrRecogniser() = default;
    // As OcrEngine::recognise; on failure the page is empty and `error` says why.
    virtual OcrPage recognise(QImage image, double pixelsPerUnit, const std::atomic_bool* cancel,
                              QString* error) = 0;
};

// The module's object.
class OcrRecogniserFactory {
public:
    // A recogniser of `languages` ("chi_sim+eng") with the models in `dataPath`; null, with
    // `error` set, when they cannot be read.
    virtual std::unique_ptr<OcrRecogniser> make(const QString& dataPath, const QString& languages,
                                                QString* error) const = 0;

protected:
    ~OcrRecogniserFactory() = default;
};

// The name the module's entry is exported under.
inline constexpr char kOcrModuleEntry[] = "lekto_ocr_recogniser_factory";
