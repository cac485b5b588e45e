#pragma once

#include "support/file_helpers.h"
#include "ui/overlay_marker/marker_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

// The view model of `book` once its archive has been read.
inline std::unique_ptr<MarkerViewModel> loadedMarkerModel(const BookPtr& book) {
    auto vm = std::make_unique<MarkerViewModel>();
    QSignalSpy changed(vm.get(), &MarkerViewModel::changed);
    vm->loadArchive(book);
    EXPECT_TRUE(changed.wait(10000));
    EXPECT_TRUE(vm->archive());
    return vm;
}

// A document's view model whose archive has been read: a fresh, empty one in the test home's
// documents folder, which this removes first.
inline std::unique_ptr<MarkerViewModel> loadedMarkerModel(const QString& md5) {
    file_helpers::freshDocumentsDir();
    auto book = std::make_shared<Book>();
    book->md5 = md5;
    book->path = QStringLiteral("/books/a.pdf");
    return loadedMarkerModel(book);
}
