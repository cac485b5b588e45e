// The recognition module: every use of Tesseract, Leptonica and OpenMP, loaded by OcrEngine
// when text is first recognised rather than at every start of the programs.

#include "ocr/ocr_recogniser.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <allheaders.h>
#include <omp.h>

#include <QDir>
#include <QFileInfo>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>

namespace {

// A page whose words are recognised with less mean confidence than this may be turned.
constexpr double kUprightConfidence = 65;
// How sure the orientation model must be before a page is read turned.
constexpr float kTurnConfidence = 1.5f;

void quieten(tesseract::TessBaseAPI& api) {
    api.SetVariable("debug_file", "/dev/null");
}

// Leptonica's images are counted references; this one lets go of its reference.
struct PixRef {
    Pix* pix = nullptr;
    PixRef() = default;
    explicit PixRef(Pix* p)
        : pix(p) {}
    PixRef(const PixRef&) = delete;
    PixRef& operator=(const PixRef&) = delete;
    ~PixRef() {
        if (pix)
            pixDestroy(&pix);
    }
};

bool cancelRequested(void* flag, int) {
    return flag && static_cast<const std::atomic_bool*>(flag)->load();
}

// Advance widths of Helvetica's printable ASCII characters, in thousandths of an em: the usual
// proportions of Latin type, by which a word's box is shared among its characters.
constexpr int kLatinWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};

double relativeWidth(QChar c) {
    const char16_t code = c.unicode();
    if (code >= 32 && code < 127)
        return kLatinWidths[code - 32];
    // Chinese, Japanese and Korean characters and full-width forms fill their em.
    return code >= 0x2E80 ? 1000 : 556;
}

// The word's characters with boxes that share its box by the characters' usual widths. The
// recogniser's own character boxes are too rough to select by (a narrow "w" beside a wide
// comma); its word boxes are exact.
QList<OcrChar> characters(const QString& text, const QRectF& pixels, const QTransform& toShown) {
    QList<OcrChar> chars;
    double total = 0;
    for (int i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate())
            total += relativeWidth(text[i]);
    double x = pixels.left();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate())
            continue;
        const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const double width = pixels.width() * relativeWidth(text[i]) / total;
        chars.append({text.mid(i, length),
                      toShown.mapRect(QRectF(x, pixels.top(), width, pixels.height()))});
        x += width;
    }
    return chars;
}

struct Reading {
    QList<OcrWord> words;
    double meanConfidence = 0;
};

// Reads the upright image that `api` was given; `toShown` maps its pixels to the displayed page's
// units. With `keep`, the image stays in it, taken from the recogniser before it lets go of it.
Reading read(tesseract::TessBaseAPI& api, double pixelsPerUnit, const QTransform& toShown,
             const std::atomic_bool* cancel, PixRef* keep = nullptr) {
    Reading reading;
    api.SetSourceResolution(std::max(1, int(std::lround(pixelsPerUnit * 72))));
    if (keep)
        keep->pix = pixClone(api.GetInputImage());
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = cancelRequested;
    monitor.cancel_this = const_cast<std::atomic_bool*>(cancel);
    if (api.Recognize(&monitor) != 0 || (cancel && cancel->load())) {
        api.Clear();
        return {};
    }
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    double confidenceSum = 0;
    if (it && !it->Empty(tesseract::RIL_SYMBOL)) {
        const double unit = 1.0 / pixelsPerUnit;
        double lineHeight = 0;
        int line = -1;
        std::vector<QRectF> wordPixels; // each word's box in the image, for its characters
        do {
            int l = 0, t = 0, r = 0, b = 0;
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) &&
                it->BoundingBox(tesseract::RIL_TEXTLINE, &l, &t, &r, &b)) {
                lineHeight = (b - t) * unit;
                ++line;
            }
            if (it->IsAtBeginningOf(tesseract::RIL_WORD) &&
                it->BoundingBox(tesseract::RIL_WORD, &l, &t, &r, &b)) {
                OcrWord word;
                word.box = toShown.mapRect(QRectF(l, t, r - l, b - t));
                word.confidence = it->Confidence(tesseract::RIL_WORD);
                word.lineHeight = lineHeight;
                word.line = line;
                // The baseline where the word starts; the bottom of the box for a word that has
                // none.
                double baseline = b;
                int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                if (it->Baseline(tesseract::RIL_WORD, &x1, &y1, &x2, &y2))
                    baseline = x2 == x1 ? y1 : y1 + double(l - x1) * (y2 - y1) / (x2 - x1);
                word.origin = toShown.map(QPointF(l, std::clamp(baseline, double(t), double(b))));
                confidenceSum += word.confidence;
                reading.words.append(word);
                wordPixels.emplace_back(l, t, r - l, b - t);
            }
            const std::unique_ptr<char[]> symbol(it->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (symbol && !reading.words.isEmpty())
                reading.words.last().text += QString::fromUtf8(symbol.get());
        } while (it->Next(tesseract::RIL_SYMBOL));
        for (int i = 0; i < reading.words.size(); ++i)
            reading.words[i].chars = characters(reading.words[i].text, wordPixels[i], toShown);
    }
    api.Clear();
    // Words the recogniser kept but could not read are no use to a search.
    reading.words.removeIf([](const OcrWord& w) { return w.text.trimmed().isEmpty(); });
    if (!reading.words.isEmpty())
        reading.meanConfidence = confidenceSum / reading.words.size();
    return reading;
}

