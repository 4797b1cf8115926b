#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>
#include <QtDebug>

#include <exception>
#include <string>
#include <utility>

#include "Unit2.h"
#include "Version.h"
#include "accessibility/Accessibility.h"
#include "adapters/MemoResultStorage.h"
#include "adapters/QtBackgroundRunner.h"
#include "adapters/QtSaveDialog.h"
#include "catalogue/ServerCatalogue.h"
#include "desktop/ErrorBox.h"
#include "desktop/Links.h"
#include "hint/FlatHint.h"
#include "look/DevicePixelFrameStyle.h"
#include "look/FocusMark.h"
#include "look/PixelFonts.h"
#include "look/WindowColours.h"
#include "placement/CentredWindow.h"
#include "result/ResultSaver.h"
#include "result/ResultText.h"
#include "route/LookupSettings.h"
#include "route/ProductLookup.h"
#include "ui_Unit1.h"

namespace {

// One character per byte: the entries and the domain reach the core as the bytes shown.
std::string BytesOf(const QString& text) {
    return text.toLatin1().toStdString();
}

constexpr int kTabHeight = 19;

// Runs first in the constructor's member list: the result text is built on Memo1, which exists
// only once the controls have been set up.
std::unique_ptr<Ui::TForm1> SetUpControls(QWidget& window) {
    auto controls = std::make_unique<Ui::TForm1>();
    controls->setupUi(&window);
    return controls;
}

}  // namespace

TForm1::TForm1(TForm2& expiryDialog, QWidget* parent)
    : TForm1(expiryDialog, quenbrook::LookupSettings{}, parent) {}

TForm1::TForm1(TForm2& expiryDialog, quenbrook::LookupSettings settings, QWidget* parent)
    : QWidget(parent),
      Form2(expiryDialog),
      controls_(SetUpControls(*this)),
      FlatHint1(std::make_unique<quenbrook::ui::FlatHint>()),
      IdAntiFreeze1(std::make_unique<quenbrook::ui::QtBackgroundRunner>()),
      SaveTextFileDialog1(std::make_unique<quenbrook::ui::QtSaveDialog>(this)),
      resultStorage_(std::make_unique<quenbrook::ui::MemoResultStorage>(*controls_->Memo1)),
      resultText_(
          std::make_unique<quenbrook::ResultText>(*resultStorage_, [this] { Memo1Change(); })),
      IdWhois1(std::make_unique<quenbrook::ProductLookup>(std::move(settings), *resultText_,
                                                          *IdAntiFreeze1)),
      saver_(std::make_unique<quenbrook::ResultSaver>(*resultText_, *SaveTextFileDialog1)) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    quenbrook::ui::PinFontsToPixels(*this);

    // Colours of the desktop's theme, which a .ui file can only give as fixed values.
    quenbrook::ui::PaintOnReadableFace(*this);
    QPalette link = controls_->Label1->palette();
    link.setColor(QPalette::WindowText, quenbrook::ui::AccentOnFace(*this));
    controls_->Label1->setPalette(link);
    quenbrook::ui::KeepFramesOnDevicePixels(*this);
    new quenbrook::ui::FocusMark(*this);

    // The tab bar is reached with the mouse only, like the tabs it stands for.
    controls_->RzPageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    controls_->RzPageControl1->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { height: %1px; }").arg(kTabHeight));

    // uic drops carriage returns from .ui strings, so the guide is declared with line feeds
    // and gets the carriage returns that break the lines of its hint here.
    controls_->Label9->setToolTip(
        controls_->Label9->toolTip().replace(QLatin1Char('\n'), QLatin1Char('\r')));

    // The version and the maker's addresses are chosen when the program is configured.
    setWindowTitle(QString::fromLatin1(quenbrook::kApplicationTitle));
    controls_->Label3->setText(QString::fromLatin1(quenbrook::kVersionCaption));
    controls_->Label1->setText(controls_->Label1->text() + quenbrook::ui::MakerWebAddressText());
    controls_->Label1->setToolTip(controls_->Label1->text());
    controls_->Label11->setText(quenbrook::ui::MakerWebAddressText());
    controls_->Label8->setText(quenbrook::ui::MakerCreditLine());

    controls_->DonainComboBox->SetEntries(quenbrook::WhoisServerEntries);
    IdWhois1->SetBusyHandler([this](bool busy) { controls_->BusyStrip1->setVisible(busy); });
    IdWhois1->SetProgressHandler([this](const quenbrook::LookupProgress& progress) {
        controls_->BusyStrip1->ShowProgress(progress);
    });
    IdWhois1->SetOutcomeHandler([this](quenbrook::LookupOutcome end) {
        ShowRdapNote(end == quenbrook::LookupOutcome::Unanswered);
    });
    ConnectHandlers();

    new quenbrook::ui::CentredWindow(*this);
    // Selected, so that the first name typed replaces the sample.
    controls_->hname->setFocus();
    controls_->hname->selectAll();
    controls_->ActionAskRegistry->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    controls_->FindText->installEventFilter(this);
    quenbrook::ui::NameControlsForAccessibility(*this);
    // The guide's own text stays as it is; the keys that reach it without the mouse are told here.
    controls_->Label9->setAccessibleDescription(
        controls_->Label9->accessibleDescription() +
        QStringLiteral("\n\nF1 shows this guide; F1 again while it shows opens the picture."));
    controls_->BusyStrip1->StopButton()->setAccessibleDescription(
        QStringLiteral("Stops the lookup that waits, keeping what has arrived (Esc)"));
    rdapDescription_ = controls_->RdapBtn->accessibleDescription();
    FormCreate();
}

