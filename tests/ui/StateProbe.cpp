// One run of the product's start-up and windows, for a test that looks at what a run leaves in
// the user's folders: a lookup against a loopback server, a save to the path in argv[1], and
// the window closed. Prints what the save dialog was given to start from; exits 0 when the
// lookup and the save both went through.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <optional>

#include "LoopbackWhoisServer.h"
#include "WindowDriver.h"
#include "adapters/QtSaveDialog.h"
#include "whois/WhoisSettings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE-TO-SAVE\n", argv[0]);
        return 2;
    }
    const QString target = QFile::decodeName(argv[1]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    quenbrook::test::LoopbackWhoisServer server(
        quenbrook::test::Behaviour::Answer("Domain Name: EXAMPLE.TEST\n"));
    quenbrook::WhoisSettings settings;
    settings.port = server.Port();
    quenbrook::test::WindowDriver windows({settings, {}, {}});
    windows.ChooseLoopbackServer();
    windows.Form1().show();

    windows.Find<QToolButton>("g_infoClick").click();
    if (!QTest::qWaitFor([&windows] { return !windows.MemoBytes().empty(); },
                         quenbrook::test::kWindowWaitMs)) {
        std::fprintf(stderr, "no answer arrived\n");
        return 1;
    }

    quenbrook::ui::QtSaveDialog::SetNextAnswerForTesting(
        [&target](QFileDialog& dialog) -> std::optional<QString> {
            std::printf("history=%s\ndirectory=%s\n",
                        qPrintable(dialog.history().join(QLatin1Char(':'))),
                        qPrintable(dialog.directory().absolutePath()));
            return target;
        });
    windows.Find<QToolButton>("SaveBtn").click();
    windows.Form1().close();
    QApplication::processEvents();
    if (!QFile::exists(target)) {
        std::fprintf(stderr, "nothing was saved\n");
        return 1;
    }
    return 0;
}