// Tesseract's orientation model, one for all the engines alive at once: it holds some 40 MB, and
// only the few pages that read poorly need it, one at a time.
class SharedOrientation {
public:
    // The model, read when no engine holds it; null when it is not installed or cannot be read.
    static std::shared_ptr<SharedOrientation> get(const QString& dataPath);
    // The turn of the text on `gray` in degrees, 0 when none is found for sure.
    int detect(Pix* gray, double pixelsPerUnit);

private:
    std::mutex _mutex;
    tesseract::TessBaseAPI _api;
};

std::shared_ptr<SharedOrientation> SharedOrientation::get(const QString& dataPath) {
    static std::mutex mutex;
    static std::weak_ptr<SharedOrientation> current;
    std::lock_guard lock(mutex);
    if (auto model = current.lock())
        return model;
    auto model = std::make_shared<SharedOrientation>();
    if (!QFileInfo::exists(QDir(dataPath).filePath(QStringLiteral("osd.traineddata"))) ||
        model->_api.Init(dataPath.toLocal8Bit().constData(), "osd",
                         tesseract::OEM_TESSERACT_ONLY) != 0)
        return nullptr;
    quieten(model->_api);
    model->_api.SetPageSegMode(tesseract::PSM_OSD_ONLY);
    current = model;
    return model;
}

int SharedOrientation::detect(Pix* gray, double pixelsPerUnit) {
    std::lock_guard lock(_mutex);
    auto& api = _api;
    api.SetImage(gray);
    api.SetSourceResolution(std::max(1, int(std::lround(pixelsPerUnit * 72))));
    int degrees = 0;
    float confidence = 0;
    const char* script = nullptr;
    float scriptConfidence = 0;
    const bool found =
        api.DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    api.Clear();
    return found && confidence >= kTurnConfidence ? ((degrees % 360) + 360) % 360 : 0;
}

class TesseractRecogniser final : public OcrRecogniser {
public:
    explicit TesseractRecogniser(const QString& dataPath)
        : _dataPath(dataPath) {}

    // False when the models of `languages` cannot be read.
    bool init(const QString& languages) {
        if (_text.Init(_dataPath.toLocal8Bit().constData(), languages.toUtf8().constData(),
                       tesseract::OEM_LSTM_ONLY) != 0)
            return false;
        quieten(_text);
        // Lines are not tried again in inverted colours: rendered pages print dark on light, and
        // the second reading of every doubtful line cost about a tenth of the time.
        _text.SetVariable("tessedit_do_invert", "0");
        return true;
    }

