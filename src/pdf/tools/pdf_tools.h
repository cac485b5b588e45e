#pragma once

#include "pdf/pdf_error.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Operations that make new PDF files (and documents of other formats) from existing ones.
//
// Every operation reads its inputs in place and never changes them. Its result is written to a
// temporary file beside the output and renamed into place only when it is complete, so a failure,
// a cancel or a full disk never leaves a half-written file and never harms an existing one. An
// output that exists is replaced only when the caller says so (Output::replace), and never when
// it is one of the inputs.
//
// Threads: the functions block for as long as the work takes (seconds for a thousand pages); call
// them from a worker. Progress and cancel callbacks run on that worker.
//
// Errors: PdfError with a message fit to show to the user; a cancel throws PdfToolCancelled.
namespace pdftools {

class PdfToolCancelled : public PdfError {
public:
    PdfToolCancelled();
};

struct Progress {
    std::function<void(int done, int total)> report; // after each page (or step)
    std::function<bool()> cancelled;                 // true: stop as soon as possible
};

struct Output {
    QString path;
    bool replace = false; // may an existing file at `path` be replaced?
};

// One page of an edited document: the source page (1-based) and the clockwise rotation added to
// it, in degrees (a multiple of 90). Pages left out are deleted; the list's order is the new order.
struct PageEdit {
    int page = 0;
    int rotation = 0;
    bool operator==(const PageEdit&) const = default;
};

enum class CompressLevel { light, standard, strong };
struct CompressResult {
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
    bool alreadyCompact = false; // nothing smaller came of it: the output is the input as it was
};

struct Permissions {
    bool print = true;
    bool copy = true;
    bool modify = true;
    bool annotate = true;
    bool restricts() const { return !(print && copy && modify && annotate); }
};

enum class WatermarkPosition { center, topLeft, topRight, bottomLeft, bottomRight };
struct Watermark {
    QString text;
    double fontSize = 48; // points
    QColor color = QColor(128, 128, 128);
    double opacity = 0.3;
    double angle = 45; // degrees, counter-clockwise
    WatermarkPosition position = WatermarkPosition::center;
};
// The longest watermark text accepted.
constexpr int kMaxWatermarkLength = 200;

enum class ConvertFormat { docx, odt, png, jpeg, text, xlsx, pptx };

// The page count of a PDF (for forms and summaries); throws PdfError.
int pageCount(const QString& path);

// What a tool read and made, freed only when this goes. The result is complete once its file is
// in place, but freeing long documents object by object takes a good part of the run (a quarter
// of merging three manuals): a caller that can, frees them after it has reported the result.
class Leftovers {
public:
    void keep(std::shared_ptr<void> held) { _held.push_back(std::move(held)); }

private:
    std::vector<std::shared_ptr<void>> _held;
};

// The pages of every input in order in one file. Each input's outline is kept under an entry
// named after its file; links keep working. With `leftovers`, the documents go there.
void merge(const QStringList& inputs, const Output& output, const Progress& progress = {},
           Leftovers* leftovers = nullptr);

// The pages named by `ranges` (see PageSelection) into one new file.
void extract(const QString& input, const QString& ranges, const Output& output,
             const Progress& progress = {});
// One file per range, named "<baseName>_<range>.pdf" in `folder`; returns the files written.
QStringList extractEach(const QString& input, const QString& ranges, const QString& folder,
                        const QString& baseName, bool replace, const Progress& progress = {});

// The pages in the order and with the rotation `pages` gives.
void editPages(const QString& input, const QList<PageEdit>& pages, const Output& output,
               const Progress& progress = {});

// `light` packs the objects into compressed object streams, losslessly and leaving everything
// in; `standard` also drops unused objects, merges duplicates and deflates streams afresh at the
// best level; `strong` also downsamples images drawn above 150 dpi. The output is never larger
// than the input: when nothing smaller comes of it, the input is written as it is.
CompressResult compress(const QString& input, CompressLevel level, const Output& output,
                        const Progress& progress = {});

// AES-256 with a user password (needed to open; may be empty) and an owner password (needed to
// change the permissions). Without an owner password it is the user password, unless
// something is restricted: then anyone who can open the file would have every right, so the
// owner password is made at random (see ownerPasswordMadeUp) and nobody knows it.
void encrypt(const QString& input, const QString& userPassword, const QString& ownerPassword,
             const Permissions& permissions, const Output& output, const Progress& progress = {});
// Whether encrypt makes the owner password up for these choices.
bool ownerPasswordMadeUp(const QString& ownerPassword, const Permissions& permissions);
void decrypt(const QString& input, const QString& password, const Output& output,
             const Progress& progress = {});

void watermark(const QString& input, const Watermark& mark, const Output& output,
               const Progress& progress = {});

// docx, odt and text give one file; png and jpeg one image per page, named "<base>-<page>.<ext>"
// after the output path, at `dpi`. xlsx has a sheet for each page with tables (a file without
// any is refused); pptx a slide for each page, its text in text boxes. Returns the files written.
QStringList convert(const QString& input, ConvertFormat format, const Output& output, int dpi = 150,
                    const Progress& progress = {});

// Page lists for editPages from the three page-editing commands; throw PdfError when the
// selection is not valid for a document of `pageCount` pages.
QList<PageEdit> rotationEdits(int pageCount, const QString& pages, int degrees);
QList<PageEdit> deletionEdits(int pageCount, const QString& pages); // the pages that stay
QList<PageEdit> orderEdits(int pageCount, const QString& order);    // every page exactly once

} // namespace pdftools
