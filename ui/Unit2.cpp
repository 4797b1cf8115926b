#include "Unit2.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "PixelFonts.h"
#include "WindowPlacement.h"
#include "ui_Unit2.h"

TForm2::TForm2(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    quenbrook::ui::PinFontsToPixels(*this);
}

TForm2::~TForm2() = default;

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        quenbrook::ui::CentreOnWorkArea(*this);
    }
    QDialog::showEvent(event);
}
