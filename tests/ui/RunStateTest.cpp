// What a run leaves behind: a whole run in a child process whose home and configuration
// folders are a fresh folder of the test's, looked at once the child has gone.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

#include "TempDir.h"

namespace {

struct RunLeft {
    QString output;
    QStringList left;  // every file and folder in the home folder afterwards, sorted
};

RunLeft RunWithHome(const quenbrook::test::TempDir& home, const QString& saveTo) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString folder = QString::fromStdString(home.Path());
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    // The rest of the user's folders default to places under HOME.
    for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(QUENBROOK_STATE_PROBE), {saveTo});
    RunLeft run;
    EXPECT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    run.output = QString::fromLocal8Bit(probe.readAllStandardOutput());
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        run.left.append(QDir(folder).relativeFilePath(entries.next()));
    }
    run.left.sort();
    return run;
}

TEST(RunStateTest, ALookupAndASaveLeaveOnlyTheSavedFile) {
    const quenbrook::test::TempDir home;
    const RunLeft run = RunWithHome(home, QString::fromStdString(home.File("whois.txt")));
    EXPECT_EQ(run.left, QStringList{QStringLiteral("whois.txt")})
        << run.left.join(QLatin1Char(' ')).toStdString();
}

TEST(RunStateTest, TheSaveDialogStartsFromNothingAnEarlierRunLeft) {
    const quenbrook::test::TempDir home;
    const QString earlier = QString::fromStdString(home.Path()) + QStringLiteral("/earlier");
    ASSERT_TRUE(QDir().mkpath(earlier));
    // As Qt's dialog writes it when it goes: its history, the folder it was last in, and the
    // state of its file list, without which it takes none of the rest.
    const QByteArray url = "file://" + earlier.toUtf8();
    const QByteArray state =
        "[FileDialog]\nhistory=" + url + "\nlastVisited=" + url +
        "\nqtVersion=" QT_VERSION_STR "\nshortcuts=file:, " + url +
        "\nsidebarWidth=0\ntreeViewHeader=@ByteArray("
        R"(\0\0\0\xff\0\0\0\0\0\0\0\x1\0\0\0\0\0\0\0\0\x1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0)"
        R"(\0\0\x1\xec\0\0\0\x4\x1\x1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x64\xff\xff\xff\xff\0\0\0)"
        R"(\x81\0\0\0\0\0\0\0\x4\0\0\0\xff\0\0\0\x1\0\0\0\0\0\0\0?\0\0\0\x1\0\0\0\0\0\0\0@)"
        R"(\0\0\0\x1\0\0\0\0\0\0\0n\0\0\0\x1\0\0\0\0\0\0\x3\xe8\0\xff\xff\xff\xff\0\0\0\0))"
        "\nviewMode=Detail\n";
    {
        QFile file(QString::fromStdString(home.File("QtProject.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(state);
    }

    const RunLeft run = RunWithHome(home, QString::fromStdString(home.File("whois.txt")));
    EXPECT_FALSE(run.output.contains(earlier)) << run.output.toStdString();
    const QStringList left{QStringLiteral("QtProject.conf"), QStringLiteral("earlier"),
                           QStringLiteral("whois.txt")};
    EXPECT_EQ(run.left, left) << run.left.join(QLatin1Char(' ')).toStdString();
    QFile file(QString::fromStdString(home.File("QtProject.conf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), state);
}

}  // namespace
