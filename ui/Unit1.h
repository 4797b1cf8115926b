#pragma once

// The names of the windows, their units, their controls and their handlers are the designer's
// and stay as they are, numbers and spelling included (`DonainComboBox`), as do the parts the
// window owns (`IdWhois1`, `IdAntiFreeze1`, `SaveTextFileDialog1`, `FlatHint1`). Do not rename
// them: the accessibility names, the handlers and whatever drives the window find the controls
// by them, and every other name in the program says what it is. What each control is:
//   RzPageControl1  the two pages; TabSheet1 the lookup page, TabSheet2 the about page
//   Panel1          on the lookup page, around the domain and server fields
//     Label5, Label7  the captions "Domain" and "Whois Server"
//     hname           the domain field; DonainComboBox the server list
//     g_infoClick     "Domain Whois"
//   Panel2          on the lookup page, around Memo1, the result area
//   Label9          the status "?" right of Panel2: its hint is the status guide, a click opens
//                   the expiry dialog (TForm2)
//   SaveBtn         "Save Results"; RzBitBtn3 "Buy Domians" (the registrar's page);
//                   RzBitBtn2 "Help" (to the about page)
//   BusyStrip1      our own: shown while a lookup waits, with its "Stop"
//   CutNote         our own: says that the result area shows its longest lines in parts
//   FindBar         our own, under the pages: FindText, FindPrevious, FindNext and FindStatus
//                   find text in Memo1; the Action... items are the window's keys
//   FlatPanel1      the about page's panel
//     Image1          the program's picture; Label2 its name, Label3 the version
//     Memo2           what the tool is and how to use it
//     Label8          the maker's credit line; Label10 "For support , updates and more ..."
//     Label11         the maker's address, a link
//     RzBitBtn1       "OK" (back to the lookup page)
//   Label1          the maker link under the pages
//   Image2          the share icon (the maker's site); Label12 "Share " (this tool's page)

#include <QWidget>

#include <QString>

#include <memory>

class QCloseEvent;
class TForm2;

// The window's parts are known here by name only, so that whatever includes the window does
// not compile the lookup core's clients with it.
namespace quenbrook {
class ProductLookup;
class ResultSaver;
class ResultText;
struct LookupRequest;
struct LookupSettings;
namespace ui {
class FlatHint;
class MemoResultStorage;
class QtBackgroundRunner;
class QtSaveDialog;
}  // namespace ui
}  // namespace quenbrook

namespace Ui {
class TForm1;
}

// The main window: the lookup page, the about page and the links below them. Controls, texts,
// fonts and places come from Unit1.ui; the handlers only forward to the lookup core, the links
// and the expiry dialog.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The product passes only the expiry dialog. `settings` sends the lookups to servers of the
    // caller's choosing: a port for the chosen server, a CA, bootstrap addresses and time-outs
    // for RDAP, hosts for the registry WHOIS hops; the catalogue's hosts and everything else
    // stay as the user gets them.
    explicit TForm1(TForm2& expiryDialog, QWidget* parent = nullptr);
    TForm1(TForm2& expiryDialog, quenbrook::LookupSettings settings, QWidget* parent = nullptr);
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
    // The window's keys: Ctrl+S, Ctrl+F, F3 and Shift+F3, Ctrl+Enter, F1, Esc.
    void ActionSaveExecute();
    void ActionFindExecute();
    void ActionAskRegistryExecute();
    void ActionGuideExecute();
    void ActionEscapeExecute();
    // Finds FindText's text in Memo1 after (or before) the current match, round the end;
    // whether it is there.
    bool FindInResults(bool backwards);

protected:
    // A lookup still waiting is stopped and its worker joined, so that the window can go at once.
    void closeEvent(QCloseEvent* event) override;
    // Enter and Shift+Enter in FindText.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectHandlers();
    void BusyStrip1StopRequested();
    // Both buttons' lookups go through here, so that nothing is thrown into Qt's event loop.
    void StartLookup(const quenbrook::LookupRequest& request);
    // The note beside RdapBtn: shown after a lookup that left nothing to read, gone as soon
    // as another lookup starts or ends.
    void ShowRdapNote(bool shown);
    void EndWaitingLookups();
    bool OnLookupPage() const;
    void CloseFindBar();

    TForm2& Form2;
    std::unique_ptr<Ui::TForm1> controls_;
    std::unique_ptr<quenbrook::ui::FlatHint> FlatHint1;
    // Keeps the window serviced during a lookup by running the exchange on a worker.
    std::unique_ptr<quenbrook::ui::QtBackgroundRunner> IdAntiFreeze1;
    std::unique_ptr<quenbrook::ui::QtSaveDialog> SaveTextFileDialog1;
    std::unique_ptr<quenbrook::ui::MemoResultStorage> resultStorage_;
    std::unique_ptr<quenbrook::ResultText> resultText_;
    // The designer's WHOIS part, now the front for every way of asking: the window holds no
    // client of its own.
    std::unique_ptr<quenbrook::ProductLookup> IdWhois1;
    std::unique_ptr<quenbrook::ResultSaver> saver_;
    // RdapBtn's own description, without the note.
    QString rdapDescription_;
};
