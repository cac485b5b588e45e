#pragma once

#include <QWidget>

class BookOpener;
class NewTabbedView;
class WindowManager;

// The application window: frameless (the workspace draws its own buttons), 1100 x 700, centred,
// holding the tabbed workspace. The application-wide state lives in AppScope.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);

    // Applies the theme, fonts and locale to the application; call once before building views.
    static void configureApplication();

    // Opens the window in its normal state, whatever state a previous run left it in.
    void showCentred();

    // Opens each file in a reader tab (putting it on the shelf first) and brings the window to
    // the front; with no files it only brings the window to the front.
    void openFiles(const QStringList& files);

    WindowManager* windowManager() const { return _windowManager; }
    NewTabbedView* workspace() const { return _workspace; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WindowManager* _windowManager;
    NewTabbedView* _workspace;
    BookOpener* _opener;
};
