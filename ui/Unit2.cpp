#include "Unit2.h"

#include "look/PixelFonts.h"
#include "placement/CentredWindow.h"
#include "ui_Unit2.h"

TForm2::TForm2(QWidget* parent) : QDialog(parent), controls_(std::make_unique<Ui::TForm2>()) {
    controls_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    quenbrook::ui::PinFontsToPixels(*this);
    new quenbrook::ui::CentredWindow(*this);
}

TForm2::~TForm2() = default;
