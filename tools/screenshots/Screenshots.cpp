// Photographs the windows in the states worth reviewing: the lookup page with an answer, the
// mark of the keyboard focus on each control, the open server list, the status guide's hint, the
// about page, the expiry dialog, the busy strip of a lookup that waits, the registry button's
// lookup (waiting, answered by RDAP, answered by the registry's WHOIS server, no service published,
// and suggested after a WHOIS lookup that found nothing), and the error box. Run under an X server
// (Xvfb) and inside a network namespace of its own: every lookup goes to a loopback server started
// here.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "DesktopPalettes.h"
#include "LoopbackHosts.h"
#include "LoopbackRdapRegistry.h"
#include "LoopbackWhoisServer.h"
#include "TempDir.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WindowDriver.h"
#include "route/LookupSettings.h"
#include "whois/WhoisSettings.h"
#include "widgets/BusyStrip.h"
#include "widgets/ClickableLabel.h"

namespace {

// whois.iana.org's record of .io, naming its registry's server, and of .gb, naming none.
constexpr const char* kIanaIoRecord =
    "% IANA WHOIS server\n\nrefer:        whois.nic.io\n\ndomain:       IO\n\n"
    "whois:        whois.nic.io\n\nstatus:       ACTIVE\n\nsource:       IANA\n";
constexpr const char* kIanaGbRecord =
    "% IANA WHOIS server\n\ndomain:       GB\n\nstatus:       ACTIVE\n\n"
    "remarks:      Registration information: https://registry.example/gb\n\nsource:       IANA\n";
constexpr const char* kRegistryWhoisAnswer =
    "Domain Name: example.io\n"
    "Registry Domain ID: 0123456789abcdef-IO\n"
    "Registrar: Example Registrar, Inc.\n"
    "Creation Date: 2004-03-05T06:07:08Z\n"
    "Registry Expiry Date: 2030-03-05T06:07:08Z\n"
    "Domain Status: clientTransferProhibited\n"
    "Registrant Organization: Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac Ltd\n"
    "Name Server: ns1.example.io\n"
    "Name Server: ns2.example.io\n"
    ">>> Last update of WHOIS database: 2026-08-01T00:00:00Z <<<\n";

constexpr const char* kSampleAnswer =
    "   Domain Name: EXAMPLE.COM\n"
    "   Registry Domain ID: 2336799_DOMAIN_COM-VRSN\n"
    "   Registrar WHOIS Server: whois.registrar.example\n"
    "   Registrar URL: http://registrar.example\n"
    "   Updated Date: 2024-08-14T07:01:34Z\n"
    "   Creation Date: 1995-08-14T04:00:00Z\n"
    "   Registry Expiry Date: 2025-08-13T04:00:00Z\n"
    "   Registrar: Example Registrar, Inc.\n"
    "   Domain Status: clientDeleteProhibited\n"
    "   Domain Status: clientTransferProhibited\n"
    "   Domain Status: clientUpdateProhibited\n"
    "   Name Server: A.IANA-SERVERS.NET\n"
    "   Name Server: B.IANA-SERVERS.NET\n"
    "   DNSSEC: signedDelegation\n"
    ">>> Last update of whois database: 2024-09-01T12:00:00Z <<<\n"
    "\n"
    "NOTICE: The expiration date displayed in this record is the date the registrar's\n"
    "sponsorship of the domain name registration in the registry is currently set to expire.\n";

constexpr const char* kSampleRdapAnswer = R"({"objectClassName":"domain",
    "ldhName":"EXAMPLE.COM","handle":"2336799_DOMAIN_COM-VRSN",
    "status":["client delete prohibited","client transfer prohibited"],
    "events":[{"eventAction":"registration","eventDate":"1995-08-14T04:00:00Z"},
              {"eventAction":"expiration","eventDate":"2025-08-13T04:00:00Z"}],
    "nameservers":[{"objectClassName":"nameserver","ldhName":"A.IANA-SERVERS.NET"},
                   {"objectClassName":"nameserver","ldhName":"B.IANA-SERVERS.NET"}],
    "secureDNS":{"delegationSigned":true},
    "entities":[{"objectClassName":"entity","roles":["registrar"],
                 "vcardArray":["vcard",[["version",{},"text","4.0"],
                                        ["fn",{},"text","Example Registrar, Inc."]]]}]})";

// The loopback registry for .com: example.com is answered, waiting.com never is.
void AnswerExampleCom(quenbrook::test::LoopbackRdapServer& server) {
    server.Routes().Get("/rdap/domain/example.com",
                        [](const httplib::Request&, httplib::Response& res) {
                            res.set_content(kSampleRdapAnswer, "application/rdap+json");
                        });
    server.Routes().Get("/rdap/domain/waiting.com",
                        [&server](const httplib::Request&, httplib::Response&) { server.Hold(); });
    server.Start();
}

class Photographer {
public:
    explicit Photographer(QString folder) : folder_(std::move(folder)) {}

