#pragma once

#include <QWidget>

#include <memory>
#include <mutex>
#include <variant>

#include "FlatHint.h"
#include "Lookup.h"
#include "MemoResultStorage.h"
#include "QtBackgroundRunner.h"
#include "QtSaveDialog.h"
#include "RdapClient.h"
#include "RdapProgress.h"
#include "RdapSettings.h"
#include "ResultSaver.h"
#include "ResultText.h"
#include "WhoisClient.h"
#include "WhoisProgress.h"
#include "WhoisSettings.h"

class QCloseEvent;
class TForm2;

namespace Ui {
class TForm1;
}

// The main window: the lookup page, the about page and the links below them. Controls, texts,
// fonts and places come from Unit1.ui; the handlers only forward to the lookup core, the links
// and the expiry dialog.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The product passes only the expiry dialog. `settings` lets a test send the lookups to a
    // loopback port; the catalogue's hosts and everything else stay as the user gets them.
    // `rdapSettings` lets it hand the RDAP client its own CA, bootstrap address and time-outs.
    explicit TForm1(TForm2& expiryDialog, quenbrook::WhoisSettings settings = {},
                    quenbrook::RdapSettings rdapSettings = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    void FormCreate();
    void g_infoClickClick();
    void Memo1Change();
    void SaveBtnClick();
    void DonainComboBoxChange();
    void RzBitBtn2Click();
    void RzBitBtn1Click();
    void Label9Click();
    void Label1Click();
    void Label11Click();
    void Image2Click();
    void Label12Click();
    void RzBitBtn3Click();
    void RdapBtnClick();

protected:
    // A lookup still waiting is stopped and its worker joined, so that the window can go at once.
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectHandlers();
    void BusyStrip1StopRequested();
    // Shown while a lookup waits and while its answer goes into Memo1.
    void ShowBusyStrip();
    // Called on the exchange's worker; hands the newest progress to the window's thread, with
    // at most one hand-over queued however fast the bytes come.
    // Of whichever lookup waits: only one at a time does.
    using Progress = std::variant<quenbrook::WhoisProgress, quenbrook::RdapProgress>;
    void ProgressArrived(const Progress& progress);
    void ShowLatestProgress();
    // The note beside RdapBtn: shown after a WHOIS lookup that left nothing to read, gone as
    // soon as another lookup starts or ends.
    void LookupEnded(quenbrook::LookupEnd end);
    void ShowRdapNote(bool shown);
    void EndWaitingLookups();

    TForm2& Form2;
    std::unique_ptr<Ui::TForm1> ui;
    quenbrook::ui::FlatHint FlatHint1;
    quenbrook::WhoisClient IdWhois1;
    quenbrook::RdapClient RdapClient1;
    // Keeps the window serviced during a lookup by running the exchange on a worker.
    quenbrook::ui::QtBackgroundRunner IdAntiFreeze1;
    quenbrook::ui::QtSaveDialog SaveTextFileDialog1;
    quenbrook::ui::MemoResultStorage resultStorage_;
    quenbrook::ResultText resultText_;
    quenbrook::Lookup lookup_;
    quenbrook::ResultSaver saver_;

    std::mutex progressMutex_;
    Progress latestProgress_;
    bool progressQueued_ = false;
    // RdapBtn's own description, without the note.
    QString rdapDescription_;
};
