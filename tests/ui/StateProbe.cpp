// One run of the product's start-up and windows, for a test that looks at what a run leaves in
// the user's folders: a lookup against a loopback server, a save to the path in argv[1], and
// the window closed. Prints what the save dialog was given to start from; exits 0 when the
// lookup and the save both went through.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <optional>

#include "LoopbackWhoisServer.h"
#include "Startup.h"
#include "Unit1.h"
#include "platform/QtSaveDialog.h"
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
    quenbrook::ui::Startup start(settings);
    TForm1& form1 = start.Form1();
    auto* servers = form1.findChild<QComboBox*>(QStringLiteral("DonainComboBox"));
    servers->addItem(QStringLiteral("127.0.0.1 | loopback"));
    servers->setCurrentIndex(servers->count() - 1);
    form1.show();

    form1.findChild<QToolButton*>(QStringLiteral("g_infoClick"))->click();
    auto* memo = form1.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    if (!QTest::qWaitFor([memo] { return !memo->toPlainText().isEmpty(); }, 5000)) {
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
    form1.findChild<QToolButton*>(QStringLiteral("SaveBtn"))->click();
    form1.close();
    QApplication::processEvents();
    if (!QFile::exists(target)) {
        std::fprintf(stderr, "nothing was saved\n");
        return 1;
    }
    return 0;
}
