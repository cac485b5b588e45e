/*
 * Builds the home screen and joins its controls to the view model it shares with the shelf.
 * Sorting and syncing go straight to the model, and its changed signal comes back to
 * _markActiveSort here and to the cards in BookshelfWidget. Added files go through the shelf's own
 * importer, so picked and dropped files report their outcome the same way. The books are read
 * once, after the first show event, not in the constructor.
 */
#include "ui/home/dashboard_screen.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/common/menu_style.h"
#include "ui/common/tab_requests.h"
#include "ui/home/book_opener.h"
#include "ui/home/bookshelf_widget.h"
#include "ui/home/navigation_rail.h"
#include "ui/home/vm/app_scope.h"
#include "ui/home/vm/book_importer.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/pdftools/pdf_tools_screen.h"
#include "ui/settings/settings_screen.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

DashboardScreen::DashboardScreen()
    : DashboardScreen(AppScope::dashboardViewModel(), AppScope::coverLoader()) {}

// The view model is used but not owned, so it must outlive the screen. The file picker starts as
// BookOpener::pickPdf, and setFilePicker can replace it before the add button is used.
DashboardScreen::DashboardScreen(DashboardViewModel* viewModel, CoverLoader* coverLoader,
                                 QWidget* parent)
    : QWidget(parent)
    , _viewModel(viewModel)
    , _rail(new NavigationRail(this))
    , _shelf(new BookshelfWidget(viewModel, coverLoader, this))
    , _sync(new QPushButton(tr("同步"), this))
    , _sort(new QToolButton(this))
    , _sortMenu(new QMenu(this))
    , _add(new QPushButton(tr("添加"), this))
    , _pickFile(BookOpener::pickPdf) {
    setAutoFillBackground(true);

    auto* title = new QLabel(tr("我的文件"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);

    _sync->setAccessibleName(_sync->text());
    _sync->setFlat(true);
    _sync->setCursor(Qt::PointingHandCursor);
    _sync->setFixedHeight(40);

    _sort->setIconSize({22, 22});
    _sort->setFixedSize(40, 40);
    _sort->setAutoRaise(true);
    _sort->setToolTip(tr("排序方式"));
    _sort->setAccessibleName(_sort->toolTip());
    for (SortOption option : kSortOptions) {
        QAction* action = _sortMenu->addAction(sortOptionLabel(option));
        action->setCheckable(true);
        // _markActiveSort reads the option back from this number to tell which action stands for
        // which order.
        action->setData(int(option));
        // Qt flips a checkable action's tick when it is triggered, even if it was already the
        // active one. The tick is put right when the model's changed signal reaches
        // _markActiveSort.
        connect(action, &QAction::triggered, this,
                [this, option] { _viewModel->setSortOption(option); });
    }
    // Opens the menu at the button's lower left corner; the 40 is the button's fixed height, so
    // the two must change together.
    connect(_sort, &QToolButton::clicked, this,
            [this] { _sortMenu->popup(_sort->mapToGlobal(QPoint(0, 40))); });

    _add->setAccessibleName(_add->text());
    _add->setCursor(Qt::PointingHandCursor);
    _add->setFixedHeight(40);

    AppTheme::follow(this, [this] { _restyle(); });

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(_sync);
    header->addWidget(_sort);
    header->addWidget(_add);

    auto* main = new QVBoxLayout;
    main->setContentsMargins(24, 32, 24, 24);
    main->setSpacing(24);
    main->addLayout(header);
    main->addWidget(_shelf, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_rail);
    layout->addLayout(main, 1);

    connect(_rail, &NavigationRail::itemPressed, this, &DashboardScreen::_openNewTab);
    connect(_sync, &QPushButton::clicked, _viewModel, &DashboardViewModel::updateCurrentBook);
    connect(_add, &QPushButton::clicked, this, &DashboardScreen::_addBook);
    connect(_viewModel, &DashboardViewModel::changed, this, &DashboardScreen::_markActiveSort);
    // Sets the ticks and arrow for the order the model already has, since no changed signal has
    // come yet.
    _markActiveSort();
}

// The Window colour is what the automatic background fill paints. The 20 pixel radius in both
// style sheets is half the buttons' fixed height of 40, which gives them fully round ends; a new
// height needs a new radius.
void DashboardScreen::_restyle() {
    const ColorScheme& theme = AppTheme::current();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.surfaceContainerLowest);
    setPalette(palette);
    _sync->setStyleSheet(
        QStringLiteral(
            "QPushButton{border:none;border-radius:20px;padding:0 16px;color:%1;font-size:14px;}"
            "QPushButton:hover{background:%2;}")
            .arg(theme.primary.name(), theme.primaryContainer.name()));
    _sort->setIcon(Icons::icon(Icons::sort, theme.onSurfaceVariant, 22));
    _sortMenu->setStyleSheet(
        themedMenuStyle(QStringLiteral("padding:4px 0;"),
                        QStringLiteral("font-size:14px;padding:0 24px;min-height:40px;")));
    _add->setStyleSheet(
        QStringLiteral(
            "QPushButton{border:none;border-radius:20px;padding:0 24px;background:%1;color:%2;"
            "font-size:14px;font-weight:500;}"
            "QPushButton:hover{background:%3;}")
            .arg(theme.primary.name(), theme.onPrimary.name(), theme.primary.lighter(112).name()));
}

// Builds each text afresh from its label, so arrows don't pile up over repeated calls. setChecked
// does not emit triggered, so updating the ticks never calls setSortOption again.
void DashboardScreen::_markActiveSort() {
    const bool ascending = _viewModel->sortDirection() == SortDirection::ascending;
    for (QAction* action : _sortMenu->actions()) {
        const auto option = SortOption(action->data().toInt());
        const bool active = option == _viewModel->sortOption();
        action->setChecked(active);
        action->setText(
            sortOptionLabel(option) +
            (active ? (ascending ? QStringLiteral(" ↑") : QStringLiteral(" ↓")) : QString()));
    }
    _sort->setAccessibleDescription((ascending ? tr("%1，升序") : tr("%1，降序"))
                                        .arg(sortOptionLabel(_viewModel->sortOption())));
}

void DashboardScreen::showEvent(QShowEvent*) {
    if (_loaded)
        return;
    // Show events come again whenever the screen is hidden and shown, so the flag is set as soon
    // as the load is queued and later ones do nothing. The queued call is tied to the view model
    // and holds no pointer to the screen, so it still runs if the screen has closed by then.
    _loaded = true;
    // After the first frame, so the window appears before the shelf is read; a file opened at
    // start may have had it read already, and its book is the one on the shelf.
    QTimer::singleShot(0, _viewModel, [viewModel = _viewModel] {
        if (!viewModel->isLoaded())
            viewModel->loadBooks();
    });
}

// The ids are those NavigationRail gives its items; an unknown one does nothing, so a new rail
// item needs a branch here too.
void DashboardScreen::_openNewTab(const QString& id) {
    if (id == QLatin1String("tools"))
        TabRequests::installed()->openScreen([] { return new PDFToolsScreen; },
                                             NavigationRail::tr("PDF 工具"));
    else if (id == QLatin1String("settings"))
        SettingsScreen::open();
}

void DashboardScreen::_addBook() {
    const QString picked = _pickFile(this);
    if (picked.isEmpty())
        return;
    // The absolute path is stored in the book and used for the duplicate check, so it must not
    // depend on the working directory.
    const QString path = QFileInfo(picked).absoluteFilePath();
    _shelf->importer()->importBook(path, BookImporter::pickedName(path), QString());
}
