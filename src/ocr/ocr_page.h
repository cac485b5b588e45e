#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What recognition found on one page. Boxes are in page units (points from the displayed page's
// top-left, y down), as the engine gives real text, so the reader can treat both alike.
struct OcrChar {
    QString text; // one character, or a short cluster the recogniser did not split
    QRectF box;
};

struct OcrWord {
    QString text;
    QRectF box;
    QList<OcrChar> chars; // sharing the word's box by the characters' usual widths
    // Where the word's text starts on its baseline and the height of its line: with the
    // characters' boxes, what an invisible text layer needs to cover the printed word.
    QPointF origin;
    double lineHeight = 0;
    double confidence = 0; // 0..100
    int line = 0;          // words of one line of text share it; counted from 0 down the page
};

struct OcrPage {
    int pageNumber = 0;
    // Clockwise turn of the printed text on the displayed page (0, 90, 180 or 270): the
    // direction in which every word runs.
    int rotation = 0;
    QList<OcrWord> words;
};
