/*
 * Tests the result area, error box, save dialog, links, busy strip, server list, background runner
 * and small widgets, each on its own widget rather than inside the main window. Modal dialogs are
 * inspected through OnNextModal, which queues a zero-delay timer so its callback runs inside the
 * event loop that the dialog's exec() starts; the callback must close the dialog, or exec() never
 * returns. The text tests feed MemoResultStorage and the byte and text converters, and expect
 * every byte but a line break to survive and every break to read back as CR LF. The runner tests
 * check which thread runs each half of a job and how Pending rises and falls.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "MakerInfo.h"
#include "TempDir.h"
#include "TimeBounds.h"
#include "UrlRecorder.h"
#include "Version.h"
#include "catalogue/ServerCatalogue.h"
#include "look/Fonts.h"
#include "platform/ErrorBox.h"
#include "platform/Links.h"
#include "platform/MemoFill.h"
#include "platform/MemoResultStorage.h"
#include "platform/QtBackgroundRunner.h"
#include "platform/QtSaveDialog.h"
#include "platform/TextBytes.h"
#include "result/SaveDialog.h"
#include "widgets/BusyStrip.h"
#include "widgets/ClickableLabel.h"
#include "widgets/FlatPanel.h"
#include "widgets/PictureButton.h"
#include "widgets/ServerComboBox.h"

namespace quenbrook::ui {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Every byte that is not a line break, once each.
std::string PlainBytes() {
    std::string bytes;
    // Codes 1 to 255 with CR and LF skipped give 253 bytes; NUL is left out.
    for (int code = 1; code <= 255; ++code) {
        if (code != '\r' && code != '\n') {
            // The cast to char keeps the byte's bit pattern, whether char is signed or not.
            bytes += static_cast<char>(code);
        }
    }
    return bytes;
}

// Runs `inspect`, which must close the dialog, on the modal dialog that the next exec() opens.
template <typename Dialog, typename Inspect>
void OnNextModal(Inspect inspect) {
    // A zero-delay timer fires only once an event loop runs, here the one that exec() starts, so
    // by then the dialog is the active modal widget.
    QTimer::singleShot(0, [inspect] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // ASSERT_NE returns only from this lambda, not from the test: a missing dialog is reported
        // and inspect is skipped.
        ASSERT_NE(dialog, nullptr);
        inspect(*dialog);
    });
}

// ---- Result area ----------------------------------------------------------------------------

struct MemoCase {
    std::string name;
    std::string bytes;
    // What Text() should return: each lone CR, lone LF or CR LF becomes one CR LF, and every other
    // byte is unchanged.
    std::string readBack;
};

std::vector<MemoCase> MemoCases() {
    const std::string all = PlainBytes();
    // In "mixed", "\n\r" is an LF then a lone CR, and "\r\r\n" is a lone CR then a CR LF, so each
    // becomes two CR LFs.
    return {
        {"all bytes", all, all},
        {"cr lf", all + "\r\n" + all + "\r\n", all + "\r\n" + all + "\r\n"},
        {"lone lf", all + "\n" + all, all + "\r\n" + all},
        {"lone cr", all + "\r" + all + "\r", all + "\r\n" + all + "\r\n"},
        {"mixed", "a\r\nb\nc\rd\n\re\r\r\nf", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf"},
        {"breaks only", "\r\n\r\n", "\r\n\r\n"},
        {"break first", "\nx", "\r\nx"},
        {"empty", "", ""},
    };
}

TEST(MemoResultStorageTest, ReadsBackEveryByteWithCrLfBreaks) {
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    for (const MemoCase& c : MemoCases()) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same memo, so SetText must replace the earlier text rather than
        // add to it.
        storage.SetText(c.bytes);
        EXPECT_EQ(storage.Text(), c.readBack);
        // The same round trip without a widget: the converters alone must give what the memo
        // gives.
        EXPECT_EQ(BytesFromText(TextFromBytes(c.bytes)), c.readBack);
    }
}

TEST(MemoResultStorageTest, ShowsEachByteAsItsOwnCharacter) {
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    // Bytes A0, E9 and FF show as the Latin-1 characters of the same codes, and the CR LF becomes
    // one paragraph separator in the document.
    storage.SetText("\xA0\xE9\xFF|a\r\nb");
    // What the user sees, not only what is read back: U+00A0 stays a no-break space.
    EXPECT_EQ(memo.document()->toRawText(), QString::fromUtf8("\u00A0\u00E9\u00FF|a\u2029b"));
    // Two blocks show that the single CR LF made one break, not two.
    EXPECT_EQ(memo.document()->blockCount(), 2);
}

TEST(MemoResultStorageTest, SettingTextIsSilentButTypingIsNot) {
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    // The spy watches the widget's own signal, so its count shows whether SetText let the signal
    // through.
    QSignalSpy changed(&memo, &QPlainTextEdit::textChanged);
    storage.SetText("answer\r\n");
    storage.SetText("");
    // Zero after two SetText calls, one of which empties the memo: filling in a result does not
    // count as an edit.
    EXPECT_EQ(changed.count(), 0);
    // One typed key gives exactly one signal, so signals are not left blocked after SetText.
    QTest::keyClicks(&memo, "x");
    EXPECT_EQ(changed.count(), 1);
}

TEST(MemoResultStorageTest, TypedLineBreaksReadAsCrLf) {
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    QTest::keyClicks(&memo, "ab");
    // Return, Shift+Return and keypad Enter each end a line, and all three must read back as CR
    // LF, including Shift+Return, which QPlainTextEdit inserts as a line separator inside the
    // block.
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "cd");
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, "ef");
    QTest::keyClick(&memo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(storage.Text(), "ab\r\ncd\r\nef\r\n");
}

TEST(MemoResultStorageTest, CharactersBeyondLatin1ReadAsOneQuestionMarkEach) {
    struct Case {
        const char* name;
        QString text;
        std::string bytes;
    };
    // Each character beyond U+00FF becomes one '?', with a surrogate pair counted as one character
    // and a lone surrogate also giving one; U+2028 and U+2029 instead become CR LF.
    const Case cases[] = {
        {"euro", QString::fromUtf8("1\u20AC2"), "1?2"},
        {"outside the basic plane", QString::fromUtf8("a\U0001F600b"), "a?b"},
        {"lone surrogate", QString(QChar(0xD800)) + QLatin1Char('z'), "?z"},
        {"last of latin-1", QString(QChar(0xFF)) + QChar(0x100), "\xFF?"},
        {"separators", QString::fromUtf8("a\u2028b\u2029c"), "a\r\nb\r\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BytesFromText(c.text), c.bytes);
    }
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    // insertPlainText goes through the widget as pasted text would, so Text() meets a euro sign
    // that SetText never wrote.
    memo.insertPlainText(QString::fromUtf8("x\u20ACy"));
    EXPECT_EQ(storage.Text(), "x?y");
}

TEST(MemoResultStorageTest, SixteenMebibytesGoInAndOutQuickly) {
    std::string big;
    const std::string line = PlainBytes() + "\r\n";
    // 16 << 20 is 16 MiB; whole 255-byte lines (253 plain bytes plus CR LF) are added until the
    // size reaches it, so no line is cut short.
    while (big.size() < (16u << 20)) {
        big += line;
    }
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    // Only the read-back is timed; the fill happens before the clock starts.
    storage.SetText(big);
    QElapsedTimer clock;
    clock.start();
    const std::string back = storage.Text();
    const qint64 elapsed = clock.elapsed();
    // EXPECT_TRUE on the comparison prints no operands on failure, where EXPECT_EQ would print
    // both 16 MiB strings.
    EXPECT_TRUE(back == big);
    // Plain build only: several times what the plain build takes (0.4 s on a loaded machine),
    // which a per-character QString append would still miss; ThreadSanitizer took 2.2 s.
    if (!quenbrook::test::kInstrumentedBuild) {
        EXPECT_LT(elapsed, 2000);
    }
}

// A slice ends after a line break, never inside a line: a line cut over several slices is laid
// out again whole by each of them, which for one long line grows with the square of its length.
TEST(MemoFillTest, SlicesEndOnlyAtLineBreaksHoweverLongTheLine) {
    const std::string shortLines = "Domain Name: EXAMPLE.TEST\r\nStatus: ok\r\n";
    // One 307200-byte line without a break sits among short lines, and short lines are added until
    // the text passes 600 KiB, so the text is long enough to need several slices.
    std::string bytes = shortLines + std::string(300 * 1024, 'x') + "\r\n";
    while (bytes.size() < 600 * 1024) {
        bytes += shortLines;
    }
    // The final line has no break, so the last slice ends at the end of the bytes rather than
    // after an LF.
    bytes += "last line, no break";
    QPlainTextEdit memo;
    MemoFill fill(memo);
    std::vector<qint64> ends;
    // Each progressed signal reports how far the fill has got; these positions are the slice ends
    // checked below.
    QObject::connect(&fill, &MemoFill::progressed,
                     [&ends](qint64 filled, qint64 /*total*/) { ends.push_back(filled); });
    bool done = false;
    // The fill goes on after Start returns, slice by slice, while qWaitFor spins the event loop;
    // the callback marks the end.
    fill.Start(bytes, [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 20000));

    // More than two ends means the text went in over several slices, so the line-break rule was
    // actually put to work.
    ASSERT_GT(ends.size(), 2u);
    EXPECT_EQ(ends.back(), static_cast<qint64>(bytes.size()));
    for (const qint64 end : ends) {
        // end - 1 is a slice's last byte, which must be an LF; only the final end may fall after
        // something else.
        EXPECT_TRUE(end == static_cast<qint64>(bytes.size()) ||
                    bytes[static_cast<std::size_t>(end) - 1] == '\n')
            << "a slice ended inside a line, at " << end;
    }
    // The filled memo reads back byte for byte, so the slicing neither dropped nor doubled
    // anything.
    EXPECT_EQ(MemoResultStorage(memo).Text(), bytes);
}

