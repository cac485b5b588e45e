/*
 * Carries out PDF tool work through MuPDF: merging, extracting, rotating, stamping, shrinking
 * images, and writing compact or converted files. MuPDF leaves an fz_try block by longjmp, so an
 * error is copied into a ToolFailure and thrown as PdfError only after the block has ended. A
 * ToolContext must outlive the ToolDocs made from it, because closing a document needs the
 * context. Merging, rotating, stamping and downsampling change documents in memory; save,
 * writeCompact, retainPages and writeAs write files. Jobs that take a Step call it after each page
 * and return false when it asks to stop.
 */
#include "pdf/tools/detail/tool_engine.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <vector>

namespace pdf_detail {

namespace {

// A MuPDF failure, copied out of the fz_catch block.
struct ToolFailure {
    // A function may pass one ToolFailure through several fz_try blocks, as long as it calls
    // raiseIfFailed between them; the flag is never reset, so it must still be false when the next
    // block starts.
    bool failed = false;
    // A fixed array, so that nothing has to be allocated while an error is being handled. Messages
    // longer than 511 bytes are cut.
    char message[512] = {};
    void capture(fz_context* ctx) {
        failed = true;
        // Copies the text because MuPDF's message lives in the context and the next error
        // overwrites it. The "%s" keeps percent signs in the message from being read as formats.
        std::snprintf(message, sizeof message, "%s", fz_caught_message(ctx));
    }
    // Call it after the fz_try/fz_catch construct, never inside it: a C++ exception must not cross
    // MuPDF's own error stack.
    void raiseIfFailed(const QString& text) const {
        if (failed)
            throw PdfError(PdfError::Kind::other, text, QString::fromUtf8(message));
    }
};

// Named destinations only resolve through the source's name tree, which a new document does not
// have: write them out as explicit destinations before the pages move.
void resolveNamedDest(fz_context* ctx, pdf_document* doc, pdf_obj* holder, pdf_obj* key) {
    pdf_obj* dest = pdf_dict_get(ctx, holder, key);
    // An explicit destination is already an array and needs no lookup, so it is left as it is.
    // This also makes a second visit to the same holder harmless.
    if (!pdf_is_name(ctx, dest) && !pdf_is_string(ctx, dest))
        return;
    pdf_obj* resolved = pdf_lookup_dest(ctx, doc, dest);
    // A name may lead to the array itself or to a dictionary holding it under /D. For example
    // "ch1" may give << /D [5 0 R /Fit] >>, of which only [5 0 R /Fit] is kept.
    if (pdf_is_dict(ctx, resolved))
        resolved = pdf_dict_get(ctx, resolved, PDF_NAME(D));
    // A name that leads nowhere is removed: the link or outline item stays but has no target,
    // rather than carrying a name that means nothing in the merged file.
    if (pdf_is_array(ctx, resolved))
        pdf_dict_put(ctx, holder, key, resolved);
    else
        pdf_dict_del(ctx, holder, key);
}

// `holder` is a link annotation or an outline item. Either may hold its target directly under
// /Dest or inside a GoTo action under /A; other actions, such as web links, are left untouched. A
// missing /A needs no check, because MuPDF reads a key of a null object as null.
void resolveActionDest(fz_context* ctx, pdf_document* doc, pdf_obj* holder) {
    resolveNamedDest(ctx, doc, holder, PDF_NAME(Dest));
    pdf_obj* action = pdf_dict_get(ctx, holder, PDF_NAME(A));
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
        resolveNamedDest(ctx, doc, action, PDF_NAME(D));
}

// Outline items are visited depth first, with bounds so that a cyclic or absurdly deep outline
// ends: a budget of items and a depth.
constexpr int kMaxOutlineDepth = 64;

// Siblings are walked in a loop and only children recurse, so a long flat outline uses no extra
// stack. `budget` is shared by reference across all levels: an item whose /Next is itself ends the
// walk when the budget reaches 0 instead of looping for good.
void resolveOutlineDests(fz_context* ctx, pdf_document* doc, pdf_obj* first, int depth,
                         int& budget) {
    if (depth > kMaxOutlineDepth)
        return;
    for (pdf_obj* item = first; item && budget > 0;
         item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
        --budget;
        resolveActionDest(ctx, doc, item);
        resolveOutlineDests(ctx, doc, pdf_dict_get(ctx, item, PDF_NAME(First)), depth + 1, budget);
    }
}

// Makes a page object stand on its own: inherited attributes copied onto it and the link to
// its parent cut, so that grafting it copies the page and nothing of the source's page tree.
void detachPage(fz_context* ctx, pdf_obj* page) {
    static pdf_obj* const inherited[] = {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox),
                                         PDF_NAME(Rotate)};
    for (pdf_obj* key : inherited) {
        // A value on the page itself wins over an inherited one, so only missing keys are filled
        // in.
        if (pdf_dict_get(ctx, page, key))
            continue;
        if (pdf_obj* value = pdf_dict_get_inheritable(ctx, page, key))
            pdf_dict_put(ctx, page, key, value);
    }
    // This must come after the loop above, since the inherited values are found by following
    // /Parent.
    pdf_dict_del(ctx, page, PDF_NAME(Parent));
    pdf_dict_del(ctx, page, PDF_NAME(B)); // article beads point into the source's threads
}

// Also takes each page's annotations off it (kept in `annots`, one reference per page, null for
// none): links point at other pages, and grafting a page with its links would graft the linked
// pages, their links' pages and so on, as deep as MuPDF's exception stack allows. Pages go
// first, then every page gets its annotations back.
void prepareSource(fz_context* ctx, pdf_document* src, int pageCount, pdf_obj** annots,
                   ToolFailure& failure) {
    fz_try(ctx) {
        for (int i = 0; i < pageCount; ++i) {
            // The first pass only rewrites destinations. It has to finish before the second pass
            // takes /Annots off the pages, because the links are reached through that key.
            pdf_obj* page = pdf_lookup_page_obj(ctx, src, i);
            // This local hides the parameter of the same name; the caller's array is filled only
            // in the second loop below.
            pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
            for (int a = 0, n = pdf_array_len(ctx, annots); a < n; ++a)
                resolveActionDest(ctx, src, pdf_array_get(ctx, annots, a));
        }
        int budget = 1000000;
        // A source without an outline gives null here, and the walk ends at once.
        resolveOutlineDests(
            ctx, src, pdf_dict_getp(ctx, pdf_trailer(ctx, src), "Root/Outlines/First"), 0, budget);
        for (int i = 0; i < pageCount; ++i) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, src, i);
            detachPage(ctx, page);
            // Takes a reference before the key is deleted, since the page may hold the only one.
            // If a later page fails, the references kept so far are still in the caller's array
            // and are released there.
            annots[i] = pdf_keep_obj(ctx, pdf_dict_get(ctx, page, PDF_NAME(Annots)));
            pdf_dict_del(ctx, page, PDF_NAME(Annots));
        }
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

// Runs after all pages are grafted. The map then knows the copy of each source page, so a link
// from page 1 to page 5 becomes a reference to the copied page 5 instead of grafting that page
// again.
void restoreAnnots(fz_context* ctx, pdf_graft_map* map, pdf_document* dst, int dstIndex,
                   pdf_obj* annots, ToolFailure& failure) {
    pdf_obj* copy = nullptr;
    // fz_try is built on setjmp, so a local that is changed inside the block and read after a
    // failure must be marked with fz_var, or its value may be lost.
    fz_var(copy);
    fz_try(ctx) {
        copy = pdf_graft_mapped_object(ctx, map, annots);
        pdf_dict_put(ctx, pdf_lookup_page_obj(ctx, dst, dstIndex), PDF_NAME(Annots), copy);
    }
    fz_always(ctx) {
        // The page dictionary holds its own reference by now, so ours is dropped on success and on
        // failure alike; dropping null does nothing.
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

// Appends one source page to `dst`. It relies on prepareSource having cut /Parent and removed
// /Annots; otherwise the graft would follow them into the rest of the source. The shared map makes
// fonts and images used by several pages arrive once.
void graftPage(fz_context* ctx, pdf_graft_map* map, pdf_document* dst, pdf_document* src, int index,
               ToolFailure& failure) {
    pdf_obj* copy = nullptr;
    fz_var(copy);
    fz_try(ctx) {
        copy = pdf_graft_mapped_object(ctx, map, pdf_lookup_page_obj(ctx, src, index));
        // Inserting at the current page count means appending, and pdf_insert_page links the copy
        // into the page tree of `dst`, giving it a new /Parent.
        pdf_insert_page(ctx, dst, pdf_count_pages(ctx, dst), copy);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

// Returns the document's outline dictionary and creates it on first use. The result is borrowed
// from the catalog, so callers must not drop it.
pdf_obj* outlineRoot(fz_context* ctx, pdf_document* doc) {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* outlines = pdf_dict_get(ctx, root, PDF_NAME(Outlines));
    if (!outlines) {
        outlines = pdf_add_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, outlines, PDF_NAME(Type), PDF_NAME(Outlines));
        // Hands our reference to the catalog; the pointer stays valid afterwards because the
        // catalog now holds the object.
        pdf_dict_put_drop(ctx, root, PDF_NAME(Outlines), outlines);
    }
    return outlines;
}

// Copies one key if it is present. Page references inside the value go through the map, so a /Dest
// ends up pointing at the copied page, provided the pages were grafted before.
void graftKey(fz_context* ctx, pdf_graft_map* map, pdf_obj* from, pdf_obj* to, pdf_obj* key) {
    pdf_obj* value = pdf_dict_get(ctx, from, key);
    if (value)
        pdf_dict_put_drop(ctx, to, key, pdf_graft_mapped_object(ctx, map, value));
}

// Copies the items from `first` on (and their children) under `parent`, item by item: grafting
// the outline whole would follow the /Next chain recursively, too deep for a long outline.
void copyOutlineItems(fz_context* ctx, pdf_graft_map* map, pdf_document* dst, pdf_obj* first,
                      pdf_obj* parent, int depth, int& budget) {
    if (depth > kMaxOutlineDepth)
        return;
    // `previous` owns a reference to the last finished copy, so that the next item can be linked
    // to it.
    pdf_obj* previous = nullptr;
    int children = 0;
    pdf_obj* item = first;
    fz_var(previous);
    fz_var(children);
    fz_var(item);
    for (; item && budget > 0; item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
        --budget;
        pdf_obj* copy = pdf_add_new_dict(ctx, dst, 8);
        fz_try(ctx) {
            // Only the item's own data is grafted. /Parent, /Prev, /Next, /First and /Last are
            // rebuilt below, since grafting one of them would pull in the source's outline through
            // the links.
            for (pdf_obj* key :
                 {PDF_NAME(Title), PDF_NAME(Dest), PDF_NAME(A), PDF_NAME(C), PDF_NAME(F)})
                graftKey(ctx, map, item, copy, key);
            pdf_dict_put(ctx, copy, PDF_NAME(Parent), parent);
            if (previous) {
                pdf_dict_put(ctx, previous, PDF_NAME(Next), copy);
                pdf_dict_put(ctx, copy, PDF_NAME(Prev), previous);
            } else {
                pdf_dict_put(ctx, parent, PDF_NAME(First), copy);
            }
            // Updated for each item, so that /Last is right wherever the loop ends, also when the
            // budget runs out.
            pdf_dict_put(ctx, parent, PDF_NAME(Last), copy);
            // The recursion stores the number of copied children in the copy's /Count, which the
            // sign change below depends on. For a closed item with 3 children the source has a
            // negative count, so the copy's 3 becomes -3.
            copyOutlineItems(ctx, map, dst, pdf_dict_get(ctx, item, PDF_NAME(First)), copy,
                             depth + 1, budget);
            // Open or closed as it was.
            if (pdf_dict_get_int(ctx, item, PDF_NAME(Count)) < 0)
                pdf_dict_put_int(ctx, copy, PDF_NAME(Count),
                                 -pdf_dict_get_int(ctx, copy, PDF_NAME(Count)));
        }
        fz_always(ctx) {
            // By now the previous copy is held by the outline itself, or the block has failed; our
            // reference is released in both cases.
            pdf_drop_obj(ctx, previous);
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, copy);
            fz_rethrow(ctx);
        }
        // Moves ownership of `copy` to `previous`; the reference is dropped in the next round or
        // after the loop.
        previous = copy;
        ++children;
    }
    pdf_drop_obj(ctx, previous);
    // Counts the direct children copied at this level. Callers turn the number negative when the
    // parent is to be shown closed.
    pdf_dict_put_int(ctx, parent, PDF_NAME(Count), children);
}

// The new top-level entry for one merged file, with the file's own outline below it.
void addOutlineEntry(fz_context* ctx, pdf_graft_map* map, pdf_document* dst, pdf_document* src,
                     int firstPage, const char* title, ToolFailure& failure) {
    pdf_obj* item = nullptr;
    fz_var(item);
    fz_try(ctx) {
        pdf_obj* root = outlineRoot(ctx, dst);
        item = pdf_add_new_dict(ctx, dst, 8);
        pdf_dict_put_text_string(ctx, item, PDF_NAME(Title), title);
        pdf_dict_put(ctx, item, PDF_NAME(Parent), root);
        // The destination is the array [page /Fit]: a click opens the first page of the merged
        // file, fitted to the window. `firstPage` is an index in `dst`, so the pages must already
        // be there.
        pdf_obj* dest = pdf_dict_put_array(ctx, item, PDF_NAME(Dest), 2);
        pdf_array_push(ctx, dest, pdf_lookup_page_obj(ctx, dst, firstPage));
        pdf_array_push(ctx, dest, PDF_NAME(Fit));

        int budget = 1000000;
        // The file's own top-level items become children of the new entry, and their number is
        // left in its /Count. A source without an outline leaves 0.
        copyOutlineItems(ctx, map, dst,
                         pdf_dict_getp(ctx, pdf_trailer(ctx, src), "Root/Outlines/First"), item, 0,
                         budget);
        // Closed: a long manual's outline should not unfold under every file.
        pdf_dict_put_int(ctx, item, PDF_NAME(Count), -pdf_dict_get_int(ctx, item, PDF_NAME(Count)));

        // Appends the entry to the chain of top-level items. With files A and B already merged, B
        // gets /Next to the new item and the item gets /Prev to B; in an empty outline the item
        // becomes /First as well as /Last.
        pdf_obj* last = pdf_dict_get(ctx, root, PDF_NAME(Last));
        if (last) {
            pdf_dict_put(ctx, last, PDF_NAME(Next), item);
            pdf_dict_put(ctx, item, PDF_NAME(Prev), last);
        } else {
            pdf_dict_put(ctx, root, PDF_NAME(First), item);
        }
        pdf_dict_put(ctx, root, PDF_NAME(Last), item);
        // A missing /Count reads as 0, so the first file gives 1 and the third gives 3. Only the
        // entries themselves are counted, because each is added closed.
        pdf_dict_put_int(ctx, root, PDF_NAME(Count),
                         pdf_dict_get_int(ctx, root, PDF_NAME(Count)) + 1);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, item);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

// Content streams are added to a page's /Contents, which may be one stream or an array.
void addContent(fz_context* ctx, pdf_document* doc, pdf_obj* page, const char* text, bool atFront) {
    fz_buffer* buffer = nullptr;
    pdf_obj* stream = nullptr;
    fz_var(buffer);
    fz_var(stream);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(text),
                                                strlen(text));
        // The 0 says that the data is not compressed. The new stream is an indirect object, as the
        // entries of a /Contents array have to be.
        stream = pdf_add_stream(ctx, doc, buffer, nullptr, 0);
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        if (pdf_is_array(ctx, contents)) {
            if (atFront)
                pdf_array_insert(ctx, contents, stream, 0);
            else
                pdf_array_push(ctx, contents, stream);
        } else {
            // A single stream, or none, is turned into an array. Adding at the front gives [new,
            // old], at the end [old, new], and a page without content gets just [new].
            pdf_obj* array = pdf_new_array(ctx, doc, 2);
            if (atFront)
                pdf_array_push(ctx, array, stream);
            if (contents)
                pdf_array_push(ctx, array, contents);
            if (!atFront)
                pdf_array_push(ctx, array, stream);
            pdf_dict_put_drop(ctx, page, PDF_NAME(Contents), array);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

} // namespace

ToolContext::ToolContext()
    : ctx(newContext()) {}

ToolContext::~ToolContext() {
    fz_drop_context(ctx);
}

// Takes over `doc`, which may be null after a failed open, but only borrows `ctx`.
ToolDoc::ToolDoc(fz_context* ctx, pdf_document* doc, QByteArray data)
    : ctx(ctx)
    , doc(doc)
    , _data(std::move(data)) {}

ToolDoc::~ToolDoc() {
    // The destructor body runs before the members are destroyed, so bytes in _data are still there
    // while MuPDF closes a document that reads from them.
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
        // MuPDF tries the empty password itself here, so a file that is encrypted but opens
        // without a password does not count as locked.
        if (pdf_needs_password(ctx, doc))
            locked = !pdf_authenticate_password(ctx, doc, cpassword);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    // The document is wrapped before the checks, so that the throws below close it. `doc` is null
    // if opening failed, which the destructor accepts.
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

std::unique_ptr<ToolDoc> ToolDoc::openMemory(ToolContext& context, const QByteArray& data) {
    fz_context* ctx = context.ctx;
    // Copying a QByteArray shares its buffer, so this pointer stays good for the copy that the
    // ToolDoc keeps. That copy must not be modified later: writing to it could move the data away
    // from under MuPDF.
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
        // The document holds its own reference to the stream, so this one is released even when
        // the open succeeds.
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    // The document reads from `data` for as long as it lives: keep a reference to the bytes.
    auto result = std::unique_ptr<ToolDoc>(new ToolDoc(ctx, doc, data));
    failure.raiseIfFailed(PdfError::tr("无法生成水印"));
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

// Uses the kind `damaged` rather than `other`, because a page tree that cannot be counted means a
// broken file, not a failed operation.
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

bool ToolDoc::isEncrypted() {
    int encrypted = 0;
    fz_var(encrypted);
    fz_try(ctx) {
        // Tells whether the file carries encryption at all, which is also true for one that opened
        // without asking for a password.
        encrypted = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt)) != nullptr;
    }
    fz_catch(ctx) {
        encrypted = 0;
    }
    return encrypted;
}

// `options` decides on compression and garbage collection; the document stays open and can still
// be used after saving.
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
    failure.raiseIfFailed(
        PdfError::tr("无法写入输出文件：%1").arg(QString::fromUtf8(failure.message)));
}

// Appends all pages of `src` to `dst` in a fixed order: prepare the source, graft the pages, give
// them back their annotations, then add the outline entry. The later steps depend on the pages
// being in the graft map. `src` is altered on the way, losing its page annotations and parent
// links in memory, so it should not be used for other work afterwards.
bool appendDocument(ToolDoc& dst, ToolDoc& src, const QString& title, const Step& step) {
    // One context serves both documents, so they have to come from the same ToolContext.
    fz_context* ctx = dst.ctx;
    const int count = src.pageCount();
    // Read before anything is added. With 10 pages already in `dst`, page i of the source lands at
    // index 10 + i.
    const int firstPage = dst.pageCount();
    // One kept reference per page, dropped whatever happens.
    struct Annots {
        // Filled with nulls first, so that releasing the list is right even if preparing the
        // source stops halfway.
        fz_context* ctx;
        std::vector<pdf_obj*> list;
        ~Annots() {
            for (pdf_obj* obj : list)
                pdf_drop_obj(ctx, obj);
        }
    } annots{ctx, std::vector<pdf_obj*>(size_t(count), nullptr)};
    ToolFailure failure;
    prepareSource(ctx, src.doc, count, annots.list.data(), failure);
    failure.raiseIfFailed(PdfError::tr("PDF 文件已损坏，无法读取页面"));

    pdf_graft_map* map = nullptr;
    fz_var(map);
    fz_try(ctx) {
        map = pdf_new_graft_map(ctx, dst.doc);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("内存不足"));
    // Releases the map on each way out, including the exceptions thrown between the blocks and an
    // early stop.
    struct MapGuard {
        fz_context* ctx;
        pdf_graft_map* map;
        ~MapGuard() { pdf_drop_graft_map(ctx, map); }
    } guard{ctx, map};

    for (int i = 0; i < count; ++i) {
        graftPage(ctx, map, dst.doc, src.doc, i, failure);
        failure.raiseIfFailed(PdfError::tr("第 %1 页无法复制").arg(i + 1));
        // Stopping here leaves `dst` with the pages copied so far, without their annotations and
        // without an outline entry, so the result is not a finished merge.
        if (step && !step(i + 1, count))
            return false;
    }
    for (int i = 0; i < count; ++i) {
        // Null marks a page that had no annotations.
        if (!annots.list[size_t(i)])
            continue;
        restoreAnnots(ctx, map, dst.doc, firstPage + i, annots.list[size_t(i)], failure);
        failure.raiseIfFailed(PdfError::tr("第 %1 页的链接无法复制").arg(i + 1));
    }
    // An empty source gets no outline entry, since there would be no page for it to point at.
    if (count > 0) {
        const QByteArray utf8 = title.toUtf8();
        addOutlineEntry(ctx, map, dst.doc, src.doc, firstPage, utf8.constData(), failure);
        failure.raiseIfFailed(PdfError::tr("无法写入目录"));
    }
    return true;
}

// Writes a copy of `input` that keeps only the pages in `pageList`, given in MuPDF's range syntax
// with pages counted from 1: "1,3-5" keeps four pages. MuPDF opens and saves the file itself, so
// no ToolDoc is involved. No password is passed on, so an input that needs one ends in the error
// below.
void retainPages(const QString& input, const QByteArray& pageList, const QString& output) {
    ToolContext context;
    fz_context* ctx = context.ctx;
    QByteArray in = QFile::encodeName(input);
    QByteArray out = QFile::encodeName(output);
    // pdf_clean_file takes writable strings. Calling data() on this copy detaches it, so the
    // caller's list cannot be changed.
    QByteArray list = pageList;
    char* inPath = in.data();
    char* outPath = out.data();
    char* retain[] = {list.data()};
    pdf_write_options options = pdf_default_write_options;
    options.do_garbage = 1; // drop what only the left-out pages used
    ToolFailure failure;
    fz_try(ctx) {
        pdf_clean_file(ctx, inPath, outPath, nullptr, &options, 1, retain);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("无法提取页面：%1").arg(QString::fromUtf8(failure.message)));
}

void rotatePage(ToolDoc& doc, int index, int degrees) {
    fz_context* ctx = doc.ctx;
    ToolFailure failure;
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc.doc, index);
        // /Rotate may be inherited from the page tree; if it is found nowhere, it reads as 0.
        const int current = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
        // The result of % can be negative in C++, so 360 is added and the remainder taken again.
        // Turning 0 by -90 gives -90, then 270; turning 270 by 180 gives 450, then 90.
        const int rotation = (((current + degrees) % 360) + 360) % 360;
        // Stored on the page itself, so other pages that inherit the old value keep it.
        pdf_dict_put_int(ctx, page, PDF_NAME(Rotate), rotation);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法旋转").arg(index + 1));
}

// Turns the first page of `stamp` into a form XObject inside `target`. It is built once and drawOn
// only refers to it, so marking 500 pages stores the artwork once. The target is kept by reference
// and must outlive the Stamp, while `stamp` is no longer needed after this.
Stamp::Stamp(ToolDoc& target, ToolDoc& stamp)
    : _target(target) {
    fz_context* ctx = target.ctx;
    pdf_graft_map* map = nullptr;
    pdf_obj* resources = nullptr;
    fz_buffer* content = nullptr;
    fz_rect box = fz_empty_rect;
    ToolFailure failure;
    fz_var(map);
    fz_var(resources);
    fz_var(content);
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, stamp.doc, 0);
        box = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
        map = pdf_new_graft_map(ctx, target.doc);
        resources = pdf_graft_mapped_object(
            ctx, map, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)));
        // Loads the content as one decoded stream, so the stamp page must hold its /Contents as a
        // single stream and not as an array.
        content = pdf_load_stream(ctx, pdf_dict_get(ctx, page, PDF_NAME(Contents)));
        _xobject = pdf_new_xobject(ctx, target.doc, box, fz_identity, resources, content);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, content);
        pdf_drop_obj(ctx, resources);
        pdf_drop_graft_map(ctx, map);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("无法生成水印"));
    // The size of the mark in its own units, taken from the MediaBox.
    _size = QSizeF(box.x1 - box.x0, box.y1 - box.y0);
}

