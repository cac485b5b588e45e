/*
 * Puts password protection on a PDF, or takes it off, by rewriting the whole document with
 * different MuPDF write options. Both jobs set up the output, open the input in a fresh context
 * and hand the document to saveWhole. Encrypting fills in two passwords and a permission mask,
 * while decrypting switches encryption off.
 */
#include "pdf/tools/detail/tool_run.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cstring>

namespace pdftools {

using namespace detail;

namespace {

// The limit counts UTF-8 bytes, not characters: 42 three-byte Chinese characters take 126 bytes
// and fit, 43 take 129 and fail. One byte stays free for the terminator.
void copyPassword(char (&field)[128], const QString& password) {
    const QByteArray utf8 = password.toUtf8();
    if (utf8.size() >= qsizetype(sizeof field))
        fail(PdfError::tr("密码过长（最多 127 个字节）"));
    std::memcpy(field, utf8.constData(), size_t(utf8.size()));
    field[utf8.size()] = '\0';
}

// 32 bytes from the system's cryptographic source, as text a PDF password can hold.
QString randomPassword() {
    // Eight words of 4 bytes become 44 Base64 characters, well within copyPassword's limit.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toBase64());
}

} // namespace

// With restrictions but no owner password, reusing the user password would give everyone who opens
// the file the owner's rights, so encrypt puts a random one in its place.
bool ownerPasswordMadeUp(const QString& ownerPassword, const Permissions& permissions) {
    return ownerPassword.isEmpty() && permissions.restricts();
}

void encrypt(const QString& input, const QString& userPassword, const QString& ownerPassword,
             const Permissions& permissions, const Output& output, const Progress& progress) {
    if (userPassword.isEmpty() && ownerPassword.isEmpty())
        fail(PdfError::tr("请输入密码"));
    pdf_write_options options = writeOptions();
    options.do_encrypt = PDF_ENCRYPT_AES_256;
    copyPassword(options.upwd_utf8, userPassword);
    copyPassword(options.opwd_utf8, ownerPasswordMadeUp(ownerPassword, permissions)
                                        ? randomPassword()
                                    : ownerPassword.isEmpty() ? userPassword
                                                              : ownerPassword);
    int allowed = ~3; // bits 1 and 2 must be zero; every other bit grants
    // Each refusal clears a pair of bits: without printing, 0xFFFFFFFC becomes 0xFFFFF7F8.
    if (!permissions.print)
        allowed &= ~(PDF_PERM_PRINT | PDF_PERM_PRINT_HQ);
    if (!permissions.copy)
        allowed &= ~PDF_PERM_COPY;
    if (!permissions.modify)
        allowed &= ~(PDF_PERM_MODIFY | PDF_PERM_ASSEMBLE);
    if (!permissions.annotate)
        allowed &= ~(PDF_PERM_ANNOTATE | PDF_PERM_FORM);
    options.permissions = allowed;

    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    saveWhole(*doc, out, options, progress);
}

void decrypt(const QString& input, const QString& password, const Output& output,
             const Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input, password);
    if (!doc->isEncrypted())
        fail(PdfError::tr("此文件没有加密：%1").arg(QFileInfo(input).fileName()));
    pdf_write_options options = writeOptions();
    // Set explicitly because MuPDF has a separate value that keeps a document's existing
    // encryption.
    options.do_encrypt = PDF_ENCRYPT_NONE;
    saveWhole(*doc, out, options, progress);
}

} // namespace pdftools
