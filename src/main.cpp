#include "app/my_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MyApp::configureApplication();
    MyApp window;
    window.showCentred();
    return app.exec();
}
