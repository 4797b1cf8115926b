#pragma once

#include <QDialog>

#include <memory>

class QKeyEvent;

namespace Ui {
class TForm2;
}

// The picture of how domain names expire. Created hidden at start-up and shown modally from the
// status guide's "?"; closing it only hides it, its content never changes.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

protected:
    // The dialog has no buttons: it closes with its close box or the system's close key only,
    // so Esc does nothing here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> controls_;
};