// The workers use the lookup and this window: both must outlive them.
TForm1::~TForm1() {
    EndWaitingLookups();
}

void TForm1::ConnectHandlers() {
    connect(controls_->g_infoClick, &QToolButton::clicked, this, &TForm1::g_infoClickClick);
    connect(controls_->Memo1, &QPlainTextEdit::textChanged, this, &TForm1::Memo1Change);
    connect(controls_->SaveBtn, &QToolButton::clicked, this, &TForm1::SaveBtnClick);
    connect(controls_->DonainComboBox, &QComboBox::currentIndexChanged, this,
            &TForm1::DonainComboBoxChange);
    connect(controls_->RzBitBtn2, &QToolButton::clicked, this, &TForm1::RzBitBtn2Click);
    connect(controls_->RzBitBtn1, &QToolButton::clicked, this, &TForm1::RzBitBtn1Click);
    connect(controls_->Label9, &quenbrook::ui::ClickableLabel::clicked, this, &TForm1::Label9Click);
    connect(controls_->Label1, &quenbrook::ui::ClickableLabel::clicked, this, &TForm1::Label1Click);
    connect(controls_->Label11, &quenbrook::ui::ClickableLabel::clicked, this,
            &TForm1::Label11Click);
    connect(controls_->Image2, &quenbrook::ui::ClickableLabel::clicked, this, &TForm1::Image2Click);
    connect(controls_->Label12, &quenbrook::ui::ClickableLabel::clicked, this,
            &TForm1::Label12Click);
    connect(controls_->RzBitBtn3, &QToolButton::clicked, this, &TForm1::RzBitBtn3Click);
    connect(controls_->RdapBtn, &QToolButton::clicked, this, &TForm1::RdapBtnClick);
    connect(controls_->BusyStrip1, &quenbrook::ui::BusyStrip::stopRequested, this,
            &TForm1::BusyStrip1StopRequested);
    connect(&resultStorage_->Slices(), &quenbrook::ui::MemoFill::progressed, controls_->BusyStrip1,
            &quenbrook::ui::BusyStrip::ShowFilling);
    connect(&resultStorage_->Slices(), &quenbrook::ui::MemoFill::cutLinesShown, controls_->CutNote,
            &QWidget::setVisible);

    connect(controls_->ActionSave, &QAction::triggered, this, &TForm1::ActionSaveExecute);
    connect(controls_->ActionFind, &QAction::triggered, this, &TForm1::ActionFindExecute);
    connect(controls_->ActionFindAgain, &QAction::triggered, this,
            [this] { FindInResults(false); });
    connect(controls_->ActionFindBack, &QAction::triggered, this, [this] { FindInResults(true); });
    connect(controls_->ActionAskRegistry, &QAction::triggered, this,
            &TForm1::ActionAskRegistryExecute);
    connect(controls_->ActionGuide, &QAction::triggered, this, &TForm1::ActionGuideExecute);
    connect(controls_->ActionEscape, &QAction::triggered, this, &TForm1::ActionEscapeExecute);
    connect(controls_->FindNext, &QToolButton::clicked, this, [this] { FindInResults(false); });
    connect(controls_->FindPrevious, &QToolButton::clicked, this, [this] { FindInResults(true); });
    connect(controls_->FindText, &QLineEdit::textEdited, this, [this] {
        // Typing refines the match in place rather than moving on to the next one; a text that
        // is nowhere leaves the last match selected.
        const QTextCursor match = controls_->Memo1->textCursor();
        QTextCursor from = match;
        from.setPosition(match.selectionStart());
        controls_->Memo1->setTextCursor(from);
        if (!FindInResults(false)) {
            controls_->Memo1->setTextCursor(match);
        }
    });
    connect(controls_->RzPageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!OnLookupPage()) {
            CloseFindBar();
        }
    });
}

