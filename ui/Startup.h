#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "route/LookupSettings.h"

class QIcon;

namespace quenbrook::ui {

// The window icon at every size the program carries.
QIcon WindowIcon();

// The program's start once its QApplication exists, written once for every program that opens
// these windows: the application's name, its desktop entry, the window icon, the faces and no
// state kept between runs, then the two windows in the order the start makes them. Qt's
// application display name is left unset on purpose: Qt would append it to every window's
// caption. Showing the main window is left to the caller, so that a caller can watch it before
// its first frame.
class Startup {
public:
    // The product passes nothing; the settings let the bench and the screenshots send the
    // lookups to loopback servers.
    explicit Startup(LookupSettings settings = {});

    TForm1& Form1() { return form1_; }
    const TForm1& Form1() const { return form1_; }
    // Hidden until the main window's "?" asks for it, and alive until the end.
    TForm2& Form2() { return form2_; }

private:
    // The first member, so that the application is set up before either window is built:
    // the windows take their faces from it.
    struct ApplicationSetUp {
        ApplicationSetUp();
    };

    ApplicationSetUp setUp_;
    TForm2 form2_;
    // Its creation sets up the save dialog; it is handed the expiry dialog.
    TForm1 form1_;
};

}  // namespace quenbrook::ui