    // The screen's pixels under the given windows, frames and popups included.
    bool Shoot(const QString& name, const QList<QWidget*>& windows) const {
        QRect area;
        QStringList titles;
        for (const QWidget* window : windows) {
            area |= window->frameGeometry();
            if (!window->windowTitle().isEmpty()) {
                titles.append(window->windowTitle());
            }
        }
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(
            0, area.x(), area.y(), area.width(), area.height());
        const QString path = folder_ + QLatin1Char('/') + name + QStringLiteral(".png");
        const bool saved = picture.save(path);
        // Xvfb runs no window manager, so the captions are not in the picture: they are told here.
        std::printf("%s %s (%dx%d at %d,%d) captions: %s\n", saved ? "wrote" : "FAILED",
                    qPrintable(path), area.width(), area.height(), area.x(), area.y(),
                    qPrintable(titles.join(QStringLiteral(" / "))));
        return saved;
    }

private:
    QString folder_;
};

// Runs `action` once the event loop has taken over again, e.g. inside a modal exec().
void WhenIdle(int delayMs, std::function<void()> action) {
    QTimer::singleShot(delayMs, std::move(action));
}

void Settle(int ms = 300) {
    QTest::qWait(ms);
}

}  // namespace

namespace {

int Photograph(int argc, char** argv) {
    const bool dark = argc == 3 && std::strcmp(argv[2], "--dark") == 0;
    if (argc != 2 && !dark) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--dark]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    if (dark) {
        QApplication::setPalette(quenbrook::test::DarkDesktopPalette());
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    const Photographer camera(folder);

    // One port for both: the answering server on 127.0.0.1, the silent one on 127.0.0.2.
    quenbrook::test::LoopbackWhoisServer answering(
        quenbrook::test::Behaviour::Answer(kSampleAnswer));
    quenbrook::test::UnansweredListener silent("127.0.0.2", answering.Port());
    quenbrook::WhoisSettings settings;
    settings.port = answering.Port();

    quenbrook::test::LoopbackRdapRegistry registry("com");
    AnswerExampleCom(registry.Server());

    // whois.iana.org and the registry's WHOIS server for the names RDAP has no service for.
    quenbrook::test::LoopbackWhoisServer iana(quenbrook::test::Behaviour::Answer(kIanaIoRecord));
    quenbrook::test::LoopbackWhoisServer registryWhois(
        quenbrook::test::Behaviour::Answer(kRegistryWhoisAnswer));
    quenbrook::LookupSettings lookups{settings, registry.Settings(), {}};
    lookups.registry.extraServers = "{}";
    lookups.registryWhois.ianaHop.port = iana.Port();
    lookups.registryWhois.registryHop.port = registryWhois.Port();
    quenbrook::test::LoopbackHosts::AddTo(lookups.registryWhois,
                                          {"whois.iana.org", "whois.nic.io"});

    quenbrook::test::WindowDriver windows(std::move(lookups));
    TForm1& form1 = windows.Form1();
    TForm2& form2 = windows.Form2();
    windows.Show();
    Settle();

    auto* servers = &windows.Find<QComboBox>("DonainComboBox");
    auto* memo = &windows.Find<QPlainTextEdit>("Memo1");
    const int answeringEntry = windows.AddServer("127.0.0.1", "loopback server");
    windows.AddServer("127.0.0.2", "silent loopback server");
    windows.AddServer("127.0.0.3", "refusing loopback address");
    bool ok = true;

    servers->setCurrentIndex(answeringEntry);
    windows.Click("g_infoClick");
    ok &= QTest::qWaitFor([&] { return !memo->toPlainText().isEmpty(); }, 5000);
    servers->setCurrentIndex(0);
    memo->setFocus();
    Settle();
    ok &= camera.Shoot(QStringLiteral("lookup-page"), {&form1});

    // The mark of the keyboard focus on every control that takes it, on both pages.
    // Xvfb runs no window manager to hand out activation: the window takes it itself.
    form1.activateWindow();
    QApplication::setActiveWindow(&form1);
    Settle();
    const char* const focusable[] = {"hname",   "DonainComboBox", "g_infoClick", "Memo1",
                                     "SaveBtn", "RzBitBtn2",      "RzBitBtn3",   "RdapBtn"};
    for (const char* name : focusable) {
        windows.Find<QWidget>(name).setFocus(Qt::TabFocusReason);
        Settle(100);
        ok &= camera.Shoot(QStringLiteral("focus-") + QLatin1String(name), {&form1});
    }
    windows.Press(Qt::Key_F, Qt::ControlModifier);
    Settle(100);
    ok &= camera.Shoot(QStringLiteral("focus-FindText"), {&form1});
    windows.Press(Qt::Key_Escape);
    windows.Click("RzBitBtn2");
    for (const char* name : {"Memo2", "RzBitBtn1"}) {
        windows.Find<QWidget>(name).setFocus(Qt::TabFocusReason);
        Settle(100);
        ok &= camera.Shoot(QStringLiteral("focus-") + QLatin1String(name), {&form1});
    }
    windows.Click("RzBitBtn1");
    Settle();

    servers->showPopup();
    Settle(500);
    ok &= camera.Shoot(QStringLiteral("server-list"), {&form1, servers->view()->window()});
    servers->hidePopup();
    Settle();

    auto* questionMark = &windows.Find<quenbrook::ui::ClickableLabel>("Label9");
    const QPoint overQuestionMark = questionMark->rect().center();
    QCursor::setPos(questionMark->mapToGlobal(overQuestionMark));
    QTest::mouseMove(questionMark, overQuestionMark);
    Settle(900);
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            shown.append(window);
        }
    }
    ok &= camera.Shoot(QStringLiteral("status-guide-hint"), shown);

    windows.Click("RzBitBtn2");
    QTest::mouseMove(&form1, QPoint(4, 4));
    Settle();
    ok &= camera.Shoot(QStringLiteral("about-page"), {&form1});
    windows.Click("RzBitBtn1");
    Settle();

    WhenIdle(700, [&] {
        ok &= camera.Shoot(QStringLiteral("expiry-dialog"), {&form2});
        form2.close();
    });
    QTest::mouseClick(questionMark, Qt::LeftButton);
    Settle();

    servers->setCurrentIndex(answeringEntry + 1);
    windows.Click("g_infoClick");
    Settle(800);
    ok &= camera.Shoot(QStringLiteral("busy-strip"), {&form1});
    auto* strip = &windows.Find<quenbrook::ui::BusyStrip>("BusyStrip1");
    QTest::mouseClick(strip->StopButton(), Qt::LeftButton);
    ok &= windows.WaitUntilIdle();
    servers->setCurrentIndex(0);

    // WHOIS finds nothing, so the page suggests RDAP; then RDAP waits, and answers.
    auto* domain = &windows.Find<QLineEdit>("hname");
    servers->setCurrentIndex(answeringEntry + 2);
    windows.Click("g_infoClick");
    ok &= windows.WaitUntilIdle();
    servers->setCurrentIndex(0);
    Settle();
    ok &= camera.Shoot(QStringLiteral("rdap-suggested"), {&form1});

    domain->setText(QStringLiteral("waiting.com"));
    windows.Click("RdapBtn");
    Settle(800);
    ok &= camera.Shoot(QStringLiteral("rdap-waiting"), {&form1});
    QTest::mouseClick(strip->StopButton(), Qt::LeftButton);
    ok &= windows.WaitUntilIdle();

    domain->setText(QStringLiteral("example.com"));
    windows.Click("RdapBtn");
    ok &= QTest::qWaitFor([&] { return !strip->isVisible() && !memo->toPlainText().isEmpty(); },
                          5000);
    memo->setFocus();
    Settle();
    ok &= camera.Shoot(QStringLiteral("rdap-answer"), {&form1});

    domain->setText(QStringLiteral("example.io"));
    windows.Click("RdapBtn");
    ok &= windows.WaitUntilIdle();
    memo->setFocus();
    Settle();
    ok &= camera.Shoot(QStringLiteral("registry-whois-answer"), {&form1});

    iana.SetBehaviour(quenbrook::test::Behaviour::Answer(kIanaGbRecord));
    domain->setText(QStringLiteral("example.gb"));
    windows.Click("RdapBtn");
    ok &= windows.WaitUntilIdle();
    Settle();
    ok &= camera.Shoot(QStringLiteral("no-service"), {&form1});

    // A line of 4 MB without a blank goes in cut into parts, and the note beside the buttons
    // says so.
    std::string oneLine;
    while (oneLine.size() < 4'000'000) {
        oneLine += "abcdefghij";
    }
    answering.SetBehaviour(quenbrook::test::Behaviour::Answer(oneLine));
    servers->setCurrentIndex(answeringEntry);
    windows.Click("g_infoClick");
    ok &= windows.WaitUntilIdle(60000);
    servers->setCurrentIndex(0);
    memo->setFocus();
    Settle();
    ok &= camera.Shoot(QStringLiteral("long-line"), {&form1});

    // Saving over a file that is already there is refused through the error box.
    const quenbrook::test::TempDir scratch;
    const QString existing = QString::fromStdString(scratch.File("results.txt"));
    QFile(existing).open(QIODevice::WriteOnly);
    quenbrook::test::WindowDriver::AnswerNextSave(existing);
    WhenIdle(700, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(window);
                box != nullptr && box->isVisible()) {
                ok &= camera.Shoot(QStringLiteral("error-box"), {&form1, box});
                box->accept();
                return;
            }
        }
        std::fprintf(stderr, "no error box showed\n");
        ok = false;
    });
    windows.Click("SaveBtn");
    Settle();

    form1.close();
    return ok ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        return Photograph(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 2;
    }
}
