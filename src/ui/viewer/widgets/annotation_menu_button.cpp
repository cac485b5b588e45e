#include "ui/viewer/widgets/annotation_menu_button.h"

#include "ui/common/icons.h"
#include "ui/common/menu_style.h"
#include "ui/viewer/widgets/annotation_export_action.h"
#include "ui/viewer/widgets/annotation_transfer_actions.h"
#include "ui/viewer/widgets/notes_export_action.h"

#include <QKeyEvent>
#include <QMenu>

AnnotationMenuButton::AnnotationMenuButton(const QString& bookPath, MarkerViewModel* marker,
                                           DocumentSession* session, AnnotationImporter* importer,
                                           QWidget* parent)
    : TopBarButton(Icons::importExport, tr("批注的导入与导出"), parent)
    , _menu(new QMenu(this)) {
    auto* transfer = new AnnotationTransferActions(importer, this);
    _menu->addAction(new AnnotationExportAction(bookPath, marker, session, this));
    _menu->addAction(new NotesExportAction(session, marker, this));
    _menu->addAction(transfer->exportXfdfAction());
    _menu->addSeparator();
    _menu->addAction(transfer->importOwnAction());
    _menu->addAction(transfer->importOtherAction());
    _menu->addAction(transfer->importXfdfAction());
    // An entry a screen reader presses triggers without the menu closing itself.
    connect(_menu, &QMenu::triggered, _menu, &QMenu::close);
    // A command, not a toggle; its menu opens without holding up the event loop, which the
    // button's own menu (setMenu) would do.
    setCheckable(false);
    connect(this, &QToolButton::clicked, this, &AnnotationMenuButton::_openMenu);
}

void AnnotationMenuButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        _openMenu();
        return;
    default:
        TopBarButton::keyPressEvent(event);
    }
}

void AnnotationMenuButton::_openMenu() {
    _menu->setStyleSheet(themedMenuStyle(QStringLiteral("padding:4px 0;"),
                                         QStringLiteral("font-size:13px;padding:6px 20px;")));
    // Right-aligned under the button, which sits at the bar's right end.
    _menu->popup(mapToGlobal(QPoint(width() - _menu->sizeHint().width(), height())));
    // The keyboard lands on the first entry, as in any opened menu.
    _menu->setActiveAction(_menu->actions().constFirst());
}
