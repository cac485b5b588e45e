#include "pdf/tools/detail/tool_doc.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pdf_detail {

void ToolFailure::capture(fz_context* ctx) {
    failed = true;
    std::snprintf(message, sizeof message, "%s", fz_caught_message(ctx));
}

void ToolFailure::raiseIfFailed(const QString& text) const {
    if (failed)
        throw PdfError(PdfError::Kind::other, text, QString::fromUtf8(message));
}

namespace {

// Why a write failed, in the user's words. MuPDF's message names the temporary file and ends
// with the system's reason; only the reason is for the user, and only once.
QString writeFailureReason(const char* message) {
    const QString text = QString::fromUtf8(message);
    for (int error : {ENOSPC, EDQUOT, EFBIG}) {
        if (text.contains(QString::fromLocal8Bit(std::strerror(error))))
            return error == EFBIG ? PdfError::tr("文件过大") : PdfError::tr("磁盘已满");
    }
    for (int error : {EACCES, EPERM, EROFS, EIO, ENOENT}) {
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        if (text.contains(reason))
            return reason;
    }
    return PdfError::tr("写入失败");
}

} // namespace

void ToolFailure::raiseIfWriteFailed() const {
    if (!failed)
        return;
    qCDebug(lcMuPdf, "write: %s", message);
    throw PdfError(PdfError::Kind::other,
                   PdfError::tr("无法写入输出文件：%1").arg(writeFailureReason(message)));
}

// The text extraction library under MuPDF's docx and odt writers prints its own notes straight
// to stderr; it has no way to send them to the log, so they are turned off.
extern "C" void extract_outf_verbose_set(int verbose);

ToolContext::ToolContext()
    : ctx(newContext()) {
    static const bool quiet = [] {
        extract_outf_verbose_set(-1);
        return true;
    }();
    (void)quiet;
}

ToolContext::~ToolContext() {
    fz_drop_context(ctx);
}

ToolDoc::ToolDoc(fz_context* initialCtx, pdf_document* initialDoc, QByteArray data)
    : ctx(initialCtx)
    , doc(initialDoc)
    , _data(std::move(data)) {}

ToolDoc::~ToolDoc() {
    pdf_drop_document(ctx, doc);
}

std::unique_ptr<ToolDoc> ToolDoc::open(ToolContext& context, const QString& path,
                                       const QString& password) {
    const QFileInfo info(path);
    if (!info.exists())
        throw PdfError(PdfError::Kind::missingFile, PdfError::tr("找不到文件：%1").arg(path));
    // A pipe or a device would block the open, or never end.
    if (!info.isFile())
        throw PdfError(PdfError::Kind::notPdf, PdfError::tr("不是普通文件：%1").arg(path));
    fz_context* ctx = context.ctx;
    const QByteArray native = QFile::encodeName(path);
    const QByteArray secret = password.toUtf8();
    const char* cpath = native.constData();
    const char* cpassword = secret.constData();
    pdf_document* doc = nullptr;
    int locked = 0;
    ToolFailure failure;
    fz_var(doc);
    fz_var(locked);
    fz_var(cpath);
    fz_var(cpassword);
    fz_try(ctx) {
        doc = pdf_open_document(ctx, cpath);
        if (pdf_needs_password(ctx, doc))
            locked = !pdf_authenticate_password(ctx, doc, cpassword);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    auto result = std::unique_ptr<ToolDoc>(new ToolDoc(ctx, doc));
    if (failure.failed)
        throw PdfError(PdfError::Kind::damaged,
                       PdfError::tr("PDF 文件已损坏，无法打开：%1").arg(info.fileName()),
                       QString::fromUtf8(failure.message));
    if (locked)
        throw PdfError(PdfError::Kind::passwordProtected,
                       password.isEmpty()
                           ? PdfError::tr("PDF 文件受密码保护：%1").arg(info.fileName())
                           : PdfError::tr("密码错误：%1").arg(info.fileName()));
    return result;
}

std::unique_ptr<ToolDoc> ToolDoc::openMemory(ToolContext& context, const QByteArray& data,
                                             const QString& failureText) {
    fz_context* ctx = context.ctx;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const size_t size = size_t(data.size());
    pdf_document* doc = nullptr;
    fz_stream* stream = nullptr;
    ToolFailure failure;
    fz_var(doc);
    fz_var(stream);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, bytes, size);
        doc = pdf_open_document_with_stream(ctx, stream);
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    // The document reads from `data` for as long as it lives: keep a reference to the bytes.
    auto result = std::unique_ptr<ToolDoc>(new ToolDoc(ctx, doc, data));
    failure.raiseIfFailed(failureText);
    return result;
}

