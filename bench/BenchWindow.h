#pragma once

#include <QWidget>

#include "Startup.h"
#include "Unit1.h"
#include "whois/WhoisSettings.h"

class QPlainTextEdit;
class QToolButton;

namespace quenbrook::bench {

// The windows as the program's start builds them, the main window shown in the offscreen
// platform with one more server entry naming 127.0.0.1 chosen, so that its lookups reach the
// bench's own server on `settings.port` (the catalogue's hosts are never contacted).
class BenchWindow {
public:
    explicit BenchWindow(WhoisSettings settings = {});

    TForm1& Form1() { return startup_.Form1(); }
    QPlainTextEdit& Memo1() const;
    QToolButton& LookupButton() const;
    QToolButton& SaveButton() const;
    QWidget& Child(const char* name) const;

    // Clicks "Domain Whois" the way a user does. The lookup goes on after this returns.
    void ClickLookup();

private:
    ui::Startup startup_;
};

}  // namespace quenbrook::bench
