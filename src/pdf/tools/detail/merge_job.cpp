#include "pdf/tools/detail/compact_writer.h"
#include "pdf/tools/detail/tool_run.h"

#include <QFileInfo>

#include <cstring>

#include <vector>

namespace pdftools {

using namespace detail;

namespace {

// One input's copy into the merged document. One graft map for all of it, so that what its
// pages share (fonts, images) is copied once and links land on the copied pages.
struct Graft {
    fz_context* ctx;
    pdf_document* src;
    pdf_document* dst;
    pdf_graft_map* map;
    pdf_obj* copy(pdf_obj* obj) const { return pdf_graft_mapped_object(ctx, map, obj); }
};

// Named destinations only resolve through the source's name tree, which a new document does not
// have: links and outline items that use one get the explicit destination it names. Only the
// names in use are looked up (the old /Dests dictionary first), without loading the whole tree
// or changing the source, whose every changed object MuPDF would copy.
pdf_obj* namedDest(fz_context* ctx, pdf_document* src, pdf_obj* name) {
    const char* key = pdf_is_name(ctx, name) ? pdf_to_name(ctx, name) : pdf_to_str_buf(ctx, name);
    if (pdf_obj* found =
            pdf_dict_gets(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, src), "Root/Dests"), key))
        return found;
    if (pdf_is_string(ctx, name))
        return pdf_lookup_name(ctx, src, PDF_NAME(Dests), name);
    // The tree's keys are strings.
    pdf_obj* needle = pdf_new_string(ctx, key, std::strlen(key));
    pdf_obj* found = nullptr;
    fz_try(ctx) {
        found = pdf_lookup_name(ctx, src, PDF_NAME(Dests), needle);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, needle);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return found;
}

bool isNamed(fz_context* ctx, pdf_obj* dest) {
    return pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest);
}

bool goesToName(fz_context* ctx, pdf_obj* action) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)) &&
           isNamed(ctx, pdf_dict_get(ctx, action, PDF_NAME(D)));
}

// A link or outline item whose copy needs its destination resolved.
bool namesItsDest(fz_context* ctx, pdf_obj* holder) {
    return isNamed(ctx, pdf_dict_get(ctx, holder, PDF_NAME(Dest))) ||
           goesToName(ctx, pdf_dict_get(ctx, holder, PDF_NAME(A)));
}

// The copy of a destination, a named one as the explicit destination it names; null for a name
// that names nothing.
pdf_obj* graftDest(const Graft& g, pdf_obj* dest) {
    if (isNamed(g.ctx, dest)) {
        dest = namedDest(g.ctx, g.src, dest);
        if (pdf_is_dict(g.ctx, dest))
            dest = pdf_dict_get(g.ctx, dest, PDF_NAME(D));
        if (!pdf_is_array(g.ctx, dest))
            return nullptr;
    }
    return g.copy(dest);
}

// Copies every key of `from` into the new dictionary `to`, the destination under `destKey`
// resolved, and returns `to`; drops `to` when the copy fails.
pdf_obj* graftResolving(const Graft& g, pdf_obj* from, pdf_obj* to, pdf_obj* destKey);

pdf_obj* graftAction(const Graft& g, pdf_obj* action) {
    if (!goesToName(g.ctx, action))
        return g.copy(action);
    return graftResolving(g, action, pdf_new_dict(g.ctx, g.dst, pdf_dict_len(g.ctx, action)),
                          PDF_NAME(D));
}

// The copy of `from`'s value under `key`, or null when it has none (or names nothing).
pdf_obj* graftValue(const Graft& g, pdf_obj* from, pdf_obj* key, pdf_obj* destKey) {
    pdf_obj* value = pdf_dict_get(g.ctx, from, key);
    if (!value)
        return nullptr;
    if (pdf_name_eq(g.ctx, key, destKey))
        return graftDest(g, value);
    if (pdf_name_eq(g.ctx, key, PDF_NAME(A)))
        return graftAction(g, value);
    return g.copy(value);
}

