#include "pdf/tools/detail/compact_writer.h"
#include "pdf/tools/detail/tool_run.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <cmath>

namespace pdftools {

using namespace detail;

namespace {

struct PageImage {
    int num = 0;
    int width = 0;
};

// The image XObjects a page draws directly (up to `max`), with the page's width in points.
int listImages(fz_context* ctx, pdf_document* doc, int index, PageImage* images, int max,
               float* pageWidth) {
    int found = 0;
    fz_var(found);
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, index);
        fz_rect box = fz_empty_rect;
        fz_matrix ctm;
        pdf_page_obj_transform(ctx, page, &box, &ctm);
        *pageWidth = std::min(box.x1 - box.x0, box.y1 - box.y0);
        pdf_obj* xobjects = pdf_dict_getp_inheritable(ctx, page, "Resources/XObject");
        for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n && found < max; ++i) {
            pdf_obj* obj = pdf_dict_get_val(ctx, xobjects, i);
            if (!pdf_is_indirect(ctx, obj) ||
                !pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Image)))
                continue;
            images[found].num = pdf_to_num(ctx, obj);
            images[found].width = pdf_dict_get_int(ctx, obj, PDF_NAME(Width));
            ++found;
        }
    }
    fz_catch(ctx) {
        found = 0;
    }
    return found;
}

// Plain 8-bit grey or RGB images without masks: the kind that can become a JPEG as it is.
bool isPlainImage(fz_context* ctx, pdf_obj* image) {
    if (pdf_dict_get(ctx, image, PDF_NAME(SMask)) || pdf_dict_get(ctx, image, PDF_NAME(Mask)) ||
        pdf_dict_get_bool(ctx, image, PDF_NAME(ImageMask)) ||
        pdf_dict_get(ctx, image, PDF_NAME(Decode)))
        return false;
    if (pdf_dict_get_int(ctx, image, PDF_NAME(BitsPerComponent)) != 8)
        return false;
    pdf_obj* cs = pdf_dict_get(ctx, image, PDF_NAME(ColorSpace));
    return pdf_name_eq(ctx, cs, PDF_NAME(DeviceRGB)) || pdf_name_eq(ctx, cs, PDF_NAME(DeviceGray));
}

// Decodes an image into a QImage; a null image when it is not a plain one.
QImage decodeImage(fz_context* ctx, pdf_document* doc, int num) {
    fz_image* image = nullptr;
    fz_pixmap* pix = nullptr;
    int ok = 0;
    fz_var(image);
    fz_var(pix);
    fz_var(ok);
    fz_try(ctx) {
        pdf_obj* obj = pdf_new_indirect(ctx, doc, num, 0);
        ok = isPlainImage(ctx, obj);
        if (ok) {
            image = pdf_load_image(ctx, doc, obj);
            pix = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
            ok = pix->alpha == 0 && (pix->n == 1 || pix->n == 3);
        }
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        ok = 0;
    }
    QImage result;
    if (ok) {
        const QImage::Format format =
            pix->n == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
        result = QImage(pix->samples, pix->w, pix->h, int(pix->stride), format).copy();
    }
    fz_drop_pixmap(ctx, pix);
    fz_drop_image(ctx, image);
    return result;
}