// ---- Error box ------------------------------------------------------------------------------

TEST(ErrorBoxTest, AddsAFullStopAfterCharactersAboveIt) {
    struct Case {
        QString message;
        QString shown;
    };
    // The cases follow the code point of the last character: '/', ':', '?', digits, letters and
    // 'é' lie above '.' and get a stop; '!', ')', ',', '-', a space and '.' itself lie at or below
    // it and are left alone, as is an empty message.
    const Case cases[] = {
        {"File already exists. Cannot overwrite.", "File already exists. Cannot overwrite."},
        {"Cannot create file \"/x\". Permission denied",
         "Cannot create file \"/x\". Permission denied."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a slash /", "ends in a slash /."},
        {"ends in a colon:", "ends in a colon:."},
        {"question?", "question?."},
        {"bang!", "bang!"},
        {"paren)", "paren)"},
        {"comma,", "comma,"},
        {"dash-", "dash-"},
        {"blank ", "blank "},
        {"", ""},
        {QString::fromUtf8("Latin-1 \u00E9"), QString::fromUtf8("Latin-1 \u00E9.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

TEST(ErrorBoxTest, ShowsACriticalBoxWithTheTitleAndOneOkButton) {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    // Armed before ShowErrorBox, so the box's exec() runs it; it reads the box, then clicks Ok,
    // which ends that exec().
    OnNextModal<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        buttons = box.buttons().size();
        box.button(QMessageBox::Ok)->click();
    });
    // text() keeps '<b>' as written and has the stop added after "Denied".
    ShowErrorBox(nullptr, "Cannot create file \"/a<b>\". Denied");
    EXPECT_EQ(title, quenbrook::kApplicationTitle);
    EXPECT_EQ(text, "Cannot create file \"/a<b>\". Denied.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);

    std::vector<std::pair<QString, QString>> shown;
    // No OnNextModal is armed here, so a real box would leave exec() waiting; the hook receives
    // the same caption and text a box would show, stop included.
    SetErrorBoxHookForTesting([&](const QString& caption, const QString& message) {
        shown.emplace_back(caption, message);
    });
    ShowErrorBox(nullptr, "No");
    // An empty function clears the hook, so later tests get real boxes again.
    SetErrorBoxHookForTesting({});
    EXPECT_EQ(shown,
              (std::vector<std::pair<QString, QString>>{{quenbrook::kApplicationTitle, "No."}}));
}

// ---- Save dialog ----------------------------------------------------------------------------

QtSaveDialog ConfiguredSaveDialog() {
    // Returned by value, so QtSaveDialog must be movable or copyable; the filter and the extension
    // set here are what the save tests below expect to see.
    QtSaveDialog dialog(nullptr);
    dialog.SetFilter(kSaveDialogFilter);
    dialog.SetDefaultExt(kSaveDialogDefaultExt);
    return dialog;
}

TEST(QtSaveDialogTest, OffersTheConfiguredChoices) {
    QtSaveDialog saveDialog = ConfiguredSaveDialog();
    test::TempDir dir;
    const std::string offered = dir.File("last.txt");
    bool asked = false;
    // The callback gets the QFileDialog as Execute set it up, and its return value is what Execute
    // returns.
    QtSaveDialog::SetNextAnswerForTesting([&](QFileDialog& dialog) -> std::optional<QString> {
        asked = true;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.nameFilters(), QStringList({"Text files (*.txt)", "Any file (*)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "Text files (*.txt)");
        EXPECT_EQ(dialog.defaultSuffix(), "txt");
        // The offered path is split: its folder becomes the dialog's directory and its file name
        // fills the name field.
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(dir.Path()));
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        EXPECT_TRUE(name != nullptr && name->text() == "last.txt");
        return QString::fromStdString(dir.File("chosen.txt"));
    });
    EXPECT_EQ(saveDialog.Execute(offered), dir.File("chosen.txt"));
    EXPECT_TRUE(asked);

    // A nullopt answer comes back from Execute unchanged, as no choice.
    QtSaveDialog::SetNextAnswerForTesting([](QFileDialog&) { return std::nullopt; });
    EXPECT_EQ(saveDialog.Execute(offered), std::nullopt);
}

TEST(QtSaveDialogTest, AddsTheDefaultExtensionOnlyToANameWithoutOne) {
    QtSaveDialog saveDialog = ConfiguredSaveDialog();
    test::TempDir dir;
    struct Case {
        const char* typed;
        const char* saved;
    };
    // "plain" has no suffix, so txt is added; "notes.log" keeps its own even though it does not
    // match the selected filter.
    const Case cases[] = {{"plain", "plain.txt"}, {"notes.log", "notes.log"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The real dialog is driven here, not the test hook, so the suffix comes from
        // QFileDialog's own handling of the accepted name.
        OnNextModal<QFileDialog>([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            // accept() is called through the QDialog base, where it is public; virtual dispatch
            // still runs QFileDialog's override, which takes the typed name.
            static_cast<QDialog&>(dialog).accept();
        });
        // A path ending in '/' offers the folder with an empty name, so the typed name is the
        // whole file name.
        EXPECT_EQ(saveDialog.Execute(dir.Path() + "/"), dir.File(c.saved));
    }
}

TEST(QtSaveDialogTest, DoesNotAskBeforeOverwritingAndCancelGivesNothing) {
    QtSaveDialog saveDialog = ConfiguredSaveDialog();
    test::TempDir dir;
    const QString existing = QString::fromStdString(dir.File("there.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Accepting a name that already exists returns at once: with DontConfirmOverwrite no second
    // modal asks, which the null active modal widget below confirms.
    OnNextModal<QFileDialog>([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    EXPECT_EQ(saveDialog.Execute(existing.toStdString()), existing.toStdString());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    OnNextModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(saveDialog.Execute(existing.toStdString()), std::nullopt);
}

// ---- Links ----------------------------------------------------------------------------------

TEST(LinksTest, OpensTheAddressesAsWrittenWithTheSharedOneUnencoded) {
    const std::string home = kMakerHomePage;
    const std::string share = kSharePage;
    struct Case {
        const char* name;
        QUrl url;
        std::string expected;
    };
    // The share links carry the target address in the u= query as written, with its ':', '/' and
    // '?' not percent-encoded.
    const Case cases[] = {
        {"home", MakerHomeUrl(), home},
        {"home share", HomeShareUrl(), share + "?u=" + home + "/?ref=facebook"},
        {"tool share", ToolShareUrl(), share + "?u=" + kToolPage + "?ref=facebook"},
        {"registrar", RegistrarUrl(), kRegistrarPage},
    };
    // The recorder takes http and https for the whole loop, so OpenLink reaches it instead of a
    // browser; clearing it for each case makes a size of 1 mean exactly one open.
    test::UrlRecorder recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.opened.clear();
        OpenLink(c.url);
        ASSERT_EQ(recorder.opened.size(), 1u);
        EXPECT_EQ(recorder.opened.front().toEncoded().toStdString(), c.expected);
        // Both the handler's encoded form and the QUrl's own string must match the expected text,
        // which holds only if nothing was percent-encoded.
        EXPECT_EQ(c.url.toString().toStdString(), c.expected);
        EXPECT_EQ(c.url.scheme(), "http");
    }
    // Even the fully encoded query must keep the inner address unescaped.
    EXPECT_EQ(HomeShareUrl().query(QUrl::FullyEncoded).toStdString(),
              "u=" + home + "/?ref=facebook");
}

TEST(LinksTest, ShowsTheMakersHostWithoutScheme) {
    // The shown address is the bare host, with no scheme in front of it.
    EXPECT_EQ(MakerWebAddressText(), QString::fromLatin1(kMakerHost));
    EXPECT_FALSE(MakerWebAddressText().contains("://"));
    EXPECT_FALSE(MakerCreditLine().isEmpty());
}

// ---- Busy strip -----------------------------------------------------------------------------

TEST(BusyStripTest, SaysWhatTheExchangeIsDoing) {
    using enum LookupPhase;
    // Plain fields rather than a LookupProgress member: g++ 12 at -O3 takes the strings in an
    // array of aggregates for uninitialised on the unwinding path and warns.
    struct Case {
        LookupPhase phase;
        const char* host;
        std::uint64_t bytes;
        QString text;
    };
    // Below 1024 the size is in whole bytes, from 1024 in KB with one decimal (12698 / 1024 =
    // 12.40 gives 12.4 KB), and where that would round to 1024.0 KB it is in MB: 1048575 B is
    // 1023.999 KB and shows as 1.0 MB, while 1048524 B, 1023.949 KB, stays 1023.9 KB.
    const Case cases[] = {
        {Resolving, "whois.example.net", 0, "Looking up whois.example.net..."},
        {Connecting, "whois.example.net", 0, "Connecting to whois.example.net..."},
        {Asking, "rdap.example.net", 0, "Asking rdap.example.net..."},
        {Receiving, "whois.example.net", 0, "Receiving from whois.example.net: 0 B"},
        {Receiving, "h", 1023, "Receiving from h: 1023 B"},
        {Receiving, "h", 1024, "Receiving from h: 1.0 KB"},
        {Receiving, "h", 12698, "Receiving from h: 12.4 KB"},
        {Receiving, "h", 1048524, "Receiving from h: 1023.9 KB"},
        {Receiving, "h", 1048575, "Receiving from h: 1.0 MB"},
        {Receiving, "h", 3u * 1048576 / 2, "Receiving from h: 1.5 MB"},
        {Receiving, "h\xE9", 1, QString::fromUtf8("Receiving from h\u00E9: 1 B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(BusyText({c.phase, c.host, c.bytes}), c.text);
    }
}

TEST(BusyStripTest, ShowsProgressAndAsksToStop) {
    BusyStrip strip;
    strip.resize(320, 60);
    strip.show();
    strip.ShowProgress({LookupPhase::Connecting, "whois.example.net", 0});
    EXPECT_EQ(strip.Line()->text(), "Connecting to whois.example.net...");
    auto* bar = strip.findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    // A minimum and maximum of zero make QProgressBar a busy indicator with no total.
    EXPECT_EQ(bar->maximum(), 0);
    // Neither autoDefault nor default, so a Return key does not reach Stop as a default button.
    EXPECT_FALSE(strip.StopButton()->autoDefault());
    EXPECT_FALSE(strip.StopButton()->isDefault());
    // The strip's minimum size fits in the 320 by 60 it was given.
    EXPECT_LE(strip.minimumSizeHint().height(), 60);
    EXPECT_LE(strip.minimumSizeHint().width(), 320);
    QSignalSpy stop(&strip, &BusyStrip::stopRequested);
    QTest::mouseClick(strip.StopButton(), Qt::LeftButton);
    EXPECT_EQ(stop.count(), 1);
}

// ---- Server list ----------------------------------------------------------------------------

// The bounding box of the pixels that are not `background`.
QRect InkBounds(const QImage& image, const QRect& area, QColor background) {
    // Clipped to the image, so pixelColor is never asked for a point outside it.
    const QRect inside = area & image.rect();
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixelColor(x, y) != background) {
                // Uniting 1 by 1 rectangles grows the box; |= ignores the empty starting
                // rectangle, so the first ink pixel becomes the whole box.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    // Empty when every pixel matches the background, which the callers assert against.
    return ink;
}

class ServerComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fonts are loaded before Tahoma is set, so the combo measures its rows with the loaded
        // face.
        LoadFonts();
        combo.setFont(QFont("Tahoma", 12));
        QPalette palette = combo.palette();
        palette.setColor(QPalette::Base, QColor(255, 251, 240));
        palette.setColor(QPalette::Text, Qt::blue);
        combo.setPalette(palette);
        combo.SetEntries(WhoisServerEntries);
        combo.setGeometry(200, 24, 313, 39);
        window.resize(675, 384);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    // Owned by window through its parent and deleted with it; declared after window, so window
    // exists when it is built.
    ServerComboBox& combo = *new ServerComboBox(&window);
};

TEST_F(ServerComboBoxTest, HoldsTheEntriesForChoosingOnly) {
    EXPECT_FALSE(combo.isEditable());
    ASSERT_EQ(combo.count(), 120);
    EXPECT_EQ(combo.currentIndex(), 0);
    // Each item shows its entry's bytes, compared here as Latin-1.
    for (int i = 0; i < combo.count(); ++i) {
        const std::string_view entry = WhoisServerEntries[static_cast<std::size_t>(i)];
        EXPECT_EQ(combo.itemText(i).toLatin1().toStdString(), entry);
    }
}

TEST_F(ServerComboBoxTest, OpensAScrollingListOfEightRows) {
    EXPECT_EQ(combo.maxVisibleItems(), 8);
    EXPECT_EQ(combo.view()->sizeHintForRow(0), 33);
    combo.showPopup();
    QWidget* popup = combo.view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_EQ(combo.view()->visualRect(combo.model()->index(5, 0)).height(), 33);
    const int viewHeight = combo.view()->viewport()->height();
    // The viewport holds eight full rows but not a ninth, so the list has to scroll.
    EXPECT_GE(viewHeight, 8 * 33);
    EXPECT_LT(viewHeight, 9 * 33);
    EXPECT_LT(popup->height(), 8 * 33 + 20);
    EXPECT_LT(popup->height(), popup->screen()->geometry().height() / 2);
    EXPECT_GE(popup->width(), combo.width());
    EXPECT_TRUE(combo.view()->verticalScrollBar()->isVisible());
    combo.hidePopup();
}

TEST_F(ServerComboBoxTest, DrawsRowsFromTheirTopLeftCorner) {
    const QColor cream(255, 251, 240);
    const QColor highlight = combo.palette().color(QPalette::Highlight);
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Row 1 is made current so that one row is drawn on cream and one on the highlight colour.
    view->setCurrentIndex(combo.model()->index(1, 0));
    const QImage image = view->viewport()->grab().toImage();
    const QFontMetrics metrics(view->font());
    struct Case {
        int row;
        QColor background;
    };
    for (const Case c : {Case{0, cream}, Case{1, highlight}}) {
        SCOPED_TRACE(c.row);
        const QRect row = view->visualRect(combo.model()->index(c.row, 0));
        const QRect ink = InkBounds(image, row, c.background);
        ASSERT_FALSE(ink.isEmpty());
        // The text starts a few pixels in from the row's left edge and from its top, so it is not
        // centred in the taller row.
        EXPECT_GE(ink.left(), row.left() + 2);
        EXPECT_LE(ink.left(), row.left() + 6);
        EXPECT_GE(ink.top(), row.top());
        // Nothing below the first line of text: the rest of the row is background.
        EXPECT_LE(ink.bottom(), row.top() + metrics.height());
    }
    const QRect row0 = view->visualRect(combo.model()->index(0, 0));
    const QRect ink0 = InkBounds(image, row0, cream);
    // Some pixel of row 0's text is exactly blue, so unselected rows are drawn in the palette's
    // Text colour.
    bool blue = false;
    for (int x = ink0.left(); x <= ink0.right() && !blue; ++x) {
        for (int y = ink0.top(); y <= ink0.bottom() && !blue; ++y) {
            blue = image.pixelColor(x, y) == QColor(Qt::blue);
        }
    }
    EXPECT_TRUE(blue);
    combo.hidePopup();
}

TEST_F(ServerComboBoxTest, ShowsTheChosenEntryClosedTheSameWay) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // The edit-field rectangle comes from the style, so the test measures the same area the combo
    // draws its text in.
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    const QFontMetrics metrics(combo.font());
    struct Case {
        int chosen;
        bool focused;
        QColor background;
    };
    const Case cases[] = {
        {0, false, QColor(255, 251, 240)},
        {7, false, QColor(255, 251, 240)},
        {7, true, combo.palette().color(QPalette::Highlight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << (c.focused ? " focused" : ""));
        combo.setCurrentIndex(c.chosen);
        if (c.focused) {
            combo.setFocus();
        } else {
            combo.clearFocus();
        }
        ASSERT_EQ(combo.hasFocus(), c.focused);
        const QImage image = combo.grab().toImage();
        // A pixel near the field's bottom right must be the expected background: cream when
        // unfocused, the highlight colour when focused.
        EXPECT_EQ(image.pixelColor(field.right() - 1, field.bottom() - 1), c.background);
        const QRect ink = InkBounds(image, field, c.background);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), field.left() + 2);
        EXPECT_LE(ink.left(), field.left() + 6);
        EXPECT_GE(ink.top(), field.top());
        // Nothing below the first line of text: the rest of the field is background.
        EXPECT_LE(ink.bottom(), field.top() + metrics.height());
    }
    combo.clearFocus();
    // Only the field is grabbed for two different entries, so a difference shows that the closed
    // combo draws the chosen text.
    const auto fieldShowing = [&](int chosen) {
        combo.setCurrentIndex(chosen);
        return combo.grab().toImage().copy(field);
    };
    EXPECT_NE(fieldShowing(0), fieldShowing(7));
}

// ---- Background runner ----------------------------------------------------------------------

TEST(QtBackgroundRunnerTest, RunsTheJobAwayAndTheCompletionBackHome) {
    QtBackgroundRunner runner;
    QSignalSpy pending(&runner, &QtBackgroundRunner::pendingChanged);
    std::atomic<bool> jobDone = false;
    std::thread::id jobThread;
    std::thread::id completionThread;
    bool jobDoneBeforeCompletion = false;
    int pendingDuringCompletion = -1;
    // The job runs on another thread; its completion is posted back and runs on the thread that
    // called Run.
    runner.Run(
        [&] {
            jobThread = std::this_thread::get_id();
            jobDone = true;
        },
        [&] {
            completionThread = std::this_thread::get_id();
            jobDoneBeforeCompletion = jobDone;
            pendingDuringCompletion = runner.Pending();
        });
    // Pending rises to 1 at once, with one pendingChanged signal carrying 1.
    EXPECT_EQ(runner.Pending(), 1);
    ASSERT_EQ(pending.count(), 1);
    EXPECT_EQ(pending.at(0).at(0).toInt(), 1);
    // wait spins the event loop until the second signal, carrying 0, which comes after the
    // completion has run.
    ASSERT_TRUE(pending.wait(5000));
    EXPECT_EQ(pending.at(1).at(0).toInt(), 0);
    EXPECT_EQ(runner.Pending(), 0);
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_EQ(completionThread, std::this_thread::get_id());
    EXPECT_TRUE(jobDoneBeforeCompletion);
    // During its completion the job still counts as pending; the count drops only after the
    // completion returns.
    EXPECT_EQ(pendingDuringCompletion, 1);
}

TEST(QtBackgroundRunnerTest, RunsASecondJobWhileTheFirstWaits) {
    QtBackgroundRunner runner;
    std::promise<void> secondStarted;
    std::future<void> started = secondStarted.get_future();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool firstSawSecond = false;
    std::vector<int> completed;
    // The first job waits up to 5 s for the second to start, which it can only see if both jobs
    // run at the same time.
    runner.Run([&] { firstSawSecond = started.wait_for(5s) == std::future_status::ready; },
               [&] { completed.push_back(1); });
    runner.Run(
        [&] {
            secondStarted.set_value();
            // The second job holds until it is released, so its completion comes after the first
            // one's.
            released.wait_for(5s);
        },
        [&] { completed.push_back(2); });
    EXPECT_EQ(runner.Pending(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1u, 5000);
    EXPECT_EQ(completed.front(), 1);
    EXPECT_TRUE(firstSawSecond);
    EXPECT_EQ(runner.Pending(), 1);
    // Releasing lets the second job end; completions arrive in the order the jobs finished, 1 then
    // 2.
    release.set_value();
    QTRY_COMPARE_WITH_TIMEOUT(runner.Pending(), 0, 5000);
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
}

TEST(QtBackgroundRunnerTest, WaitForAllJoinsAndLeavesCompletionsQueued) {
    QtBackgroundRunner runner;
    std::atomic<int> finishedJobs = 0;
    int completions = 0;
    for (int i = 0; i < 3; ++i) {
        runner.Run(
            [&] {
                std::this_thread::sleep_for(50ms);
                ++finishedJobs;
            },
            [&] { ++completions; });
    }
    // WaitForAll blocks until all three jobs have ended but runs no completion; the completions
    // stay queued as posted events.
    runner.WaitForAll();
    EXPECT_EQ(finishedJobs, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(runner.Pending(), 3);
    // Delivering the runner's posted events runs the three queued completions, and Pending drops
    // to 0 with them.
    QCoreApplication::sendPostedEvents(&runner);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(runner.Pending(), 0);
}

TEST(QtBackgroundRunnerTest, DropsCompletionsOfADestroyedRunner) {
    int completions = 0;
    std::atomic<bool> jobDone = false;
    {
        QtBackgroundRunner runner;
        runner.Run(
            [&] {
                std::this_thread::sleep_for(50ms);
                jobDone = true;
            },
            [&] { ++completions; });
    }
    // The job is done right after the scope, so destroying the runner waited for it.
    EXPECT_TRUE(jobDone);
    // Delivering every posted event then runs nothing: the completion posted for the destroyed
    // runner was dropped.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(completions, 0);
}

TEST(QtBackgroundRunnerTest, SurvivesAJobThatThrows) {
    QtBackgroundRunner runner;
    bool completed = false;
    // A job that throws still gets its completion and leaves Pending at 0, so the count does not
    // stay raised.
    runner.Run([] { throw std::runtime_error("lost"); }, [&] { completed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(completed, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(runner.Pending(), 0, 5000);
}

// ---- Small widgets --------------------------------------------------------------------------

TEST(ClickableLabelTest, ClicksOnALeftButtonReleasedOverIt) {
    QWidget window;
    auto* label = new ClickableLabel(&window);
    label->setGeometry(10, 10, 80, 20);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(label, &ClickableLabel::clicked);

    // A left click over the label emits once; a right click does not, nor does a left press
    // released at x 150, past the label's 80-pixel width.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(PictureButtonTest, PictureAboveCaptionReachedByTabPressedBySpaceOnly) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* button = new PictureButton(&window);
    layout->addWidget(edit);
    layout->addWidget(button);
    button->setText("Help");
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button->iconSize(), QSize(48, 48));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QSignalSpy clicked(button, &QToolButton::clicked);
    // Return in the edit, and Return or Enter on the focused button, give no click; only Space
    // presses it.
    QTest::keyClick(edit, Qt::Key_Return);
    // Tab moves focus from the edit to the button, so the button takes keyboard focus.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    EXPECT_EQ(clicked.count(), 0);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(FlatPanelTest, DrawsAThinDarkerOutlineOnThePagesColour) {
    QWidget page;
    auto* panel = new FlatPanel(&page);
    panel->setGeometry(8, 8, 100, 50);
    page.resize(120, 70);
    // The page is never shown; grab() renders it off screen at 120 by 70.
    const QColor pageColour = page.palette().color(QPalette::Window);
    const QImage image = page.grab().toImage();
    // The outline colour is read at the middle of the top edge, then expected on the bottom, left
    // and right edges, at y 57, x 8 and x 107.
    const QColor outline = image.pixelColor(8 + 50, 8);
    EXPECT_LT(outline.lightness(), pageColour.lightness());
    EXPECT_EQ(image.pixelColor(8 + 50, 8 + 49), outline);
    EXPECT_EQ(image.pixelColor(8, 8 + 25), outline);
    EXPECT_EQ(image.pixelColor(8 + 99, 8 + 25), outline);
    // One pixel inside the top edge and the panel's centre are already the page colour, so the
    // outline is one pixel wide and the panel is filled with the page's colour; (4, 4) lies
    // outside the panel.
    EXPECT_EQ(image.pixelColor(8 + 50, 8 + 1), pageColour);
    EXPECT_EQ(image.pixelColor(8 + 50, 8 + 25), pageColour);
    EXPECT_EQ(image.pixelColor(4, 4), pageColour);
}

TEST(FontsTest, GivesTahomaAndMapsMsSansSerifToAScalableFace) {
    LoadFonts();
    // The family to expect depends on whether Wine's Tahoma file is installed; without it, Tahoma
    // resolves to kFallbackFamily.
    const bool wineTahoma = QFileInfo::exists("/usr/share/wine/fonts/tahoma.ttf");
    const QString tahoma = wineTahoma ? "Tahoma" : kFallbackFamily;
    EXPECT_EQ(QFontInfo(QFont("Tahoma", 8)).family(), tahoma);
    // MS Sans Serif resolves to the same family as Tahoma.
    EXPECT_EQ(QFontInfo(QFont("MS Sans Serif", 8)).family(), tahoma);
    QFont bold("Tahoma", 8);
    bold.setBold(true);
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_EQ(QFontInfo(bold).family(), tahoma);
    // A second LoadFonts must leave the mapping as it was.
    LoadFonts();
    EXPECT_EQ(QFontInfo(QFont("Tahoma", 12)).family(), tahoma);
}

}  // namespace
}  // namespace quenbrook::ui
