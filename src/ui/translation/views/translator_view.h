#pragma once

#include <QWidget>

class HomePage;
class QStackedLayout;
class Translator;

// The translation module as the reader's right panel shows it: a progress indicator while the
// module starts (`Translator::initialize`), then its host page, whether the start succeeded or
// not.
class TranslatorView : public QWidget {
    Q_OBJECT
public:
    explicit TranslatorView(QWidget* parent = nullptr);

    // The host page once the module has started; null before.
    HomePage* homePage() const { return _home; }

private:
    Translator* _translator = nullptr;
    QStackedLayout* _stack = nullptr;
    HomePage* _home = nullptr;
};
