/*
 * Writes a document's objects into a new PDF, with ordinary objects packed into compressed object
 * streams and a cross-reference stream at the end. writeCompact supplies path and options, and
 * writeCompactFile goes through the object numbers once: streams go straight to the output, other
 * objects gather in a batch that is flushed when full. Both ways record where an object went in
 * one table, written last because it needs the final offsets. MuPDF errors travel by longjmp
 * through the fz_try blocks and are captured in a ToolFailure, raised only after the outermost
 * block has ended.
 */
#include "pdf/tools/detail/compact_writer.h"

#include <QFile>

#include <cstdio>

// fz_try is setjmp: GCC takes every local set inside it for one a longjmp could clobber, although
// none of them is read after the jump (the catch only drops what was made).
#pragma GCC diagnostic ignored "-Wclobbered"

namespace pdf_detail {

namespace {

// Objects per object stream: large enough to compress well, small enough that a reader that
// needs one object does not inflate much else.
constexpr int kObjectsPerStream = 200;

// An all-zero entry means a free object, so numbers the writer skips need no handling after the
// zero-filled allocation.
struct XrefEntry {
    int type = 0;       // 0 free, 1 at an offset, 2 in an object stream
    int64_t field2 = 0; // offset, or the object stream's number
    int field3 = 0;     // generation, or the index in the object stream
};

void printObject(fz_context* ctx, fz_buffer* into, pdf_obj* obj) {
    fz_output* out = fz_new_output_with_buffer(ctx, into);
    fz_try(ctx) {
        // The 1 asks for tight output without optional white space, the 0 permits bytes outside
        // ASCII.
        pdf_print_obj(ctx, out, obj, 1, 0);
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// `dictStart` holds bare dictionary keys without << or >>, because the filter and length are added
// here once the deflated size is known. `content` is only read and stays the caller's.
void writeDeflatedStream(fz_context* ctx, fz_output* out, int num, const char* dictStart,
                         fz_buffer* content, fz_deflate_level level) {
    unsigned char* data = nullptr;
    size_t length = 0;
    // Without fz_var the pointer could be stale after a longjmp, and the cleanup would then free
    // the wrong value.
    fz_var(data);
    fz_try(ctx) {
        data = fz_new_deflated_data_from_buffer(ctx, &length, content, level);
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

// The object and cross-reference streams of the file as it was read: their content is what this
// writer writes anew.
bool isFileStructure(fz_context* ctx, pdf_obj* dict) {
    pdf_obj* type = pdf_dict_get(ctx, dict, PDF_NAME(Type));
    return pdf_name_eq(ctx, type, PDF_NAME(ObjStm)) || pdf_name_eq(ctx, type, PDF_NAME(XRef));
}

// A stream whose data only Flate stands between (or nothing): it can be deflated anew without
// knowing what it holds.
bool onlyDeflated(fz_context* ctx, pdf_obj* dict) {
    pdf_obj* filter = pdf_dict_get(ctx, dict, PDF_NAME(Filter));
    // An array with one filter counts as that filter, so [/FlateDecode] passes. Longer or empty
    // arrays remain arrays, match no name below and are refused.
    if (pdf_is_array(ctx, filter) && pdf_array_len(ctx, filter) == 1)
        filter = pdf_array_get(ctx, filter, 0);
    return !filter || pdf_name_eq(ctx, filter, PDF_NAME(FlateDecode));
}

// The stream's data deflated at the best level when that is smaller than `raw` (with `dict`
// changed to say so), else null.
fz_buffer* redeflated(fz_context* ctx, pdf_document* doc, int num, pdf_obj* dict, size_t raw) {
    if (!onlyDeflated(ctx, dict) || pdf_dict_get(ctx, dict, PDF_NAME(DL)))
        return nullptr;
    // Loading by number undoes the filter along with any predictor, so what is deflated next is
    // the plain data.
    fz_buffer* decoded = pdf_load_stream_number(ctx, doc, num);
    unsigned char* data = nullptr;
    size_t length = 0;
    fz_try(ctx) {
        data = fz_new_deflated_data_from_buffer(ctx, &length, decoded, FZ_DEFLATE_BEST);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, decoded);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    // Equal size is no gain either: for 1000 raw bytes a result of 1000 is dropped and 999 is
    // kept. `dict` is still untouched here, so it goes on describing the raw data.
    if (length >= raw) {
        fz_free(ctx, data);
        return nullptr;
    }
    pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
    // The old parameters, such as a predictor, described the former encoding and would make a
    // reader garble the new data.
    pdf_dict_del(ctx, dict, PDF_NAME(DecodeParms));
    // The buffer takes over `data`, so it must not be freed here.
    return fz_new_buffer_from_data(ctx, data, length);
}

void writeCompactFile(fz_context* ctx, pdf_document* doc, const char* path, int recompress,
                      fz_deflate_level level, ToolFailure& failure) {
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
        // With a count of 402, objects 1 to 401 need at most three object streams (402 to 404) and
        // the cross-reference stream takes 405: 406 entries, exactly 402 + 2 + 2.
        xref = static_cast<XrefEntry*>(fz_calloc(ctx, size_t(capacity), sizeof(XrefEntry)));
        batchNums = static_cast<int*>(fz_calloc(ctx, kObjectsPerStream, sizeof(int)));
        // Object 0 heads the free list, and the format gives it generation 65535, the largest
        // value the two-byte field holds.
        xref[0] = {0, 0, 65535};
        out = fz_new_output_with_path(ctx, path, 0);
        fz_write_string(ctx, out, "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
        batch = fz_new_buffer(ctx, 65536);
        header = fz_new_buffer(ctx, 4096);
        int next = count; // the next free object number
        int inBatch = 0;
        // Turns the batch into one object stream: the header's number and offset pairs, then the
        // objects. This return leaves only the lambda; a return from the function itself inside
        // fz_try would skip MuPDF's unwinding.
        const auto flushBatch = [&] {
            if (inBatch == 0)
                return;
            const int streamNum = next++;
            for (int i = 0; i < inBatch; ++i)
                xref[batchNums[i]] = {2, streamNum, i};
            // Must be measured before the objects are appended, since /First is where the pairs
            // end. Objects 5 and 7, the first taking 21 bytes with its newline, give "5 0 7 21 "
            // and a /First of 9.
            const size_t first = fz_buffer_storage(ctx, header, nullptr);
            fz_append_buffer(ctx, header, batch);
            char dictStart[96];
            std::snprintf(dictStart, sizeof dictStart, "/Type/ObjStm/N %d/First %zu", inBatch,
                          first);
            xref[streamNum] = {1, fz_tell_output(ctx, out), 0};
            writeDeflatedStream(ctx, out, streamNum, dictStart, header, level);
            fz_clear_buffer(ctx, header);
            fz_clear_buffer(ctx, batch);
            inBatch = 0;
        };
        for (int num = 1; num < count; ++num) {
            pdf_obj* ref = pdf_new_indirect(ctx, doc, num, 0);
            pdf_obj* obj = pdf_resolve_indirect(ctx, ref);
            const int isStream = pdf_is_stream(ctx, ref);
            pdf_drop_obj(ctx, ref);
            if (!obj || pdf_is_null(ctx, obj))
                continue; // a free entry
            if (isStream) {
                if (isFileStructure(ctx, obj))
                    continue;
                // Raw means still encoded, so images and other filtered data can be copied without
                // being understood.
                raw = pdf_load_raw_stream_number(ctx, doc, num);
                unsigned char* bytes = nullptr;
                size_t length = fz_buffer_storage(ctx, raw, &bytes);
                // The filter and length are changed on a copy, leaving the open document as it
                // was.
                dict = pdf_copy_dict(ctx, obj);
                if (fz_buffer* smaller =
                        recompress ? redeflated(ctx, doc, num, dict, length) : nullptr) {
                    fz_drop_buffer(ctx, raw);
                    raw = smaller;
                    length = fz_buffer_storage(ctx, raw, &bytes);
                }
                // Replaces the old length, which may have been a reference to another object, with
                // the direct count of bytes written below.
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
                // The cleanup at the end drops `dict` and `raw` too; left set, they would be
                // dropped twice.
                dict = nullptr;
                fz_drop_buffer(ctx, raw);
                raw = nullptr;
                continue;
            }
            // The offset is the batch's size before this object is printed, so the pair has to be
            // added first.
            char entry[48];
            std::snprintf(entry, sizeof entry, "%d %zu ", num,
                          fz_buffer_storage(ctx, batch, nullptr));
            fz_append_string(ctx, header, entry);
            printObject(ctx, batch, obj);
            fz_append_byte(ctx, batch, '\n');
            batchNums[inBatch++] = num;
            if (inBatch == kObjectsPerStream)
                flushBatch();
        }
        // Writes the partly filled last batch: 450 ordinary objects make streams of 200, 200 and
        // 50.
        flushBatch();

        // The cross-reference stream: 1 byte of type, 4 of offset or stream number (more when
        // the file passes 4 GiB), 2 of generation or index.
        xrefNum = next++;
        // The stream lists itself, so its entry is set before the rows are built. It is written
        // last and has the largest offset, which makes it enough to choose the width: at
        // 5,000,000,000 the shift by 32 leaves 1, giving 5 bytes.
        xref[xrefNum] = {1, fz_tell_output(ctx, out), 0};
        int width = 4;
        while (width < 8 && (xref[xrefNum].field2 >> (8 * width)) != 0)
            ++width;
        fz_clear_buffer(ctx, header);
        for (int num = 0; num < next; ++num) {
            const XrefEntry& e = xref[num];
            // One type byte, up to eight for the offset and two for the last field, high byte
            // first.
            unsigned char row[11];
            int at = 0;
            row[at++] = (unsigned char)e.type;
            for (int b = width - 1; b >= 0; --b)
                row[at++] = (unsigned char)(e.field2 >> (8 * b));
            row[at++] = (unsigned char)(e.field3 >> 8);
            row[at++] = (unsigned char)e.field3;
            fz_append_data(ctx, header, row, size_t(at));
        }
        pdf_obj* trailer = pdf_trailer(ctx, doc);
        // Both buffers are free after the last flush: `header` now holds the rows and `batch` the
        // dictionary's text.
        fz_clear_buffer(ctx, batch);
        fz_output* dictOut = fz_new_output_with_buffer(ctx, batch);
        fz_try(ctx) {
            char refs[128];
            std::snprintf(refs, sizeof refs, "/Type/XRef/Size %d/W[1 %d 2]/Root %d 0 R", next,
                          width, pdf_to_num(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(Root))));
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
        writeDeflatedStream(ctx, out, xrefNum, fz_string_from_buffer(ctx, batch), header, level);
        char tail[64];
        std::snprintf(tail, sizeof tail, "startxref\n%lld\n%%%%EOF\n",
                      static_cast<long long>(xref[xrefNum].field2));
        fz_write_string(ctx, out, tail);
        fz_close_output(ctx, out);
    }
    // Runs on success and on error alike; the drop functions accept null for whatever was not made
    // yet.
    fz_always(ctx) {
        pdf_drop_obj(ctx, dict);
        fz_drop_buffer(ctx, raw);
        fz_drop_buffer(ctx, batch);
        fz_drop_buffer(ctx, header);
        fz_drop_output(ctx, out);
        fz_free(ctx, batchNums);
        fz_free(ctx, xref);
    }
    fz_catch(ctx) {
        // Kept instead of rethrown, since no outer fz_try is here to receive it.
        failure.capture(ctx);
    }
}

} // namespace

void writeCompact(ToolDoc& doc, const QString& path, const CompactOptions& options) {
    const QByteArray native = QFile::encodeName(path);
    ToolFailure failure;
    // `quick` affects only the object and cross-reference streams; `recompress` uses the best
    // level either way.
    writeCompactFile(doc.ctx, doc.doc, native.constData(), options.recompress,
                     options.quick ? FZ_DEFLATE_BEST_SPEED : FZ_DEFLATE_BEST, failure);
    failure.raiseIfWriteFailed();
}

} // namespace pdf_detail
