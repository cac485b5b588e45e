/*
 * Starts the translation module and swaps a spinner page for the HomePage once Translator reports
 * that it is initialized.
 */
#include "ui/translation/views/translator_view.h"

#include "translation/views/translator.h"
#include "ui/common/app_theme.h"
#include "ui/common/busy_spinner.h"
#include "ui/translation/pages/home_page.h"

#include <QGridLayout>
#include <QStackedLayout>

TranslatorView::TranslatorView(QWidget* parent)
    : QWidget(parent)
    , _translator(new Translator(this)) {
    setObjectName(QStringLiteral("translationPanel"));
    _stack = new QStackedLayout(this);
    auto* waiting = new QWidget(this);
    auto* centre = new QGridLayout(waiting);
    auto* spinner = new BusySpinner(32, &ColorScheme::primary, waiting);
    spinner->setAccessibleName(tr("正在加载"));
    centre->addWidget(spinner, 0, 0, Qt::AlignCenter);
    _stack->addWidget(waiting);
    // Connected before initialize() so that a signal sent during that call is also caught. The
    // spinner page is deleted last, when the home page is already current; this relies on a single
    // emission.
    connect(_translator, &Translator::initialized, this, [this, waiting] {
        _home = new HomePage(this);
        _stack->addWidget(_home);
        _stack->setCurrentWidget(_home);
        delete waiting;
    });
    _translator->initialize();
}
