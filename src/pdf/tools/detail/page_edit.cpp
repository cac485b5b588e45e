/*
 * Adds content streams to an existing page, gives it its own Resources, and finds its transform as
 * shown. Both add functions go through addStream, which differs only in whether the data is
 * already compressed. Errors are passed on to the caller's fz_try.
 */
#include "pdf/tools/detail/page_edit.h"

#include <cstring>

namespace pdftools::detail {

namespace {

void addStream(fz_context* ctx, pdf_document* doc, pdf_obj* page, const unsigned char* data,
               size_t size, bool deflated, bool atFront) {
    fz_buffer* buffer = nullptr;
    pdf_obj* stream = nullptr;
    pdf_obj* filter = nullptr;
    fz_var(buffer);
    fz_var(stream);
    fz_var(filter);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, data, size);
        if (deflated) {
            // Marks the bytes as Flate data. Without this entry a reader would take the compressed
            // bytes for page operators.
            filter = pdf_new_dict(ctx, doc, 1);
            pdf_dict_put(ctx, filter, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        }
        stream = pdf_add_stream(ctx, doc, buffer, filter, deflated);
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        if (pdf_is_array(ctx, contents)) {
            if (atFront)
                pdf_array_insert(ctx, contents, stream, 0);
            else
                pdf_array_push(ctx, contents, stream);
        } else {
            // A single stream is turned into an array: [new, old] when atFront, otherwise [old,
            // new], and just [new] for a page without contents.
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
        // Runs on success too: the page and the document hold their own references by then.
        pdf_drop_obj(ctx, filter);
        pdf_drop_obj(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

} // namespace

// `text` must end with a null character, which sets its length.
void addContent(fz_context* ctx, pdf_document* doc, pdf_obj* page, const char* text, bool atFront) {
    addStream(ctx, doc, page, reinterpret_cast<const unsigned char*>(text), strlen(text), false,
              atFront);
}

void addDeflatedContent(fz_context* ctx, pdf_document* doc, pdf_obj* page,
                        const unsigned char* deflated, size_t size, bool atFront) {
    addStream(ctx, doc, page, deflated, size, true, atFront);
}

pdf_obj* ownResources(fz_context* ctx, pdf_document* doc, pdf_obj* page) {
    pdf_obj* resources = pdf_dict_get(ctx, page, PDF_NAME(Resources));
    if (!resources) {
        pdf_obj* inherited = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
        resources = inherited ? pdf_copy_dict(ctx, inherited) : pdf_new_dict(ctx, doc, 1);
        // The page takes over the reference, so callers get a borrowed object and must not drop
        // it.
        pdf_dict_put_drop(ctx, page, PDF_NAME(Resources), resources);
    }
    return resources;
}

ShownPage shownPage(fz_context* ctx, pdf_document* doc, int index) {
    ShownPage result;
    result.page = pdf_lookup_page_obj(ctx, doc, index);
    pdf_page_obj_transform(ctx, result.page, &result.shown, &result.ctm);
    // The box comes back in content space and is mapped with the ctm filled in by the same call.
    result.shown = fz_transform_rect(result.shown, result.ctm);
    return result;
}

} // namespace pdftools::detail
