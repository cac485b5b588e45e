#include "pdf/detail/mupdf_engine.h"

#include "pdf/annotations/annotation_export.h"
#include "pdf/detail/engine_jobs.h"
#include "pdf/detail/page_memory.h"
#include "pdf/detail/recolour_device.h"
#include "utils/native_path.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcMuPdf, "lekto.pdf.mupdf", QtWarningMsg)

namespace pdf_detail {

namespace {

// MuPDF's documented locking: one mutex per lock number, shared by every cloned context.
// MuPDF takes FZ_LOCK_ALLOC around every malloc and free, for a few dozen nanoseconds each time;
// with plain mutexes two rendering threads park each other in the kernel so often that the
// second thread gains little. Adaptive mutexes spin briefly before they sleep.
pthread_mutex_t g_locks[FZ_LOCK_MAX];
void lockFn(void*, int lock) {
    pthread_mutex_lock(&g_locks[lock]);
}
void unlockFn(void*, int lock) {
    pthread_mutex_unlock(&g_locks[lock]);
}

void initLocks() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    for (pthread_mutex_t& lock : g_locks)
        pthread_mutex_init(&lock, &attr);
    pthread_mutexattr_destroy(&attr);
}

// Broken files make MuPDF talk a lot; keep it out of the console unless asked for
// (QT_LOGGING_RULES="lekto.pdf.mupdf.debug=true").
void warningCallback(void*, const char* message) {
    qCDebug(lcMuPdf, "warning: %s", message);
}
void errorCallback(void*, const char* message) {
    qCDebug(lcMuPdf, "error: %s", message);
}

std::mutex g_cloneMutex;

// MuPDF's cache of decoded fonts, images and page objects, shared by every document. Its own
// default (256 MiB) doubled the reader's footprint; the pages near the view need far less, since
// the display lists keep what they draw with.
constexpr size_t kStoreBytes = 32 << 20;

fz_context* baseContext() {
    // Lives as long as the process: clones may be dropped during static destruction.
    static fz_context* base = [] {
        initLocks();
        fz_locks_context locks{nullptr, lockFn, unlockFn};
        fz_context* ctx = fz_new_context(countingAllocator(), &locks, kStoreBytes);
        if (ctx) {
            fz_set_warning_callback(ctx, warningCallback, nullptr);
            fz_set_error_callback(ctx, errorCallback, nullptr);
        }
        return ctx;
    }();
    return base;
}

// A MuPDF failure, copied out of the fz_catch block into plain memory.
struct Failure {
    bool failed = false;
    int code = 0;
    char message[512] = {};
    void capture(fz_context* ctx) {
        failed = true;
        code = fz_caught(ctx);
        std::snprintf(message, sizeof message, "%s", fz_caught_message(ctx));
    }
    QString detail() const { return QString::fromUtf8(message); }
};

[[noreturn]] void raise(PdfError::Kind kind, const QString& message, const Failure& failure) {
    // A job stopped on purpose fails inside MuPDF like any other; say why it really stopped.
    if (currentJobOverLimit())
        throw PdfError(PdfError::Kind::overLimit, PdfError::tr("此页无法显示"), failure.detail());
    if (currentJobAborted())
        throw PdfError(PdfError::Kind::cancelled, PdfError::tr("已取消"), failure.detail());
    if (failure.code == FZ_ERROR_MEMORY)
        throw PdfError(PdfError::Kind::other, PdfError::tr("内存不足：") + message,
                       failure.detail());
    throw PdfError(kind, message, failure.detail());
}

QString pageError(int pageIndex) {
    return PdfError::tr("第 %1 页已损坏，无法读取").arg(pageIndex + 1);
}

QTransform toQt(fz_matrix m, QPointF origin) {
    return QTransform(m.a, m.b, m.c, m.d, m.e - origin.x(), m.f - origin.y());
}

int normaliseRotation(int rotate) {
    // The same snapping MuPDF applies to /Rotate.
    if (rotate < 0)
        rotate = 360 - ((-rotate) % 360);
    if (rotate >= 360)
        rotate %= 360;
    rotate = 90 * ((rotate + 45) / 90);
    return rotate >= 360 ? 0 : rotate;
}

fz_matrix pageToImage(const PageSetup& page, double scale) {
    return fz_concat(fz_translate(float(-page.origin.x()), float(-page.origin.y())),
                     fz_scale(float(scale), float(scale)));
}

QRect targetArea(const PageSetup& page, const RenderTarget& target) {
    const QRect full = fullImageRect(page, target.scale);
    const QRect area = target.tile.isNull() ? full : (target.tile & full);
    if (area.isEmpty())
        throw PdfError(PdfError::Kind::other, PdfError::tr("渲染区域为空"));
    return area;
}

// Whether the annotation is one of `hidden`. Its values are read before any C++ object is made,
// so a MuPDF failure leaves nothing to destroy.
bool isHidden(fz_context* ctx, pdf_annot* annot, const QSet<QString>& hidden) {
    pdf_obj* obj = pdf_annot_obj(ctx, annot);
    const char* name = pdf_to_text_string(ctx, pdf_dict_gets(ctx, obj, "NM"));
    const int number = pdf_to_num(ctx, obj);
    const QString key = pdfannotations::annotationKey(QString::fromUtf8(name), number);
    return !key.isEmpty() && hidden.contains(key);
}

// The page as fz_run_page draws it, without the annotations in `hidden`.
void runPage(fz_context* ctx, fz_page* page, fz_device* dev, fz_matrix ctm, fz_cookie* cookie,
             const QSet<QString>& hidden) {
    pdf_page* pdfPage = hidden.isEmpty() ? nullptr : pdf_page_from_fz_page(ctx, page);
    if (!pdfPage) {
        fz_run_page(ctx, page, dev, ctm, cookie);
        return;
    }
    fz_run_page_contents(ctx, page, dev, ctm, cookie);
    for (pdf_annot* annot = pdf_first_annot(ctx, pdfPage); annot;
         annot = pdf_next_annot(ctx, annot))
        if (!isHidden(ctx, annot, hidden))
            pdf_run_annot(ctx, annot, dev, ctm, cookie);
    fz_run_page_widgets(ctx, page, dev, ctm, cookie);
}

// Draws into the image's own pixels: MuPDF's BGRA with alpha is QImage's RGB32 on
// little-endian machines, and its grey without alpha QImage's Grayscale8, so no copy is needed.
void drawInto(fz_context* ctx, QImage& image, const QRect& area, const PdfPageColours& colours,
              fz_page* page, fz_display_list* list, fz_matrix ctm, fz_cookie* cookie,
              Failure& failure, const QSet<QString>& hidden = {}) {
    const fz_irect bbox{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    // MuPDF clears to white at memset's speed, but to any other value pixel by pixel.
    if (colours.recolour)
        image.fill(colours.paper);
    unsigned char* samples = image.bits();
    const bool gray = image.format() == QImage::Format_Grayscale8;
    const bool recolour = colours.recolour && !gray;
    const int stride = int(image.bytesPerLine());
    fz_pixmap* pix = nullptr;
    fz_device* draw = nullptr;
    fz_device* dev = nullptr;
    fz_var(pix);
    fz_var(draw);
    fz_var(dev);
    fz_try(ctx) {
        if (gray) {
            pix = fz_new_pixmap_with_data(ctx, fz_device_gray(ctx), bbox.x1 - bbox.x0,
                                          bbox.y1 - bbox.y0, nullptr, 0, stride, samples);
            pix->x = bbox.x0;
            pix->y = bbox.y0;
        } else {
            pix = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_bgr(ctx), bbox, nullptr, 1,
                                                   samples);
        }
        if (!recolour)
            fz_clear_pixmap_with_value(ctx, pix, 255);
        draw = fz_new_draw_device(ctx, fz_identity, pix);
        dev = recolour ? newRecolourDevice(ctx, draw, colours) : draw;
        if (list)
            fz_run_display_list(ctx, list, dev, ctm, fz_rect_from_irect(bbox), cookie);
        else
            runPage(ctx, page, dev, ctm, cookie, hidden);
        if (dev != draw)
            fz_close_device(ctx, dev);
        fz_close_device(ctx, draw);
    }
    fz_always(ctx) {
        if (dev != draw)
            fz_drop_device(ctx, dev);
        fz_drop_device(ctx, draw);
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

} // namespace

fz_context* newContext() {
    fz_context* ctx = nullptr;
    {
        std::lock_guard lock(g_cloneMutex);
        if (fz_context* base = baseContext())
            ctx = fz_clone_context(base);
    }
    if (!ctx)
        throw PdfError(PdfError::Kind::other, PdfError::tr("内存不足，无法打开 PDF 引擎"));
    fz_set_warning_callback(ctx, warningCallback, nullptr);
    fz_set_error_callback(ctx, errorCallback, nullptr);
    return ctx;
}

Slot::~Slot() {
    if (doc)
        fz_drop_document(ctx, &doc->super);
    if (ctx)
        fz_drop_context(ctx);
}

namespace {

// Readers accept the header anywhere in the first kilobyte. Only used to tell a file that is no
// PDF at all from a damaged one once MuPDF has refused it.
bool hasPdfHeader(const QString& path) {
    const int fd = ::open(NativePath::toBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray head(1024, '\0');
    const ssize_t n = ::read(fd, head.data(), head.size());
    ::close(fd);
    return n > 0 && head.left(n).contains("%PDF");
}

} // namespace

std::unique_ptr<Slot> openSlot(const QString& path, const QByteArray& password) {
    const NativePath::Info info = NativePath::info(path);
    // Only regular files: opening a named pipe blocks, and a device never ends.
    if (!info.exists || !info.isFile)
        throw PdfError(PdfError::Kind::missingFile, PdfError::tr("找不到文件：%1").arg(path));
    if (!info.readable)
        throw PdfError(PdfError::Kind::missingFile, PdfError::tr("无法读取文件：%1").arg(path));

    auto slot = std::make_unique<Slot>();
    slot->ctx = newContext();
    fz_context* ctx = slot->ctx;
    const QByteArray native = NativePath::toBytes(path);
    const char* cpath = native.constData();
    const char* cpassword = password.constData();
    pdf_document* doc = nullptr;
    int needsPassword = 0;
    int authenticated = 0;
    Failure failure;
    fz_var(doc);
    fz_var(cpath);
    fz_var(cpassword);
    fz_var(needsPassword);
    fz_var(authenticated);
    fz_try(ctx) {
        // MuPDF decides what is a PDF: it repairs files with a missing or odd header too.
        doc = pdf_open_document(ctx, cpath);
        needsPassword = pdf_needs_password(ctx, doc);
        if (needsPassword && *cpassword)
            authenticated = pdf_authenticate_password(ctx, doc, cpassword);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    slot->doc = doc;
    if (failure.failed) {
        if (!currentJobAborted() && failure.code != FZ_ERROR_MEMORY && !hasPdfHeader(path))
            throw PdfError(
                PdfError::Kind::notPdf,
                PdfError::tr("不是 PDF 文件：%1").arg(path.section(QLatin1Char('/'), -1)),
                failure.detail());
        raise(PdfError::Kind::damaged,
              PdfError::tr("PDF 文件已损坏，无法打开：%1").arg(path.section(QLatin1Char('/'), -1)),
              failure);
    }
    if (needsPassword && password.isEmpty())
        throw PdfError(
            PdfError::Kind::passwordProtected,
            PdfError::tr("PDF 文件受密码保护：%1").arg(path.section(QLatin1Char('/'), -1)));
    if (needsPassword && !authenticated)
        throw PdfError(PdfError::Kind::wrongPassword, PdfError::tr("密码错误"));
    return slot;
}

bool looksLikePdf(const QString& path) {
    return hasPdfHeader(path);
}

namespace {

// The pages the tree really holds, for a tree whose /Count cannot be true. Each node is visited
// once (a tree with cycles is counted, not followed round), so the cost is bounded by the file.
int countTreePages(fz_context* ctx, pdf_document* doc, Failure& failure) {
    int count = 0;
    unsigned char* seen = nullptr;
    pdf_obj** stack = nullptr;
    fz_var(count);
    fz_var(seen);
    fz_var(stack);
    fz_try(ctx) {
        const int objects = pdf_xref_len(ctx, doc);
        seen = static_cast<unsigned char*>(fz_calloc(ctx, size_t(objects) + 1, 1));
        stack = static_cast<pdf_obj**>(fz_calloc(ctx, size_t(objects) + 1, sizeof(pdf_obj*)));
        int depth = 0;
        pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
        if (pdf_is_dict(ctx, root)) {
            stack[depth++] = root;
            if (pdf_is_indirect(ctx, root) && pdf_to_num(ctx, root) < objects)
                seen[pdf_to_num(ctx, root)] = 1;
        }
        while (depth > 0) {
            pdf_obj* node = stack[--depth];
            pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
            if (!pdf_is_array(ctx, kids)) {
                ++count;
                continue;
            }
            const int n = pdf_array_len(ctx, kids);
            for (int i = 0; i < n; ++i) {
                pdf_obj* kid = pdf_array_get(ctx, kids, i);
                const int num = pdf_to_num(ctx, kid);
                if (!pdf_is_indirect(ctx, kid) || num <= 0 || num >= objects || seen[num])
                    continue;
                seen[num] = 1;
                if (pdf_is_dict(ctx, kid) && depth <= objects)
                    stack[depth++] = kid;
            }
        }
    }
    fz_always(ctx) {
        fz_free(ctx, seen);
        fz_free(ctx, stack);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    return count;
}

} // namespace

PageCount countPages(Slot& slot) {
    fz_context* ctx = slot.ctx;
    int n = 0;
    int objects = 0;
    Failure failure;
    fz_var(n);
    fz_var(objects);
    fz_try(ctx) {
        n = pdf_count_pages(ctx, slot.doc);
        objects = pdf_xref_len(ctx, slot.doc);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    if (failure.failed)
        raise(PdfError::Kind::damaged, PdfError::tr("PDF 文件已损坏，无法读取页面"), failure);
    // Every page is an object of its own: a /Count above the number of objects is a lie (seen:
    // 1 410 065 407 pages in a file of a few hundred bytes), so count what the tree holds.
    if (n <= objects)
        return {n, true};
    n = countTreePages(ctx, slot.doc, failure);
    if (failure.failed)
        raise(PdfError::Kind::damaged, PdfError::tr("PDF 文件已损坏，无法读取页面"), failure);
    return {n, false};
}

void loadPageTree(Slot& slot) {
    fz_context* ctx = slot.ctx;
    fz_try(ctx) {
        pdf_load_page_tree(ctx, slot.doc);
    }
    fz_catch(ctx) {
        // Lookups then walk the tree page by page, which also works.
        fz_warn(ctx, "cannot load page tree: %s", fz_caught_message(ctx));
    }
}

PageSetup loadPageSetup(Slot& slot, int i) {
    fz_context* ctx = slot.ctx;
    fz_rect box = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    int rotate = 0;
    Failure failure;
    fz_var(rotate);
    fz_try(ctx) {
        pdf_obj* obj = pdf_lookup_page_obj(ctx, slot.doc, i);
        pdf_page_obj_transform(ctx, obj, &box, &ctm);
        rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, obj, PDF_NAME(Rotate)));
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    PageSetup setup;
    if (failure.failed) {
        // A page we cannot even size: show it as an empty Letter page; rendering it will
        // report the error.
        box = fz_make_rect(0, 0, 612, 792);
        ctm = fz_make_matrix(1, 0, 0, -1, 0, 792);
        rotate = 0;
        setup.broken = true;
    }
    const fz_rect bounds = fz_transform_rect(box, ctm);
    setup.origin = QPointF(bounds.x0, bounds.y0);
    setup.geometry.pageNumber = i + 1;
    setup.geometry.size = QSizeF(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
    setup.geometry.rotation = normaliseRotation(rotate);
    setup.geometry.spaceToUnits = toQt(ctm, setup.origin);
    return setup;
}

void dropParsedObjects(Slot& slot) {
    fz_context* ctx = slot.ctx;
    fz_try(ctx) {
        pdf_clear_xref(ctx, slot.doc);
    }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot drop parsed objects: %s", fz_caught_message(ctx));
    }
    // The objects were small and many: their pages sit free inside the heap until trimmed.
    malloc_trim(0);
}

QString documentTitle(Slot& slot) {
    fz_context* ctx = slot.ctx;
    char buffer[1024] = {};
    int length = -1;
    fz_var(length);
    fz_try(ctx) {
        length =
            fz_lookup_metadata(ctx, &slot.doc->super, FZ_META_INFO_TITLE, buffer, sizeof buffer);
    }
    fz_catch(ctx) {
        length = -1;
    }
    return length > 0 ? QString::fromUtf8(buffer) : QString();
}

QByteArray permanentId(Slot& slot) {
    fz_context* ctx = slot.ctx;
    const char* bytes = nullptr;
    size_t length = 0;
    fz_var(bytes);
    fz_var(length);
    fz_try(ctx) {
        pdf_obj* id = pdf_dict_get(ctx, pdf_trailer(ctx, slot.doc), PDF_NAME(ID));
        pdf_obj* first = pdf_array_get(ctx, id, 0);
        if (pdf_is_string(ctx, first)) {
            bytes = pdf_to_str_buf(ctx, first);
            length = pdf_to_str_len(ctx, first);
        }
    }
    fz_catch(ctx) {
        bytes = nullptr;
    }
    return bytes ? QByteArray(bytes, qsizetype(length)).toHex() : QByteArray();
}

namespace {

std::optional<PdfDestination> destination(int pageCount, const SetupOf& setupOf, int pageIndex,
                                          float x, float y) {
    if (pageIndex < 0 || pageIndex >= pageCount)
        return std::nullopt;
    const QPointF origin = setupOf(pageIndex).origin;
    PdfDestination dest;
    dest.pageNumber = pageIndex + 1;
    dest.point = QPointF(std::isnan(x) ? x : x - origin.x(), std::isnan(y) ? y : y - origin.y());
    return dest;
}

void convertOutline(fz_context* ctx, const fz_outline* node, int pageCount, const SetupOf& setupOf,
                    QList<PdfOutlineNode>& out, int depth) {
    for (; node; node = node->next) {
        PdfOutlineNode item;
        item.title = QString::fromUtf8(node->title ? node->title : "").simplified();
        // An entry without a URI is a heading without a target.
        if (node->uri && fz_is_external_link(ctx, node->uri))
            item.url = QString::fromUtf8(node->uri);
        else if (node->uri)
            item.destination = destination(pageCount, setupOf, node->page.page, node->x, node->y);
        // Outlines of broken files can be cyclic in theory; MuPDF cuts cycles, we cap depth too.
        if (node->down && depth < 64)
            convertOutline(ctx, node->down, pageCount, setupOf, item.children, depth + 1);
        out.append(std::move(item));
    }
}

} // namespace

QList<PdfOutlineNode> loadOutline(Slot& slot, int pageCount, const SetupOf& setupOf) {
    fz_context* ctx = slot.ctx;
    fz_outline* outline = nullptr;
    Failure failure;
    fz_var(outline);
    fz_try(ctx) {
        outline = fz_load_outline(ctx, &slot.doc->super);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    QList<PdfOutlineNode> out;
    if (failure.failed) {
        // A broken outline is no reason to refuse the document: show none.
        qCDebug(lcMuPdf, "outline: %s", failure.message);
        return out;
    }
    convertOutline(ctx, outline, pageCount, setupOf, out, 0);
    fz_drop_outline(ctx, outline);
    return out;
}

QList<PdfLink> loadLinks(Slot& slot, int pageCount, const SetupOf& setupOf, int pageIndex) {
    fz_context* ctx = slot.ctx;
    fz_page* page = nullptr;
    fz_link* links = nullptr;
    Failure failure;
    fz_var(page);
    fz_var(links);
    fz_try(ctx) {
        page = fz_load_page(ctx, &slot.doc->super, pageIndex);
        links = fz_load_links(ctx, page);
    }
    fz_always(ctx) {
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    if (failure.failed)
        raise(PdfError::Kind::damaged, pageError(pageIndex), failure);

    QList<PdfLink> out;
    const QPointF origin = setupOf(pageIndex).origin;
    for (fz_link* link = links; link; link = link->next) {
        PdfLink item;
        item.rect = QRectF(QPointF(link->rect.x0, link->rect.y0) - origin,
                           QPointF(link->rect.x1, link->rect.y1) - origin)
                        .normalized();
        if (!link->uri) {
            out.append(item);
            continue;
        }
        if (fz_is_external_link(ctx, link->uri)) {
            item.url = QString::fromUtf8(link->uri);
        } else {
            const char* uri = link->uri;
            fz_location location{0, -1};
            float x = NAN;
            float y = NAN;
            fz_var(link);
            fz_var(location);
            fz_try(ctx) {
                location = fz_resolve_link(ctx, &slot.doc->super, uri, &x, &y);
            }
            fz_catch(ctx) {
                location.page = -1;
            }
            item.destination = destination(pageCount, setupOf, location.page, x, y);
        }
        out.append(item);
    }
    fz_drop_link(ctx, links);
    return out;
}

namespace {

// Runs the page (loaded from `doc`), or its display list when `list` is not null, through a text
// device. Null when it failed or was cancelled through the cookie.
fz_stext_page* collectText(fz_context* ctx, fz_document* doc, fz_display_list* list, int pageIndex,
                           fz_cookie* cookie, Failure& failure) {
    fz_page* page = nullptr;
    fz_stext_page* stext = nullptr;
    fz_device* dev = nullptr;
    fz_stext_options options{};
    // Characters outside the crop box are not on the page the user sees. Images are noted (not
    // decoded) so that a page of one picture and no text can be told for a scan.
    options.flags = FZ_STEXT_MEDIABOX_CLIP | FZ_STEXT_PRESERVE_IMAGES;
    fz_var(page);
    fz_var(stext);
    fz_var(dev);
    fz_try(ctx) {
        if (!list)
            page = fz_load_page(ctx, doc, pageIndex);
        stext = fz_new_stext_page(ctx, list ? fz_bound_display_list(ctx, list)
                                            : fz_bound_page(ctx, page));
        dev = fz_new_stext_device(ctx, stext, &options);
        if (list)
            fz_run_display_list(ctx, list, dev, fz_identity, fz_infinite_rect, cookie);
        else
            fz_run_page(ctx, page, dev, fz_identity, cookie);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) {
        fz_drop_stext_page(ctx, stext);
        stext = nullptr;
        failure.capture(ctx);
    }
    if (!failure.failed && cookie && cookie->abort) {
        fz_drop_stext_page(ctx, stext);
        stext = nullptr;
        failure.failed = true;
    }
    return stext;
}

// The quarter turn (0, 90, 180 or 270 degrees clockwise in page units, y down) nearest a
// line's writing direction.
int quarterTurn(fz_point dir) {
    if (std::abs(dir.x) >= std::abs(dir.y))
        return dir.x >= 0 ? 0 : 180;
    return dir.y > 0 ? 90 : 270;
}

// The characters and lines of the text device's page, in page units; drops `stext`.
std::shared_ptr<const PdfPageText> convertText(fz_context* ctx, fz_stext_page* stext,
                                               const PageSetup& setup) {
    QString text;
    QList<QRectF> boxes;
    QList<PdfPageText::Line> lines;
    // Characters written in each quarter turn: the page reads the way most of them go.
    std::array<qsizetype, 4> turns{};
    const QPointF origin = setup.origin;
    bool drawsImages = false;
    for (fz_stext_block* block = stext->first_block; block; block = block->next) {
        drawsImages = drawsImages || block->type == FZ_STEXT_BLOCK_IMAGE;
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            if (!lines.isEmpty()) {
                text.append(QLatin1Char('\n'));
                boxes.append(QRectF());
            }
            PdfPageText::Line entry;
            entry.start = int(text.size());
            QRectF lineBounds;
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                const fz_rect r = fz_rect_from_quad(ch->quad);
                const QRectF box =
                    QRectF(QPointF(r.x0, r.y0) - origin, QPointF(r.x1, r.y1) - origin).normalized();
                const char32_t c = (ch->c >= 0 && ch->c <= 0x10FFFF) ? char32_t(ch->c) : 0xFFFD;
                if (QChar::requiresSurrogates(c)) {
                    text.append(QChar(QChar::highSurrogate(c)));
                    text.append(QChar(QChar::lowSurrogate(c)));
                    boxes.append(box);
                } else {
                    text.append(QChar(char16_t(c)));
                }
                boxes.append(box);
                if (!box.isEmpty())
                    lineBounds = lineBounds.isNull() ? box : lineBounds.united(box);
            }
            entry.end = int(text.size());
            entry.bounds = lineBounds;
            lines.append(entry);
            turns[quarterTurn(line->dir) / 90] += entry.end - entry.start;
        }
    }
    fz_drop_stext_page(ctx, stext);
    const int readingTurn = int(std::max_element(turns.begin(), turns.end()) - turns.begin()) * 90;
    return std::make_shared<const PdfPageText>(setup.geometry, std::move(text), std::move(boxes),
                                               std::move(lines), readingTurn, drawsImages);
}

std::shared_ptr<const PdfPageText> textOf(fz_context* ctx, fz_document* doc, fz_display_list* list,
                                          const PageSetup& setup) {
    const int pageIndex = setup.geometry.pageNumber - 1;
    Failure failure;
    fz_stext_page* stext = collectText(ctx, doc, list, pageIndex, currentCookie(), failure);
    if (failure.failed)
        raise(PdfError::Kind::damaged, pageError(pageIndex), failure);
    return convertText(ctx, stext, setup);
}

} // namespace

std::shared_ptr<const PdfPageText> extractText(Slot& slot, const PageSetup& setup) {
    return textOf(slot.ctx, &slot.doc->super, nullptr, setup);
}

std::shared_ptr<const PdfPageText> extractText(fz_context* ctx, fz_display_list* list,
                                               const PageSetup& setup) {
    return textOf(ctx, nullptr, list, setup);
}

QRect fullImageRect(const PageSetup& page, double scale) {
    // A hair of tolerance so that 595.2756 * 1.0 does not grow a column of one stray pixel.
    const int w = std::max(1, int(std::ceil(page.geometry.size.width() * scale - 0.01)));
    const int h = std::max(1, int(std::ceil(page.geometry.size.height() * scale - 0.01)));
    return QRect(0, 0, w, h);
}

QImage renderDirect(Slot& slot, const PageSetup& setup, int pageIndex, const RenderTarget& target,
                    fz_cookie* cookie, const QSet<QString>& hidden) {
    fz_context* ctx = slot.ctx;
    const QRect area = targetArea(setup, target);
    QImage image =
        newPageImage(area, target.gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    fz_page* page = nullptr;
    Failure failure;
    fz_var(page);
    fz_try(ctx) {
        page = fz_load_page(ctx, &slot.doc->super, pageIndex);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    if (!failure.failed)
        drawInto(ctx, image, area, target.colours, page, nullptr, pageToImage(setup, target.scale),
                 cookie, failure, hidden);
    fz_drop_page(ctx, page);
    if (cookie && cookie->abort)
        return QImage();
    if (failure.failed)
        raise(PdfError::Kind::damaged, pageError(pageIndex), failure);
    return image;
}

fz_display_list* buildDisplayList(Slot& slot, int pageIndex, fz_cookie* cookie,
                                  const QSet<QString>& hidden) {
    fz_context* ctx = slot.ctx;
    fz_page* page = nullptr;
    fz_display_list* list = nullptr;
    fz_device* dev = nullptr;
    Failure failure;
    fz_var(page);
    fz_var(list);
    fz_var(dev);
    fz_try(ctx) {
        page = fz_load_page(ctx, &slot.doc->super, pageIndex);
        list = fz_new_display_list(ctx, fz_bound_page(ctx, page));
        dev = fz_new_list_device(ctx, list);
        runPage(ctx, page, dev, fz_identity, cookie, hidden);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) {
        fz_drop_display_list(ctx, list);
        list = nullptr;
        failure.capture(ctx);
    }
    if (cookie && cookie->abort) {
        fz_drop_display_list(ctx, list);
        return nullptr;
    }
    if (failure.failed)
        raise(PdfError::Kind::damaged, pageError(pageIndex), failure);
    return list;
}

QImage rasterise(fz_context* ctx, fz_display_list* list, const PageSetup& setup,
                 const RenderTarget& target, fz_cookie* cookie) {
    const QRect area = targetArea(setup, target);
    QImage image = newPageImage(area);
    Failure failure;
    drawInto(ctx, image, area, target.colours, nullptr, list, pageToImage(setup, target.scale),
             cookie, failure);
    if (cookie && cookie->abort)
        return QImage();
    if (failure.failed)
        raise(PdfError::Kind::damaged, pageError(setup.geometry.pageNumber - 1), failure);
    return image;
}

} // namespace pdf_detail
