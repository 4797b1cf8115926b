// The README, the manual page, the metainfo and the Debian description tell a reader what the
// program does. They are checked against the program's own captions and host tables here, so
// that a renamed button or a new host cannot leave a paper describing another program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "number/NumberSettings.h"
#include "rdap/RdapSettings.h"
#include "referral/WhoisStep.h"
#include "route/LookupSettings.h"

namespace {

struct Paper {
    const char* path;  // under the source tree
    // How the paper names a control: the regular expression's first group is the name.
    const char* controlPattern;
    bool listsHosts;
};

// The manual page sets every control's name in italics; the README and the metainfo say
// "press" before it.
const Paper kPapers[] = {
    {"README.md", R"re(\b[Pp]ress(?:es|ing)? (?:\*\*|")([A-Z][^"*\n]*)(?:\*\*|"))re", true},
    {"resources/packaging/quenbrook.1.in", R"re(^\.IR? "?([^"\n]+?)"?(?: [,.;:)].*)?$)re", true},
    {"resources/desktop/org.quenbrook.Quenbrook.metainfo.xml.in",
     R"re(\b[Pp]ress(?:es)? ((?:[A-Z][a-z]+)(?: [A-Z][a-z]+)*))re", false},
    // The Debian description names each way of asking at the head of its bullet.
    {"cmake/Packaging.cmake", R"re(^\s+" \* ((?:[A-Z][a-z]+)(?: [A-Z][a-z]+)*)[ :])re", false},
};

std::string Read(const std::string& relative) {
    std::ifstream in(std::string(QUENBROOK_SOURCE_ROOT) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a reader can find on the windows: the buttons' and labels' captions and the pages' tabs.
std::set<std::string> ControlNames(const QWidget& window) {
    std::set<std::string> names;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        QString caption;
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            caption = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            caption = button->text();
        } else if (const auto* pages = qobject_cast<const QTabWidget*>(control)) {
            for (int page = 0; page < pages->count(); ++page) {
                names.insert(pages->tabText(page).toStdString());
            }
        }
        caption = caption.remove(QLatin1Char('&')).trimmed();
        if (!caption.isEmpty()) {
            names.insert(caption.toStdString());
        }
    }
    return names;
}

std::string HostOf(const std::string& url) {
    const std::size_t start = url.find("://");
    const std::size_t from = start == std::string::npos ? 0 : start + 3;
    return url.substr(from, url.find_first_of(":/", from) - from);
}

// Every host the program reaches of its own accord, as its tables name them; the others are
// named by the user's choice or by an answer.
std::set<std::string> FixedHosts() {
    const quenbrook::NumberSettings numbers;
    std::set<std::string> hosts = {HostOf(quenbrook::RdapSettings{}.bootstrapUrl),
                                   HostOf(numbers.ipv4BootstrapUrl),
                                   HostOf(numbers.ipv6BootstrapUrl),
                                   HostOf(numbers.asnBootstrapUrl), quenbrook::kIanaWhoisHost};
    for (const quenbrook::NumberRegistry& registry : numbers.registries) {
        hosts.insert(registry.whoisHost);
        for (const std::string& base : registry.rdapBases) {
            hosts.insert(HostOf(base));
        }
    }
    return hosts;
}

class PapersTest : public ::testing::Test {
protected:
    TForm2 form2_;
    TForm1 form1_{form2_,
                  {quenbrook::test::SettingsForPort(quenbrook::test::RefusedPort()), {}, {}}};
};

TEST_F(PapersTest, EveryControlAPaperNamesIsOnTheWindow) {
    std::set<std::string> names = ControlNames(form1_);
    names.merge(ControlNames(form2_));
    const std::string lookupButtons[] = {
        form1_.findChild<QAbstractButton*>(QStringLiteral("g_infoClick"))->text().toStdString(),
        form1_.findChild<QAbstractButton*>(QStringLiteral("RdapBtn"))->text().toStdString()};
    for (const Paper& paper : kPapers) {
        const QString text = QString::fromStdString(Read(paper.path));
        const QRegularExpression pattern(QString::fromLatin1(paper.controlPattern),
                                         QRegularExpression::MultilineOption);
        int named = 0;
        for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
            ++named;
            const std::string name = match.captured(1).trimmed().toStdString();
            EXPECT_TRUE(names.count(name)) << paper.path << " names \"" << name << "\"";
        }
        EXPECT_GT(named, 0) << paper.path << ": no control found, so the pattern is stale";
        for (const std::string& button : lookupButtons) {
            EXPECT_NE(text.toStdString().find(button), std::string::npos)
                << paper.path << " never names \"" << button << "\"";
        }
    }
}

TEST_F(PapersTest, PapersThatListHostsNameEveryHostTheProgramReachesByItself) {
    const std::set<std::string> hosts = FixedHosts();
    ASSERT_GE(hosts.size(), 12u);  // IANA's two services and the five registries' ten
    for (const Paper& paper : kPapers) {
        if (!paper.listsHosts) {
            continue;
        }
        // The manual page hyphenates with \% and escapes its dots nowhere, so the host reads
        // as it is once those marks are gone.
        std::string text = Read(paper.path);
        for (std::size_t mark; (mark = text.find("\\%")) != std::string::npos;) {
            text.erase(mark, 2);
        }
        for (const std::string& host : hosts) {
            EXPECT_NE(text.find(host), std::string::npos) << paper.path << " leaves out " << host;
        }
    }
}

// The status words the README says the "?" guide explains are the guide's own.
TEST_F(PapersTest, TheGuidesWordsTheReadmeQuotesAreInTheGuide) {
    const std::string readme = Read("README.md");
    const std::size_t help = readme.find("The \"?\" beside the results explains");
    ASSERT_NE(help, std::string::npos);
    const std::string sentence = readme.substr(help, readme.find(';', help) - help);
    const QString guide = form1_.findChild<QWidget*>(QStringLiteral("Label9"))->toolTip();
    int quoted = 0;
    const QRegularExpression word(QStringLiteral(R"(\b[A-Z][A-Z-]{3,}\b)"));
    for (const QRegularExpressionMatch& match :
         word.globalMatch(QString::fromStdString(sentence))) {
        if (match.captured(0) == QStringLiteral("WHOIS") ||
            match.captured(0) == QStringLiteral("RDAP") ||
            match.captured(0) == QStringLiteral("EPP") ||
            match.captured(0) == QStringLiteral("TLD")) {
            continue;
        }
        ++quoted;
        EXPECT_TRUE(guide.contains(match.captured(0) + QLatin1Char(':')))
            << "the guide does not explain " << match.captured(0).toStdString();
    }
    EXPECT_GE(quoted, 3);
}

// A host the manual page says the program contacts is one the program's tables hold: what the
// page lists is what a firewall needs, no more.
TEST_F(PapersTest, ManualPageNetworkSectionNamesNoOtherHost) {
    const std::string page = Read("resources/packaging/quenbrook.1.in");
    const std::size_t start = page.find(".SH NETWORK");
    ASSERT_NE(start, std::string::npos);
    const std::string section = page.substr(start, page.find(".SH ", start + 1) - start);
    const std::set<std::string> hosts = FixedHosts();
    const QRegularExpression hostPattern(
        QStringLiteral(R"((?<![@\w.-])((?:[a-z0-9-]+\.)+(?:net|org|com|example)))"));
    int named = 0;
    for (const QRegularExpressionMatch& match :
         hostPattern.globalMatch(QString::fromStdString(section))) {
        ++named;
        EXPECT_TRUE(hosts.count(match.captured(1).toStdString()))
            << "the NETWORK section names " << match.captured(1).toStdString();
    }
    EXPECT_GE(named, static_cast<int>(hosts.size()));
}

// The architecture notes lead a newcomer to files by their paths: each one they write is in the
// source tree, so that a moved or renamed file cannot leave the map pointing at nothing.
TEST(ArchitecturePapersTest, EveryPathTheNotesNameIsInTheSourceTree) {
    const QString notes = QString::fromStdString(Read("docs/architecture.md"));
    const QRegularExpression path(
        QStringLiteral(R"(`((?:core|ui|tests|bench|tools|scripts|cmake)/[^`\s]*)`)"));
    int named = 0;
    for (const QRegularExpressionMatch& match : path.globalMatch(notes)) {
        ++named;
        const std::string relative = match.captured(1).toStdString();
        EXPECT_TRUE(std::filesystem::exists(std::string(QUENBROOK_SOURCE_ROOT) + "/" + relative))
            << "docs/architecture.md names " << relative;
    }
    // The map names the front, the ways, the steps, the clients and every folder.
    EXPECT_GE(named, 40);
}

}  // namespace