void graftKey(const Graft& g, pdf_obj* from, pdf_obj* to, pdf_obj* key) {
    if (pdf_obj* copy = graftValue(g, from, key, PDF_NAME(Dest)))
        pdf_dict_put_drop(g.ctx, to, key, copy);
}

pdf_obj* graftResolving(const Graft& g, pdf_obj* from, pdf_obj* to, pdf_obj* destKey) {
    fz_try(g.ctx) {
        for (int i = 0, n = pdf_dict_len(g.ctx, from); i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(g.ctx, from, i);
            if (pdf_obj* copy = graftValue(g, from, key, destKey))
                pdf_dict_put_drop(g.ctx, to, key, copy);
        }
    }
    fz_catch(g.ctx) {
        pdf_drop_obj(g.ctx, to);
        fz_rethrow(g.ctx);
    }
    return to;
}

// Outline items are visited depth first, each item once (`visited`, over the source's objects) and
// to a bounded depth, so that a cyclic or absurdly deep outline ends.
constexpr int kMaxOutlineDepth = 64;

pdf_obj* firstOutlineItem(fz_context* ctx, pdf_document* doc) {
    return pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Outlines/First");
}

// Makes a page object stand on its own: inherited attributes copied onto it and the link to
// its parent cut, so that grafting it copies the page and nothing of the source's page tree.
void detachPage(fz_context* ctx, pdf_obj* page) {
    static pdf_obj* const inherited[] = {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox),
                                         PDF_NAME(Rotate)};
    for (pdf_obj* key : inherited) {
        if (pdf_dict_get(ctx, page, key))
            continue;
        if (pdf_obj* value = pdf_dict_get_inheritable(ctx, page, key))
            pdf_dict_put(ctx, page, key, value);
    }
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
            pdf_obj* page = pdf_lookup_page_obj(ctx, src, i);
            detachPage(ctx, page);
            annots[i] = pdf_keep_obj(ctx, pdf_dict_get(ctx, page, PDF_NAME(Annots)));
            pdf_dict_del(ctx, page, PDF_NAME(Annots));
        }
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

// The merged document's pages hang in one flat list under its page tree's root, appended there
// directly: MuPDF's page insertion walks the list to its end for every page, which grows with
// the square of the page count.
pdf_obj* pageList(fz_context* ctx, pdf_document* dst) {
    return pdf_dict_getp(ctx, pdf_trailer(ctx, dst), "Root/Pages");
}

pdf_obj* mergedPage(fz_context* ctx, pdf_document* dst, int index) {
    return pdf_array_get(ctx, pdf_dict_get(ctx, pageList(ctx, dst), PDF_NAME(Kids)), index);
}