void replaceImage(fz_context* ctx, pdf_document* doc, int num, const QImage& image,
                  const QByteArray& jpeg, ToolFailure& failure) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const size_t size = size_t(jpeg.size());
    const int w = image.width();
    const int h = image.height();
    const bool grey = image.format() == QImage::Format_Grayscale8;
    fz_buffer* buffer = nullptr;
    pdf_obj* obj = nullptr;
    fz_var(buffer);
    fz_var(obj);
    fz_try(ctx) {
        obj = pdf_new_indirect(ctx, doc, num, 0);
        buffer = fz_new_buffer_from_copied_data(ctx, data, size);
        pdf_update_stream(ctx, doc, obj, buffer, 1);
        pdf_dict_put(ctx, obj, PDF_NAME(Filter), PDF_NAME(DCTDecode));
        pdf_dict_del(ctx, obj, PDF_NAME(DecodeParms));
        pdf_dict_put_int(ctx, obj, PDF_NAME(Width), w);
        pdf_dict_put_int(ctx, obj, PDF_NAME(Height), h);
        pdf_dict_put(ctx, obj, PDF_NAME(ColorSpace),
                     grey ? PDF_NAME(DeviceGray) : PDF_NAME(DeviceRGB));
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

qint64 rawLength(fz_context* ctx, pdf_document* doc, int num) {
    qint64 length = 0;
    fz_var(length);
    fz_try(ctx) {
        pdf_obj* obj = pdf_new_indirect(ctx, doc, num, 0);
        length = pdf_dict_get_int(ctx, obj, PDF_NAME(Length));
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        length = 0;
    }
    return length;
}

// Images of the document wider than `maxDpi` allows across the page that shows them are
// scaled down and stored as JPEG. Returns false when `step` stopped it.
bool downsampleImages(ToolDoc& doc, double maxDpi, const Step& step) {
    fz_context* ctx = doc.ctx;
    const int count = doc.pageCount();
    QSet<int> done;
    constexpr int kMaxImagesPerPage = 256;
    PageImage images[kMaxImagesPerPage];
    for (int page = 0; page < count; ++page) {
        float pageWidth = 0;
        const int found = listImages(ctx, doc.doc, page, images, kMaxImagesPerPage, &pageWidth);
        for (int i = 0; i < found; ++i) {
            const PageImage& entry = images[i];
            if (done.contains(entry.num) || pageWidth <= 0)
                continue;
            done.insert(entry.num);
            // An image can be shown no wider than the page, so this is the least resolution at
            // which it is drawn: above the limit it certainly carries detail nobody sees.
            const double dpi = entry.width / (pageWidth / 72.0);
            if (dpi <= maxDpi)
                continue;
            const QImage original = decodeImage(ctx, doc.doc, entry.num);
            if (original.isNull())
                continue;
            const double factor = maxDpi / dpi;
            const QImage scaled =
                original.scaled(std::max(1, int(std::lround(original.width() * factor))),
                                std::max(1, int(std::lround(original.height() * factor))),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QByteArray jpeg;
            QBuffer out(&jpeg);
            out.open(QIODevice::WriteOnly);
            if (!scaled.save(&out, "JPEG", 80) || jpeg.size() >= rawLength(ctx, doc.doc, entry.num))
                continue;
            ToolFailure failure;
            replaceImage(ctx, doc.doc, entry.num, scaled, jpeg, failure);
            failure.raiseIfFailed(PdfError::tr("无法压缩图像"));
        }
        if (step && !step(page + 1, count))
            return false;
    }
    return true;
}

} // namespace

CompressResult compress(const QString& input, CompressLevel level, const Output& output,
                        const Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    if (level == CompressLevel::strong &&
        !downsampleImages(*doc, 150, stepsFrom(progress, 0, doc->pageCount())))
        throw PdfToolCancelled();
    pdf_write_options options = writeOptions();
    // Unused objects dropped and the rest renumbered without gaps. MuPDF's duplicate merging
    // (garbage level 3) compares every object with every other: minutes on a long manual.
    options.do_garbage = 2;
    options.do_compress_fonts = 1;
    options.do_compress_images = 1;
    if (doc->isEncrypted()) {
        // Strings and streams stay encrypted as they are; MuPDF's writer knows how.
        doc->save(out.tempPath(), options);
    } else {
        const ScratchFile clean(out, QStringLiteral(".clean"));
        doc->save(clean.path(), options);
        stopIfCancelled(progress);
        ToolContext compactContext;
        auto cleaned = ToolDoc::open(compactContext, clean.path());
        pdf_detail::writeCompact(*cleaned, out.tempPath());
    }
    stopIfCancelled(progress);
    CompressResult result{QFileInfo(input).size(), QFileInfo(out.tempPath()).size()};
    out.commit();
    return result;
}

} // namespace pdftools
