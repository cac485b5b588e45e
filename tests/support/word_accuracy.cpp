/*
 * Splits text into words and scores recognised text by how many reference words it holds, ignoring
 * their order. Both sides of accuracy() go through words(), so the same splitting rules apply to
 * each. boxedWords() uses the same letter-or-digit test but works by index, to keep each character
 * paired with its box.
 */
#include "support/word_accuracy.h"

#include "pdf/pdf_page_text.h"

#include <QHash>

namespace word_accuracy {

namespace {

bool isHan(QChar c) {
    return c.script() == QChar::Script_Han;
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() && !isHan(c);
}

} // namespace

QStringList words(const QString& text) {
    QStringList result;
    QString current;
    for (const QChar c : text) {
        if (isWordChar(c)) {
            current += c;
            continue;
        }
        if (!current.isEmpty())
            result.append(std::exchange(current, {}));
        if (isHan(c))
            result.append(QString(c));
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

double accuracy(const QString& reference, const QString& recognised) {
    const QStringList expected = words(reference);
    if (expected.isEmpty())
        return 1;
    QHash<QString, int> found;
    // Small capitals print as capitals: case is not what a reader of the scan can tell.
    for (const QString& word : words(recognised))
        ++found[word.toCaseFolded()];
    int matched = 0;
    for (const QString& word : expected)
        if (int& left = found[word.toCaseFolded()]; left > 0) {
            // Uses up one recognised copy per match: reference "a a b" against "a b b" matches one
            // a and one b, which gives 2/3.
            --left;
            ++matched;
        }
    return double(matched) / expected.size();
}

QList<Word> boxedWords(const PdfPageText& text) {
    QList<Word> result;
    const QString& chars = text.text();
    Word current;
    // Runs one step past the last character, so a word that ends the text is closed by the same
    // branch as the others.
    for (int i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && isWordChar(chars[i])) {
            current.text += chars[i];
            current.box = current.box.isNull() ? text.charBoxes().value(i)
                                               : current.box.united(text.charBoxes().value(i));
        } else if (!current.text.isEmpty()) {
            result.append(std::exchange(current, {}));
        }
    }
    return result;
}

} // namespace word_accuracy