std::unique_ptr<ToolDoc> ToolDoc::create(ToolContext& context) {
    fz_context* ctx = context.ctx;
    pdf_document* doc = nullptr;
    ToolFailure failure;
    fz_var(doc);
    fz_try(ctx) {
        doc = pdf_create_document(ctx);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    auto result = std::unique_ptr<ToolDoc>(new ToolDoc(ctx, doc));
    failure.raiseIfFailed(PdfError::tr("内存不足"));
    return result;
}

int ToolDoc::pageCount() {
    int count = 0;
    ToolFailure failure;
    fz_var(count);
    fz_try(ctx) {
        count = pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    if (failure.failed)
        throw PdfError(PdfError::Kind::damaged, PdfError::tr("PDF 文件已损坏，无法读取页面"),
                       QString::fromUtf8(failure.message));
    return count;
}

namespace {

// A reference to an object the file does not hold (resolves to nothing, or to no stream).
bool isMissingStream(fz_context* ctx, pdf_obj* obj) {
    return pdf_is_indirect(ctx, obj) && !pdf_is_stream(ctx, obj);
}

bool contentIsMissing(fz_context* ctx, pdf_obj* page) {
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (!pdf_is_array(ctx, contents))
        return isMissingStream(ctx, contents);
    for (int i = 0, n = pdf_array_len(ctx, contents); i < n; ++i)
        if (isMissingStream(ctx, pdf_array_get(ctx, contents, i)))
            return true;
    return false;
}

// The page object only: loading the page would also parse its links and look up their named
// destinations, the larger part of a long manual's merge, and reads nothing a copy needs.
bool pageIsWhole(fz_context* ctx, pdf_document* doc, int index, ToolFailure& failure) {
    int whole = 0;
    fz_var(whole);
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, index);
        whole =
            pdf_is_dict(ctx, page) && !(pdf_was_repaired(ctx, doc) && contentIsMissing(ctx, page));
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    return whole;
}

} // namespace

void ToolDoc::requireWhole(const QString& path) {
    const QString unreadable = PdfError::tr("文件已损坏或不完整，无法读取全部页面：%1").arg(path);
    const int count = pageCount();
    if (count <= 0)
        throw PdfError(PdfError::Kind::damaged, unreadable);
    int broken = 0; // the first page that cannot be read, counted from 1
    ToolFailure failure;
    for (int i = 0; i < count && !broken; ++i)
        if (!pageIsWhole(ctx, doc, i, failure))
            broken = i + 1;
    if (broken)
        throw PdfError(PdfError::Kind::damaged, unreadable,
                       failure.failed ? QString::fromUtf8(failure.message)
                                      : QStringLiteral("page %1 lost its content").arg(broken));
}

bool ToolDoc::isEncrypted() {
    int encrypted = 0;
    fz_var(encrypted);
    fz_try(ctx) {
        encrypted = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt)) != nullptr;
    }
    fz_catch(ctx) {
        encrypted = 0;
    }
    return encrypted;
}

void ToolDoc::save(const QString& path, const pdf_write_options& options) {
    const QByteArray native = QFile::encodeName(path);
    const char* cpath = native.constData();
    ToolFailure failure;
    fz_try(ctx) {
        pdf_save_document(ctx, doc, cpath, &options);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfWriteFailed();
}

} // namespace pdf_detail
