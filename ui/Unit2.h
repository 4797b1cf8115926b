#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TForm2;
}

// The picture of how domain names expire. Created hidden at start-up and shown modally from the
// status guide's "?"; closing it only hides it, its content never changes. It has no buttons:
// its close box, the system's close key and Esc close it.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

private:
    std::unique_ptr<Ui::TForm2> controls_;
};