// Draws the mark over page `index`. `placement` receives the size of the page as the reader sees
// it and returns the transform from the mark's space into that space, where the origin is at the
// top left and y runs down.
void Stamp::drawOn(int index, const std::function<QTransform(QSizeF)>& placement) {
    fz_context* ctx = _target.ctx;
    pdf_document* doc = _target.doc;
    fz_rect shown = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    pdf_obj* page = nullptr;
    ToolFailure failure;
    fz_var(page);
    fz_try(ctx) {
        page = pdf_lookup_page_obj(ctx, doc, index);
        // The transform includes the page's rotation: a 595 x 842 page with /Rotate 90 is shown as
        // 842 x 595, and that is the size `placement` gets.
        pdf_page_obj_transform(ctx, page, &shown, &ctm);
        shown = fz_transform_rect(shown, ctm);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    // Thrown before `placement` is called, so the callback never sees the size of a page that
    // could not be read. It runs outside the fz_try blocks, where it may throw as well.
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法读取").arg(index + 1));

    // The mark's space to the page as shown, then back through the page's own transform into
    // the page's content space.
    const QTransform m = placement(QSizeF(shown.x1 - shown.x0, shown.y1 - shown.y0));
    const fz_matrix toShown{float(m.m11()), float(m.m12()), float(m.m21()),
                            float(m.m22()), float(m.dx()),  float(m.dy())};
    // fz_concat applies its left argument first. On an unrotated 595 x 842 page the page transform
    // is [1 0 0 -1 0 842], so a point shown at (100, 100) ends up at (100, 742) in content space.
    const fz_matrix toContent = fz_concat(toShown, fz_invert_matrix(ctm));
    char command[256];
    // The leading Q undoes the q put in front of the page's content, so that a transform or clip
    // left behind by the page does not move or cut the mark. The inner q ... Q keeps the mark's
    // own matrix from reaching content added later.
    std::snprintf(command, sizeof command, "Q q %g %g %g %g %g %g cm /LektoWatermark Do Q\n",
                  toContent.a, toContent.b, toContent.c, toContent.d, toContent.e, toContent.f);
    pdf_obj* xobject = _xobject;
    fz_try(ctx) {
        // The page's own Resources, so that a shared or inherited dictionary is not changed for
        // other pages behind their back.
        pdf_obj* resources = pdf_dict_get(ctx, page, PDF_NAME(Resources));
        // The inherited dictionary is copied before the mark is added to it. A page with no
        // resources at all starts with an empty one.
        if (!resources) {
            pdf_obj* inherited = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
            resources = inherited ? pdf_copy_dict(ctx, inherited) : pdf_new_dict(ctx, doc, 1);
            pdf_dict_put_drop(ctx, page, PDF_NAME(Resources), resources);
        }
        pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        if (!xobjects)
            xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
        // The name is the same on all pages, which works because they all refer to one XObject. It
        // must match the name in `command`.
        pdf_dict_puts(ctx, xobjects, "LektoWatermark", xobject);
        // The two calls belong together. The first turns a single stream into [q, page], the
        // second appends to that array and gives [q, page, mark]; without the first, the Q in
        // `command` would have nothing to restore.
        addContent(ctx, doc, page, "q\n", true);
        addContent(ctx, doc, page, command, false);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法添加水印").arg(index + 1));
}

namespace {

// Plain values only, so that listImages can fill an array of these inside its fz_try block.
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
        // Looks only at the page's own or inherited XObject dictionary; images nested inside form
        // XObjects are not found.
        pdf_obj* xobjects = pdf_dict_getp_inheritable(ctx, page, "Resources/XObject");
        for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n && found < max; ++i) {
            pdf_obj* obj = pdf_dict_get_val(ctx, xobjects, i);
            // An image is replaced later through its object number, so an entry that is not an
            // indirect reference cannot be used.
            if (!pdf_is_indirect(ctx, obj) ||
                !pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Image)))
                continue;
            images[found].num = pdf_to_num(ctx, obj);
            images[found].width = pdf_dict_get_int(ctx, obj, PDF_NAME(Width));
            ++found;
        }
    }
    fz_catch(ctx) {
        // A page that cannot be read is treated as having no images, so it is left as it is and
        // the run goes on.
        found = 0;
    }
    return found;
}