    OcrPage recognise(QImage image, double pixelsPerUnit, const std::atomic_bool* cancel,
                      QString* error) override {
        try {
            return _recognise(std::move(image), pixelsPerUnit, cancel);
        } catch (const std::exception& e) {
            *error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            *error = QStringLiteral("unknown failure");
        }
        _text.Clear();
        return {};
    }

private:
    OcrPage _recognise(QImage image, double pixelsPerUnit, const std::atomic_bool* cancel);
    int _orientation(Pix* gray, double pixelsPerUnit);

    const QString _dataPath;
    tesseract::TessBaseAPI _text;
    std::shared_ptr<SharedOrientation> _orientationModel; // taken when a page first needs it
    bool _orientationMissing = false;
};

OcrPage TesseractRecogniser::_recognise(QImage image, double pixelsPerUnit,
                                        const std::atomic_bool* cancel) {
    OcrPage page;
    if (image.isNull() || pixelsPerUnit <= 0)
        return page;
    // Pages are recognised side by side, one per thread; Tesseract's own OpenMP teams on top of
    // that would only fight over the cores (and spin in the kernel waiting for each other). Its
    // parallel regions ask for their team size outright, so only turning them off stops them.
    omp_set_max_active_levels(0);
    // The recogniser keeps a copy of its own; ours goes at once, as each page image is tens of MB
    // and several pages are read at once.
    auto& api = _text;
    {
        const QImage gray = std::move(image).convertToFormat(QImage::Format_Grayscale8);
        api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    }
    const QTransform toUnits = QTransform::fromScale(1 / pixelsPerUnit, 1 / pixelsPerUnit);
    // Held only while this page is read, for a second look at a page that reads poorly.
    PixRef upright;
    Reading best = read(api, pixelsPerUnit, toUnits, cancel, &upright);
    if (!best.words.isEmpty() && best.meanConfidence < kUprightConfidence &&
        !(cancel && cancel->load())) {
        // The text may be turned: ask the orientation model, and keep the turned reading only if
        // it reads better.
        const int turn = _orientation(upright.pix, pixelsPerUnit);
        if (turn != 0) {
            const QTransform toUpright = QImage::trueMatrix(
                QTransform().rotate(-turn), pixGetWidth(upright.pix), pixGetHeight(upright.pix));
            {
                // Leptonica turns clockwise by quarter turns; `turn` is undone anticlockwise.
                const PixRef turnedImage(pixRotateOrth(upright.pix, (360 - turn) / 90 % 4));
                api.SetImage(turnedImage.pix);
            }
            const Reading turned = read(api, pixelsPerUnit, toUpright.inverted() * toUnits, cancel);
            if (turned.meanConfidence > best.meanConfidence) {
                best = turned;
                page.rotation = turn;
            }
        }
    }
    if (cancel && cancel->load())
        return {};
    page.words = std::move(best.words);
    return page;
}

int TesseractRecogniser::_orientation(Pix* gray, double pixelsPerUnit) {
    if (_orientationMissing)
        return 0;
    if (!_orientationModel) {
        _orientationModel = SharedOrientation::get(_dataPath);
        _orientationMissing = !_orientationModel;
        if (!_orientationModel)
            return 0;
    }
    return _orientationModel->detect(gray, pixelsPerUnit);
}

class TesseractFactory final : public OcrRecogniserFactory {
public:
    std::unique_ptr<OcrRecogniser> make(const QString& dataPath, const QString& languages,
                                        QString* error) const override {
        try {
            auto recogniser = std::make_unique<TesseractRecogniser>(dataPath);
            if (recogniser->init(languages))
                return recogniser;
            *error = QStringLiteral("Tesseract could not read the models of %1 in %2")
                         .arg(languages, dataPath);
        } catch (const std::exception& e) {
            *error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            *error = QStringLiteral("unknown failure");
        }
        return nullptr;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) void* lekto_ocr_recogniser_factory() {
    static TesseractFactory factory;
    return static_cast<OcrRecogniserFactory*>(&factory);
}
