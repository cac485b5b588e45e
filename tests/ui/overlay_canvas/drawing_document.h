#pragma once

#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace drawing_test {

inline BookPtr book(const QString& md5) {
    auto b = std::make_shared<Book>();
    b->md5 = md5;
    b->name = md5 + QStringLiteral(".pdf");
    b->path = QStringLiteral("/books/") + b->name;
    return b;
}

// A digest no other document of the test run has: each document starts with an empty archive
// (a document saves its archive when it closes).
inline QString freshMd5() {
    static int count = 0;
    return QStringLiteral("%1").arg(++count, 32, 16, QLatin1Char('0'));
}

// One open document: its two models with a loaded, empty archive and the tool manager.
struct Document {
    explicit Document(const QString& md5 = freshMd5()) {
        QSignalSpy loaded(&marker, &MarkerViewModel::changed);
        marker.loadArchive(book(md5));
        EXPECT_TRUE(loaded.wait(10000));
        drawing.initToolManager(&marker);
    }
    ToolManager& manager() { return *drawing.toolManager(); }
    // One drag through view positions (pixels from the page's top-left) at `scale`.
    void drag(int page, double scale, const QList<QPointF>& positions) {
        manager().handlePanStart({positions.first()}, page, scale);
        for (qsizetype i = 1; i < positions.size(); ++i)
            manager().handlePanUpdate({positions[i]});
        manager().handlePanEnd();
    }
    // A finished stroke put on the page as a tool would (with its history entry).
    StrokePtr add(int page, QList<QPointF> points, std::shared_ptr<Tool> tool = nullptr) {
        auto stroke = std::make_shared<Stroke>(std::move(points), page,
                                               Paint{0xFF2196F3, PaintingStyle::stroke, 2},
                                               tool ? tool : std::make_shared<Pen>());
        marker.addStroke(stroke, page);
        return stroke;
    }
    QList<StrokePtr> strokes(int page) const {
        const QList<StrokePtr>* list = marker.archive()->strokes.list(page);
        return list ? *list : QList<StrokePtr>();
    }

    MarkerViewModel marker;
    DrawingViewModel drawing;
};

} // namespace drawing_test