// Plain 8-bit grey or RGB images without masks: the kind that can become a JPEG as it is.
bool isPlainImage(fz_context* ctx, pdf_obj* image) {
    // A mask or a /Decode array changes how the samples are shown, so an image with one of these
    // keys is left alone.
    if (pdf_dict_get(ctx, image, PDF_NAME(SMask)) || pdf_dict_get(ctx, image, PDF_NAME(Mask)) ||
        pdf_dict_get_bool(ctx, image, PDF_NAME(ImageMask)) ||
        pdf_dict_get(ctx, image, PDF_NAME(Decode)))
        return false;
    if (pdf_dict_get_int(ctx, image, PDF_NAME(BitsPerComponent)) != 8)
        return false;
    pdf_obj* cs = pdf_dict_get(ctx, image, PDF_NAME(ColorSpace));
    // Only the two device colour names pass. Colour spaces written as arrays, such as ICCBased or
    // Indexed, and DeviceCMYK are refused.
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
            // Checks the decoded pixels as well, because only one or three channels without alpha
            // fit the two QImage formats used below.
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
        // This QImage only wraps MuPDF's samples, which are freed a few lines below; copy() gives
        // the result its own pixels. The stride is passed because rows may be longer than width
        // times channels.
        result = QImage(pix->samples, pix->w, pix->h, int(pix->stride), format).copy();
    }
    fz_drop_pixmap(ctx, pix);
    fz_drop_image(ctx, image);
    return result;
}

