#pragma once

#include "domain/models/marker.h"
#include "pdf/pdf_match_painter.h"

#include <QList>
#include <QRectF>

class MarkerViewModel;
class QPainter;

// Drawing of text markers over a page.
//
// A marker keeps its rectangles in page space, one (left, top), (right, bottom) pair of points
// per line; a marker read from an older file has one pair, and an odd last point is ignored.
// Everything is drawn in layout units (page points scaled by the zoom), so line widths, dashes,
// dots and waves grow with the page.

// The marker's rectangles in page units, cut to the page; rectangles that miss the page are left
// out. What is drawn and what takes a click.
QList<QRectF> markerRectsInPageUnits(const Marker& marker, const PdfPageGeometry& page);

// Draws one rectangle of a marker, in page units on a canvas that maps page units to the view.
void drawMarkerRect(QPainter& canvas, const Marker& marker, const QRectF& rect);

// Draws the page's markers, in list order, over the page drawn into `pageRect` (view pixels).
void paintMarkers(const MarkerViewModel& model, QPainter& canvas, const QRectF& pageRect,
                  const PdfPageGeometry& page);

// paintMarkers as a page paint callback of the PDF view; paints nothing once the model is gone.
PdfPagePainter markerPainter(const MarkerViewModel& model);
