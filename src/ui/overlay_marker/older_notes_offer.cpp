/*
 * Opens a question box each time the marker model emits olderNotesFound(), and calls
 * acceptOlderNotes() on that model only when the load button is the one clicked.
 */
#include "ui/overlay_marker/older_notes_offer.h"

#include "ui/overlay_marker/marker_view_model.h"

#include <QMessageBox>
#include <QPushButton>

OlderNotesOffer::OlderNotesOffer(MarkerViewModel* marker, QWidget* parent)
    : QObject(parent)
    , _marker(marker)
    , _parent(parent) {
    connect(marker, &MarkerViewModel::olderNotesFound, this, &OlderNotesOffer::_ask);
}

void OlderNotesOffer::_ask() {
    auto* box =
        new QMessageBox(QMessageBox::Question, tr("旧版本的批注"),
                        tr("发现此文档旧版本的批注，是否载入？"), QMessageBox::NoButton, _parent);
    // open() returns at once, so the box has to outlive this call: it lives on the heap and
    // deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    QPushButton* load = box->addButton(tr("载入"), QMessageBox::AcceptRole);
    box->addButton(tr("取消"), QMessageBox::RejectRole);
    box->setDefaultButton(load);
    connect(box, &QMessageBox::buttonClicked, _marker, [marker = _marker, load](auto* clicked) {
        if (clicked == load)
            marker->acceptOlderNotes();
    });
    box->open();
}
