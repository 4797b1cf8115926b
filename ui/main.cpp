#include <QApplication>

#include "StartUp.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char** argv) {
    // Every run starts the same way: Qt sees the program's name only, never its arguments.
    static_cast<void>(argc);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    quenbrook::ui::PrepareApplication();

    // The expiry dialog lives from here to the end, hidden until the "?" asks for it; the main
    // window, whose creation sets up the save dialog, is handed it.
    TForm2 Form2;
    TForm1 Form1(Form2);
    Form1.show();
    return QApplication::exec();
}