// Links that name their destination are copied key by key with it resolved; the rest whole.
void restoreAnnots(const Graft& g, int dstIndex, pdf_obj* annots, ToolFailure& failure) {
    fz_context* ctx = g.ctx;
    pdf_obj* copy = nullptr;
    fz_var(copy);
    fz_try(ctx) {
        const int count = pdf_array_len(ctx, annots);
        copy = pdf_new_array(ctx, g.dst, count);
        for (int i = 0; i < count; ++i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            pdf_array_push_drop(
                ctx, copy,
                namesItsDest(ctx, annot)
                    ? graftResolving(g, annot,
                                     pdf_add_new_dict(ctx, g.dst, pdf_dict_len(ctx, annot)),
                                     PDF_NAME(Dest))
                    : g.copy(annot));
        }
        pdf_dict_put(ctx, mergedPage(ctx, g.dst, dstIndex), PDF_NAME(Annots), copy);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

void graftPage(const Graft& g, int index, ToolFailure& failure) {
    fz_context* ctx = g.ctx;
    pdf_obj* copy = nullptr;
    fz_var(copy);
    fz_try(ctx) {
        copy = g.copy(pdf_lookup_page_obj(ctx, g.src, index));
        pdf_obj* pages = pageList(ctx, g.dst);
        pdf_obj* kids = pdf_dict_get(ctx, pages, PDF_NAME(Kids));
        pdf_array_push(ctx, kids, copy);
        pdf_dict_put(ctx, copy, PDF_NAME(Parent), pages);
        pdf_dict_put_int(ctx, pages, PDF_NAME(Count), pdf_array_len(ctx, kids));
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

pdf_obj* outlineRoot(fz_context* ctx, pdf_document* doc) {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* outlines = pdf_dict_get(ctx, root, PDF_NAME(Outlines));
    if (!outlines) {
        outlines = pdf_add_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, outlines, PDF_NAME(Type), PDF_NAME(Outlines));
        pdf_dict_put_drop(ctx, root, PDF_NAME(Outlines), outlines);
    }
    return outlines;
}

// Copies the items from `first` on (and their children) under `parent`, item by item: grafting
// the outline whole would follow the /Next chain recursively, too deep for a long outline.
void copyOutlineItems(const Graft& g, pdf_obj* first, pdf_obj* parent, int depth,
                      pdf_mark_bits* visited) {
    fz_context* ctx = g.ctx;
    if (depth > kMaxOutlineDepth)
        return;
    pdf_obj* previous = nullptr;
    int children = 0;
    pdf_obj* item = first;
    fz_var(previous);
    fz_var(children);
    fz_var(item);
    for (; item && !pdf_mark_bits_set(ctx, visited, item);
         item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
        pdf_obj* copy = pdf_add_new_dict(ctx, g.dst, 8);
        fz_try(ctx) {
            for (pdf_obj* key :
                 {PDF_NAME(Title), PDF_NAME(Dest), PDF_NAME(A), PDF_NAME(C), PDF_NAME(F)})
                graftKey(g, item, copy, key);
            pdf_dict_put(ctx, copy, PDF_NAME(Parent), parent);
            if (previous) {
                pdf_dict_put(ctx, previous, PDF_NAME(Next), copy);
                pdf_dict_put(ctx, copy, PDF_NAME(Prev), previous);
            } else {
                pdf_dict_put(ctx, parent, PDF_NAME(First), copy);
            }
            pdf_dict_put(ctx, parent, PDF_NAME(Last), copy);
            copyOutlineItems(g, pdf_dict_get(ctx, item, PDF_NAME(First)), copy, depth + 1, visited);
            // Open or closed as it was.
            if (pdf_dict_get_int(ctx, item, PDF_NAME(Count)) < 0)
                pdf_dict_put_int(ctx, copy, PDF_NAME(Count),
                                 -pdf_dict_get_int(ctx, copy, PDF_NAME(Count)));
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, previous);
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, copy);
            fz_rethrow(ctx);
        }
        previous = copy;
        ++children;
    }
    pdf_drop_obj(ctx, previous);
    pdf_dict_put_int(ctx, parent, PDF_NAME(Count), children);
}

// The new top-level entry for one merged file, with the file's own outline below it.
void addOutlineEntry(const Graft& g, int firstPage, const char* title, ToolFailure& failure) {
    fz_context* ctx = g.ctx;
    pdf_document* dst = g.dst;
    pdf_obj* item = nullptr;
    pdf_mark_bits* visited = nullptr;
    fz_var(item);
    fz_var(visited);
    fz_try(ctx) {
        pdf_obj* root = outlineRoot(ctx, dst);
        item = pdf_add_new_dict(ctx, dst, 8);
        pdf_dict_put_text_string(ctx, item, PDF_NAME(Title), title);
        pdf_dict_put(ctx, item, PDF_NAME(Parent), root);
        pdf_obj* dest = pdf_dict_put_array(ctx, item, PDF_NAME(Dest), 2);
        pdf_array_push(ctx, dest, mergedPage(ctx, dst, firstPage));
        pdf_array_push(ctx, dest, PDF_NAME(Fit));

        visited = pdf_new_mark_bits(ctx, g.src);
        copyOutlineItems(g, firstOutlineItem(ctx, g.src), item, 0, visited);
        // Closed: a long manual's outline should not unfold under every file.
        pdf_dict_put_int(ctx, item, PDF_NAME(Count), -pdf_dict_get_int(ctx, item, PDF_NAME(Count)));

        pdf_obj* last = pdf_dict_get(ctx, root, PDF_NAME(Last));
        if (last) {
            pdf_dict_put(ctx, last, PDF_NAME(Next), item);
            pdf_dict_put(ctx, item, PDF_NAME(Prev), last);
        } else {
            pdf_dict_put(ctx, root, PDF_NAME(First), item);
        }
        pdf_dict_put(ctx, root, PDF_NAME(Last), item);
        pdf_dict_put_int(ctx, root, PDF_NAME(Count),
                         pdf_dict_get_int(ctx, root, PDF_NAME(Count)) + 1);
    }
    fz_always(ctx) {
        pdf_drop_mark_bits(ctx, visited);
        pdf_drop_obj(ctx, item);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

// Appends every page of `src` to `dst`, with its links, and hangs src's outline under a new
// top-level entry titled `title` (an entry pointing at the first appended page even when src has
// no outline). Returns false when `step` stopped it.
bool appendDocument(ToolDoc& dst, ToolDoc& src, const QString& title, const Step& step) {
    fz_context* ctx = dst.ctx;
    const int count = src.pageCount();
    const int firstPage = dst.pageCount();
    // One kept reference per page, dropped whatever happens.
    struct Annots {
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
    struct MapGuard {
        fz_context* ctx;
        pdf_graft_map* map;
        ~MapGuard() { pdf_drop_graft_map(ctx, map); }
    } guard{ctx, map};
    const Graft graft{ctx, src.doc, dst.doc, map};

    for (int i = 0; i < count; ++i) {
        graftPage(graft, i, failure);
        failure.raiseIfFailed(PdfError::tr("第 %1 页无法复制").arg(i + 1));
        if (step && !step(i + 1, count))
            return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!annots.list[size_t(i)])
            continue;
        restoreAnnots(graft, firstPage + i, annots.list[size_t(i)], failure);
        failure.raiseIfFailed(PdfError::tr("第 %1 页的链接无法复制").arg(i + 1));
    }
    if (count > 0) {
        const QByteArray utf8 = title.toUtf8();
        addOutlineEntry(graft, firstPage, utf8.constData(), failure);
        failure.raiseIfFailed(PdfError::tr("无法写入目录"));
    }
    return true;
}

// The documents of one merge; the merged one goes first, the context last.
struct MergeRun {
    ToolContext context;
    std::vector<std::unique_ptr<ToolDoc>> inputs;
    std::unique_ptr<ToolDoc> merged;
};

} // namespace

void merge(const QStringList& inputs, const Output& output, const Progress& progress,
           Leftovers* leftovers) {
    if (inputs.isEmpty())
        fail(PdfError::tr("请添加要合并的文件"));
    OutputFile out(output.path, output.replace, inputs);
    const auto run = std::make_shared<MergeRun>();
    if (leftovers)
        leftovers->keep(run);
    int total = 0;
    for (const QString& input : inputs) {
        run->inputs.push_back(ToolDoc::open(run->context, input));
        // Before anything is written: a merge that leaves a document out is no merge.
        run->inputs.back()->requireWhole(input);
        total += run->inputs.back()->pageCount();
    }
    run->merged = ToolDoc::create(run->context);
    int done = 0;
    for (size_t i = 0; i < run->inputs.size(); ++i) {
        const QString title = QFileInfo(inputs[qsizetype(i)]).completeBaseName();
        if (!appendDocument(*run->merged, *run->inputs[i], title, stepsFrom(progress, done, total)))
            throw PdfToolCancelled();
        done += run->inputs[i]->pageCount();
        if (!leftovers)
            run->inputs[i].reset(); // everything needed was copied
    }
    // Every object of the new document is in use and numbered without gaps: it can be written
    // compactly straight away.
    pdf_detail::writeCompact(*run->merged, out.tempPath(), {.quick = true});
    out.commit();
}

} // namespace pdftools