void TForm1::FormCreate() {
    quenbrook::SetUpSaveDialog(*SaveTextFileDialog1);
}

void TForm1::g_infoClickClick() {
    StartLookup({quenbrook::LookupWay::ChosenServer,
                 BytesOf(controls_->DonainComboBox->currentText()),
                 BytesOf(controls_->hname->text())});
}

void TForm1::RdapBtnClick() {
    // RDAP takes the name in UTF-8, whatever the field's single-byte form would be; the
    // server list plays no part, the bootstrap file names the registry.
    StartLookup(
        {quenbrook::LookupWay::Registry, {}, controls_->hname->text().toUtf8().toStdString()});
}

void TForm1::StartLookup(const quenbrook::LookupRequest& request) {
    // The answer going in is not held up: the press is refused, and the strip says so.
    if (resultText_->Filling()) {
        controls_->BusyStrip1->ShowRefusedWhileFilling();
    }
    ShowRdapNote(false);
    // The lookup turns its own failures into the result text; this keeps anything beyond
    // them (memory running out) from being thrown into Qt's event loop.
    try {
        IdWhois1->Start(request);
    } catch (const std::exception& error) {
        qCritical("Lookup failed: %s", error.what());
    }
}

void TForm1::ShowRdapNote(bool shown) {
    controls_->RdapNote->setVisible(shown);
    // The note is no stop of the Tab key, so the button itself tells a screen reader of it.
    controls_->RdapBtn->setAccessibleDescription(shown ? controls_->RdapNote->text() +
                                                             QLatin1Char(' ') + rdapDescription_
                                                       : rdapDescription_);
}

void TForm1::Memo1Change() {
    controls_->SaveBtn->setEnabled(true);
}

void TForm1::SaveBtnClick() {
    // Nothing may be thrown into Qt's event loop: every refusal ends in the error box here.
    try {
        saver_->SaveResults();
    } catch (const std::exception& error) {
        quenbrook::ui::ShowErrorBox(this, QString::fromLocal8Bit(error.what()));
    }
}

void TForm1::DonainComboBoxChange() {
    // A new choice takes effect when the next lookup starts.
}

void TForm1::RzBitBtn2Click() {
    controls_->RzPageControl1->setCurrentWidget(controls_->TabSheet2);
}

void TForm1::RzBitBtn1Click() {
    controls_->RzPageControl1->setCurrentWidget(controls_->TabSheet1);
}

void TForm1::Label9Click() {
    // The dialog is built before this window and so has no parent; tied to it here, it opens
    // over this window where the desktop places windows itself (Wayland).
    Form2.winId();
    Form2.windowHandle()->setTransientParent(windowHandle());
    Form2.exec();
}

