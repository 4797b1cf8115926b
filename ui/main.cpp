#include <QApplication>

#include "Startup.h"

int main(int argc, char** argv) {
    // Every run starts the same way: Qt sees the program's name only, never its arguments.
    static_cast<void>(argc);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    quenbrook::ui::Startup start;
    start.Form1().show();
    return QApplication::exec();
}
