#pragma once

#include <QObject>

class MarkerViewModel;
class QWidget;

// Asks whether to take the notes of an earlier version of the opened file when the marker model
// finds some, without stopping the reader: the question is a window-modal box of its own, open
// until answered, and "载入" adds the notes.
class OlderNotesOffer : public QObject {
    Q_OBJECT
public:
    OlderNotesOffer(MarkerViewModel* marker, QWidget* parent);

private:
    void _ask();

    MarkerViewModel* _marker;
    QWidget* _parent;
};