// Swaps the data under the same object number, so that all pages referring to the image show the
// new version without being touched.
void replaceImage(fz_context* ctx, pdf_document* doc, int num, const QImage& image,
                  const QByteArray& jpeg, ToolFailure& failure) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const size_t size = size_t(jpeg.size());
    const int w = image.width();
    const int h = image.height();
    // Read from the image that was encoded, not from the old object, so that the colour space
    // agrees with the JPEG data.
    const bool grey = image.format() == QImage::Format_Grayscale8;
    fz_buffer* buffer = nullptr;
    pdf_obj* obj = nullptr;
    fz_var(buffer);
    fz_var(obj);
    fz_try(ctx) {
        obj = pdf_new_indirect(ctx, doc, num, 0);
        buffer = fz_new_buffer_from_copied_data(ctx, data, size);
        // The 1 says that the data is already compressed, so MuPDF leaves /Filter and /DecodeParms
        // alone. Both are therefore set by hand: the old parameters belong to the old filter and
        // would be wrong for a JPEG.
        pdf_update_stream(ctx, doc, obj, buffer, 1);
        pdf_dict_put(ctx, obj, PDF_NAME(Filter), PDF_NAME(DCTDecode));
        pdf_dict_del(ctx, obj, PDF_NAME(DecodeParms));
        // The dictionary has to give the size of the scaled image, since the old width and height
        // no longer match the data.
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

// The stored, still compressed size of an image. It returns 0 on an error, and since no JPEG is
// smaller than 0 bytes, the caller then keeps the original.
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

} // namespace

