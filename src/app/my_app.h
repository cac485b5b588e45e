#pragma once

#include "ui/home/book_opener.h"

#include <QWidget>

#include <functional>

class NewTabbedView;
class WindowManager;

// The application window: frameless (the workspace draws its own buttons), 1100 x 700, centred,
// holding the tabbed workspace; closing it keeps its place for the next start. The application-wide
// state lives in AppScope.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);

    // Applies the theme, fonts and locale to the application; call once before building views.
    static void configureApplication();

    // Opens the window in its normal state, whatever state a previous run left it in.
    void showCentred();
    // Opens the window where, as large as and maximised as it was when it last closed; centred
    // when that is not known or would lie off every screen.
    void showAsLastClosed();

    // Opens each file in a reader tab (putting it on the shelf first), at the page asked for,
    // and brings the window to the front; with no files it only brings the window to the front.
    void openFiles(const QList<BookToOpen>& books);

    // What the program does once its window is up, by the "启动设置" choice of AppSettings:
    // nothing more than the home tab, the book read last, or the file picker. Files named on the
    // command line take its place.
    void runStartupAction(const QString& startupAction);
    // The file picker of runStartupAction (tests replace it).
    void setFilePicker(std::function<QString(QWidget*)> pick) { _pickFile = std::move(pick); }

    WindowManager* windowManager() const { return _windowManager; }
    NewTabbedView* workspace() const { return _workspace; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Asks for a PDF file and opens it.
    void _pickAndOpen();

    WindowManager* _windowManager;
    NewTabbedView* _workspace;
    BookOpener* _opener;
    std::function<QString(QWidget*)> _pickFile;
};