void TForm1::Label1Click() {
    quenbrook::ui::OpenLink(quenbrook::ui::MakerHomeUrl());
}

void TForm1::Label11Click() {
    quenbrook::ui::OpenLink(quenbrook::ui::MakerHomeUrl());
}

void TForm1::Image2Click() {
    quenbrook::ui::OpenLink(quenbrook::ui::HomeShareUrl());
}

void TForm1::Label12Click() {
    quenbrook::ui::OpenLink(quenbrook::ui::ToolShareUrl());
}

void TForm1::RzBitBtn3Click() {
    quenbrook::ui::OpenLink(quenbrook::ui::RegistrarUrl());
}

void TForm1::closeEvent(QCloseEvent* event) {
    EndWaitingLookups();
    QWidget::closeEvent(event);
}

bool TForm1::OnLookupPage() const {
    return controls_->RzPageControl1->currentWidget() == controls_->TabSheet1;
}

void TForm1::ActionSaveExecute() {
    if (OnLookupPage()) {
        controls_->SaveBtn->click();
    }
}

void TForm1::ActionAskRegistryExecute() {
    if (OnLookupPage()) {
        controls_->RdapBtn->click();
    }
}

void TForm1::ActionGuideExecute() {
    if (!OnLookupPage()) {
        return;
    }
    // The guide's last line asks for a click; the same key does it while the guide shows.
    if (FlatHint1->HintShown() && FlatHint1->HintedWidget() == controls_->Label9) {
        Label9Click();
    } else {
        FlatHint1->ShowFor(controls_->Label9);
    }
}

void TForm1::ActionEscapeExecute() {
    const bool inFindBar = controls_->FindBar->isAncestorOf(QApplication::focusWidget());
    QPushButton* stop = controls_->BusyStrip1->StopButton();
    if (controls_->FindBar->isVisible() && inFindBar) {
        CloseFindBar();
    } else if (controls_->BusyStrip1->isVisible() && stop->isEnabled()) {
        stop->click();
    } else if (controls_->FindBar->isVisible()) {
        CloseFindBar();
    }
}

void TForm1::ActionFindExecute() {
    if (!OnLookupPage()) {
        return;
    }
    // A selection on one line is what the user most likely wants to find.
    const QString selected = controls_->Memo1->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
        controls_->FindText->setText(selected);
    }
    controls_->FindBar->show();
    controls_->FindText->setFocus(Qt::ShortcutFocusReason);
    controls_->FindText->selectAll();
}

void TForm1::CloseFindBar() {
    if (!controls_->FindBar->isVisible()) {
        return;
    }
    const bool hadFocus = controls_->FindBar->isAncestorOf(QApplication::focusWidget());
    controls_->FindBar->hide();
    controls_->FindStatus->clear();
    // Back to the text, where the match stays selected.
    if (hadFocus && OnLookupPage()) {
        controls_->Memo1->setFocus(Qt::OtherFocusReason);
    }
}

bool TForm1::FindInResults(bool backwards) {
    if (!controls_->FindBar->isVisible()) {
        return false;
    }
    const QString wanted = controls_->FindText->text();
    QPlainTextEdit& memo = *controls_->Memo1;
    if (wanted.isEmpty()) {
        controls_->FindStatus->clear();
        return false;
    }
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = memo.find(wanted, flags);
    if (!found) {
        const QTextCursor before = memo.textCursor();
        QTextCursor round = before;
        round.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        memo.setTextCursor(round);
        found = memo.find(wanted, flags);
        if (!found) {
            memo.setTextCursor(before);
        }
    }
    controls_->FindStatus->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_->FindText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FindInResults(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::BusyStrip1StopRequested() {
    IdWhois1->Stop();
}

void TForm1::EndWaitingLookups() {
    // The window is going, so no exchange may start any more, not even one whose worker has
    // not reached its client yet.
    IdWhois1->Shutdown();
    IdAntiFreeze1->WaitForAll();
}
