#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class PdfPageText;

// How much of a page's text recognition got back, as OCR accuracy is usually counted.
namespace word_accuracy {

// The words of `text`: runs of letters and digits (a Chinese character is a word of its own);
// punctuation and spacing are not words.
QStringList words(const QString& text);

// The share of the reference's words that the recognised text has too, each counted as often
// as it occurs in both, whatever its case (0..1; 1 for an empty reference).
double accuracy(const QString& reference, const QString& recognised);

struct Word {
    QString text;
    QRectF box; // page units
};
// The words of a page's text with the union of their character boxes.
QList<Word> boxedWords(const PdfPageText& text);

} // namespace word_accuracy
