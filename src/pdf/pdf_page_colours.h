#pragma once

#include <QRgb>

// How the engine colours a page: as printed, or with the page's paper and ink moved to other
// colours. Text and drawings are mapped along the paper-to-ink axis with their hue kept (a red
// heading stays red on a dark page); raster images and shadings keep their own colours, darkened
// by `imageDim` (0: untouched, 1: the paper colour). A plain value; use it on any thread.
struct PdfPageColours {
    bool recolour = false;
    QRgb paper = 0xFFFFFFFF;
    QRgb ink = 0xFF000000;
    float imageDim = 0.0f;

    static PdfPageColours original() { return {}; }
    static PdfPageColours mapped(QRgb paper, QRgb ink, float imageDim = 0.0f) {
        return {true, paper, ink, imageDim};
    }
    // Reading at night: a dark grey sheet (black is harsh beside light glyphs), light grey ink,
    // photos a little darker so that they do not glare.
    static PdfPageColours night() { return mapped(0xFF202020, 0xFFD4D4D0, 0.15f); }
    // Easy on the eyes: sepia paper and dark brown ink.
    static PdfPageColours sepia() { return mapped(0xFFF4ECD8, 0xFF3B2F22); }

    friend bool operator==(const PdfPageColours& a, const PdfPageColours& b) {
        return a.recolour == b.recolour &&
               (!a.recolour || (a.paper == b.paper && a.ink == b.ink && a.imageDim == b.imageDim));
    }
};
