#pragma once

#include <QWidget>

#include "Unit1.h"
#include "Unit2.h"
#include "WhoisSettings.h"

class QPlainTextEdit;
class QToolButton;

namespace quenbrook::bench {

// The main window as the product builds it, shown in the offscreen platform, with one more
// server entry naming 127.0.0.1 chosen, so that its lookups reach the bench's own server on
// `settings.port` (the catalogue's hosts are never contacted).
class BenchWindow {
public:
    explicit BenchWindow(WhoisSettings settings = {});

    TForm1& Form1() { return form1_; }
    QPlainTextEdit& Memo1() const;
    QToolButton& LookupButton() const;
    QToolButton& SaveButton() const;
    QWidget& Child(const char* name) const;

    // Clicks "Domain Whois" the way a user does. The lookup goes on after this returns.
    void ClickLookup();

private:
    TForm2 form2_;
    TForm1 form1_;
};

}  // namespace quenbrook::bench