// Replaces images above `maxDpi` with smaller JPEGs, changing the document in memory only. An
// image is skipped when it is not plain, cannot be decoded or would not get smaller.
bool downsampleImages(ToolDoc& doc, double maxDpi, const Step& step) {
    fz_context* ctx = doc.ctx;
    const int count = doc.pageCount();
    // Holds the object numbers already handled. An image shared by many pages, such as a logo, is
    // judged on the first page that lists it and is not compressed a second time.
    QSet<int> done;
    // A fixed array, because a growing C++ container has no place inside the fz_try block of
    // listImages. Images beyond the first 256 of a page are not considered for that page.
    constexpr int kMaxImagesPerPage = 256;
    PageImage images[kMaxImagesPerPage];
    for (int page = 0; page < count; ++page) {
        float pageWidth = 0;
        const int found = listImages(ctx, doc.doc, page, images, kMaxImagesPerPage, &pageWidth);
        for (int i = 0; i < found; ++i) {
            const PageImage& entry = images[i];
            // The check on the width also keeps the division below from dividing by zero.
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
            // With a page width of 612 points (8.5 inches), an image 2550 pixels wide has 300 dpi.
            // A limit of 150 gives a factor of 0.5 and a new width of 1275 pixels.
            const double factor = maxDpi / dpi;
            const QImage scaled =
                original.scaled(std::max(1, int(std::lround(original.width() * factor))),
                                std::max(1, int(std::lround(original.height() * factor))),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QByteArray jpeg;
            QBuffer out(&jpeg);
            out.open(QIODevice::WriteOnly);
            // The JPEG is used only if it takes fewer bytes than the data already stored; an image
            // that compresses well without loss may be smaller at full size.
            if (!scaled.save(&out, "JPEG", 80) || jpeg.size() >= rawLength(ctx, doc.doc, entry.num))
                continue;
            ToolFailure failure;
            replaceImage(ctx, doc.doc, entry.num, scaled, jpeg, failure);
            failure.raiseIfFailed(PdfError::tr("无法压缩图像"));
        }
        // Called for pages without images too, so that progress keeps moving. After a stop, the
        // images replaced so far stay replaced in the document.
        if (step && !step(page + 1, count))
            return false;
    }
    return true;
}

namespace {

// Objects per object stream: large enough to compress well, small enough that a reader that
// needs one object does not inflate much else.
constexpr int kObjectsPerStream = 200;

// Allocated with fz_calloc, which runs no initialisers; all bytes zero must therefore mean a free
// entry, as type 0 does.
struct XrefEntry {
    int type = 0;       // 0 free, 1 at an offset, 2 in an object stream
    int64_t field2 = 0; // offset, or the object stream's number
    int field3 = 0;     // generation, or the index in the object stream
};

// Appends the text of `obj` to the buffer. The object has to be resolved first, since a reference
// would be printed as "5 0 R" instead of its content.
void printObject(fz_context* ctx, fz_buffer* into, pdf_obj* obj) {
    fz_output* out = fz_new_output_with_buffer(ctx, into);
    fz_try(ctx) {
        pdf_print_obj(ctx, out, obj, 1, 0);
        // Closing flushes what the output still holds; dropping it without closing could lose the
        // end of the text.
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Writes a complete compressed stream object. `dictStart` holds the first dictionary entries
// without the brackets; the filter, the length and both brackets are added here. The caller must
// note the output position before calling, because that is the object's offset in the
// cross-reference table.
void writeDeflatedStream(fz_context* ctx, fz_output* out, int num, const char* dictStart,
                         fz_buffer* content) {
    unsigned char* data = nullptr;
    size_t length = 0;
    fz_var(data);
    fz_try(ctx) {
        data = fz_new_deflated_data_from_buffer(ctx, &length, content, FZ_DEFLATE_BEST);
        char head[64];
        std::snprintf(head, sizeof head, "%d 0 obj\n<<", num);
        fz_write_string(ctx, out, head);
        fz_write_string(ctx, out, dictStart);
        std::snprintf(head, sizeof head, "/Filter/FlateDecode/Length %zu>>\nstream\n", length);
        fz_write_string(ctx, out, head);
        fz_write_data(ctx, out, data, length);
        fz_write_string(ctx, out, "\nendstream\nendobj\n");
    }
    fz_always(ctx) {
        fz_free(ctx, data);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Writes the file from scratch in one pass. Stream objects go out directly, other objects are
// gathered into compressed object streams, and a cross-reference stream at the end locates them
// all. Offsets are noted as the output grows, so an entry has to be filled in just before its
// object is written.
void writeCompactFile(fz_context* ctx, pdf_document* doc, const char* path, ToolFailure& failure) {
    fz_output* out = nullptr;
    XrefEntry* xref = nullptr;
    fz_buffer* batch = nullptr;
    fz_buffer* header = nullptr;
    fz_buffer* raw = nullptr;
    pdf_obj* dict = nullptr;
    int* batchNums = nullptr;
    int xrefNum = 0;
    fz_var(xrefNum);
    fz_var(out);
    fz_var(xref);
    fz_var(batch);
    fz_var(header);
    fz_var(raw);
    fz_var(dict);
    fz_var(batchNums);
    fz_try(ctx) {
        const int count = pdf_xref_len(ctx, doc);
        // Room for the object streams and the cross-reference stream after the objects.
        const int capacity = count + count / kObjectsPerStream + 2;
        // The slots are just enough. With a count of 202, objects 1 to 201 need two object streams
        // (202 and 203) and the table is 204, which makes 205 entries: 202 + 1 + 2.
        xref = static_cast<XrefEntry*>(fz_calloc(ctx, size_t(capacity), sizeof(XrefEntry)));
        batchNums = static_cast<int*>(fz_calloc(ctx, kObjectsPerStream, sizeof(int)));
        // Entry 0 is the head of the free list, which the PDF format gives generation 65535.
        xref[0] = {0, 0, 65535};
        out = fz_new_output_with_path(ctx, path, 0);
        // Object and cross-reference streams need at least PDF 1.5. The bytes on the second line
        // are above 127, so that programs moving the file take it for binary.
        fz_write_string(ctx, out, "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
        batch = fz_new_buffer(ctx, 65536);
        header = fz_new_buffer(ctx, 4096);
        // Numbers from `count` upwards are unused in the source, so the new streams cannot clash
        // with an existing object.
        int next = count; // the next free object number
        int inBatch = 0;
        const auto flushBatch = [&] {
            if (inBatch == 0)
                return;
            const int streamNum = next++;
            // Must run before the batch is cleared: the position in batchNums is also the object's
            // index inside the stream.
            for (int i = 0; i < inBatch; ++i)
                xref[batchNums[i]] = {2, streamNum, i};
            // The size of the index alone, so it has to be taken before the objects are appended.
            // If object 3 takes 11 bytes and object 7 follows, the index is "3 0 7 11 ", 9 bytes
            // long, and /First is 9.
            const size_t first = fz_buffer_storage(ctx, header, nullptr);
            fz_append_buffer(ctx, header, batch);
            char dictStart[96];
            std::snprintf(dictStart, sizeof dictStart, "/Type/ObjStm/N %d/First %zu", inBatch,
                          first);
            xref[streamNum] = {1, fz_tell_output(ctx, out), 0};
            writeDeflatedStream(ctx, out, streamNum, dictStart, header);
            fz_clear_buffer(ctx, header);
            fz_clear_buffer(ctx, batch);
            inBatch = 0;
        };
        for (int num = 1; num < count; ++num) {
            pdf_obj* ref = pdf_new_indirect(ctx, doc, num, 0);
            pdf_obj* obj = pdf_resolve_indirect(ctx, ref);
            // Asked of the reference, which carries the object number; `obj` is only the
            // dictionary in front of the stream data.
            const int isStream = pdf_is_stream(ctx, ref);
            pdf_drop_obj(ctx, ref);
            if (!obj || pdf_is_null(ctx, obj))
                continue; // a free entry
            if (isStream) {
                // Raw means still compressed as in the source, so the /Filter in the dictionary
                // remains right and nothing is encoded again.
                raw = pdf_load_raw_stream_number(ctx, doc, num);
                unsigned char* bytes = nullptr;
                const size_t length = fz_buffer_storage(ctx, raw, &bytes);
                // Works on a copy, so that the open document is not changed. /Length is set to the
                // number of bytes really loaded, whatever the source said.
                dict = pdf_copy_dict(ctx, obj);
                pdf_dict_put_int(ctx, dict, PDF_NAME(Length), int64_t(length));
                xref[num] = {1, fz_tell_output(ctx, out), 0};
                char head[32];
                std::snprintf(head, sizeof head, "%d 0 obj\n", num);
                fz_write_string(ctx, out, head);
                pdf_print_obj(ctx, out, dict, 1, 0);
                fz_write_string(ctx, out, "\nstream\n");
                fz_write_data(ctx, out, bytes, length);
                fz_write_string(ctx, out, "\nendstream\nendobj\n");
                pdf_drop_obj(ctx, dict);
                // Set to null after the drop, because the clean-up at the end drops the same
                // variables again; the same goes for `raw`.
                dict = nullptr;
                fz_drop_buffer(ctx, raw);
                raw = nullptr;
                continue;
            }
            // The index entry gives the object's number and its start within the batch, so the
            // batch size has to be read before the object is printed into it.
            char entry[48];
            std::snprintf(entry, sizeof entry, "%d %zu ", num,
                          fz_buffer_storage(ctx, batch, nullptr));
            fz_append_string(ctx, header, entry);
            printObject(ctx, batch, obj);
            fz_append_byte(ctx, batch, '\n');
            batchNums[inBatch++] = num;
            // batchNums has exactly this many slots, so a full batch must be written before
            // another object is added.
            if (inBatch == kObjectsPerStream)
                flushBatch();
        }
        // Writes the last, partly filled batch. It has to come before the table takes its number,
        // as it may use up a number and fill in entries itself.
        flushBatch();

        // The cross-reference stream: 1 byte of type, 4 of offset or stream number, 2 of
        // generation or index.
        xrefNum = next++;
        // The table lists itself too, with the position at which it is about to start.
        xref[xrefNum] = {1, fz_tell_output(ctx, out), 0};
        fz_clear_buffer(ctx, header);
        for (int num = 0; num < next; ++num) {
            const XrefEntry& e = xref[num];
            // High bytes first. The object at index 5 of object stream 202 gives the row 02 00 00
            // 00 CA 00 05.
            const unsigned char row[7] = {
                (unsigned char)e.type,           (unsigned char)(e.field2 >> 24),
                (unsigned char)(e.field2 >> 16), (unsigned char)(e.field2 >> 8),
                (unsigned char)e.field2,         (unsigned char)(e.field3 >> 8),
                (unsigned char)e.field3};
            fz_append_data(ctx, header, row, sizeof row);
        }
        // Only /Root, /Info and /ID are carried over from the old trailer; an /Encrypt entry is
        // not written to the new file.
        pdf_obj* trailer = pdf_trailer(ctx, doc);
        // From here on `batch` holds the text of the table's dictionary, while `header` holds its
        // rows.
        fz_clear_buffer(ctx, batch);
        fz_output* dictOut = fz_new_output_with_buffer(ctx, batch);
        fz_try(ctx) {
            char refs[128];
            std::snprintf(refs, sizeof refs, "/Type/XRef/Size %d/W[1 4 2]/Root %d 0 R", next,
                          pdf_to_num(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(Root))));
            fz_write_string(ctx, dictOut, refs);
            if (pdf_obj* info = pdf_dict_get(ctx, trailer, PDF_NAME(Info))) {
                std::snprintf(refs, sizeof refs, "/Info %d 0 R", pdf_to_num(ctx, info));
                fz_write_string(ctx, dictOut, refs);
            }
            if (pdf_obj* id = pdf_dict_get(ctx, trailer, PDF_NAME(ID))) {
                fz_write_string(ctx, dictOut, "/ID");
                pdf_print_obj(ctx, dictOut, id, 1, 0);
            }
            fz_close_output(ctx, dictOut);
        }
        fz_always(ctx) {
            fz_drop_output(ctx, dictOut);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        writeDeflatedStream(ctx, out, xrefNum, fz_string_from_buffer(ctx, batch), header);
        char tail[64];
        // A reader starts from the end of the file: this offset leads it to the cross-reference
        // stream. The doubled percent signs print as %%EOF.
        std::snprintf(tail, sizeof tail, "startxref\n%lld\n%%%%EOF\n",
                      static_cast<long long>(xref[xrefNum].field2));
        fz_write_string(ctx, out, tail);
        // Closing flushes the output and still reports write errors, such as a full disk, while
        // this block can catch them.
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        // Whatever was not created or was already released is null here, and the drop functions
        // accept that.
        pdf_drop_obj(ctx, dict);
        fz_drop_buffer(ctx, raw);
        fz_drop_buffer(ctx, batch);
        fz_drop_buffer(ctx, header);
        fz_drop_output(ctx, out);
        fz_free(ctx, batchNums);
        fz_free(ctx, xref);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

} // namespace

// Writes the document as it stands in memory, with earlier changes such as replaced images
// included.
void writeCompact(ToolDoc& doc, const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    ToolFailure failure;
    writeCompactFile(doc.ctx, doc.doc, native.constData(), failure);
    failure.raiseIfFailed(
        PdfError::tr("无法写入输出文件：%1").arg(QString::fromUtf8(failure.message)));
}

namespace {

void writePage(fz_context* ctx, fz_document_writer* writer, pdf_document* doc, int index,
               ToolFailure& failure) {
    fz_page* page = nullptr;
    fz_var(page);
    fz_try(ctx) {
        page = fz_load_page(ctx, &doc->super, index);
        // The device belongs to the writer, which finishes it in fz_end_page; it must not be
        // dropped here.
        fz_device* dev = fz_begin_page(ctx, writer, fz_bound_page(ctx, page));
        fz_run_page(ctx, page, dev, fz_identity, nullptr);
        fz_end_page(ctx, writer);
    }
    fz_always(ctx) {
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

} // namespace

// Converts the document by playing its pages into a MuPDF document writer for `format`. The file
// is complete only when all pages are written and the writer has been closed.
bool writeAs(ToolDoc& doc, const QString& path, const char* format, const Step& step) {
    fz_context* ctx = doc.ctx;
    const QByteArray native = QFile::encodeName(path);
    const char* cpath = native.constData();
    fz_document_writer* writer = nullptr;
    ToolFailure failure;
    fz_var(writer);
    fz_try(ctx) {
        writer = fz_new_document_writer(ctx, cpath, format, nullptr);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(
        PdfError::tr("无法写入输出文件：%1").arg(QString::fromUtf8(failure.message)));
    // Frees the writer when a page fails or the caller stops. Dropping does not finish the output,
    // so what is on disk then is not a complete file.
    struct WriterGuard {
        fz_context* ctx;
        fz_document_writer* writer;
        ~WriterGuard() { fz_drop_document_writer(ctx, writer); }
    } guard{ctx, writer};

    const int count = doc.pageCount();
    for (int i = 0; i < count; ++i) {
        writePage(ctx, writer, doc.doc, i, failure);
        failure.raiseIfFailed(PdfError::tr("第 %1 页无法转换").arg(i + 1));
        if (step && !step(i + 1, count))
            return false;
    }
    // Closing writes the end of the output and can fail, so it is done here where the error can be
    // reported; the guard afterwards only frees the writer.
    fz_try(ctx) {
        fz_close_document_writer(ctx, writer);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(
        PdfError::tr("无法写入输出文件：%1").arg(QString::fromUtf8(failure.message)));
    return true;
}

} // namespace pdf_detail
