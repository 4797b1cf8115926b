// A data race this project's code makes on purpose, in two threads that Qt starts while a
// window application runs and draws text: the threads go through Qt, glib, fontconfig and
// freetype as the window suites do. It is no ctest test; scripts/test runs it under
// ThreadSanitizer with tests/tsan.supp and requires the race to be reported, which shows that
// the suppressions of the uninstrumented libraries leave this project's own code checked.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <memory>

namespace {

// Written by both threads with no lock between them: the race that must be reported.
int unguardedCount = 0;

void DrawAndCount() {
    QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawText(image.rect(), QStringLiteral("quenbrook"));
    painter.end();
    for (int i = 0; i < 1000; ++i) {
        ++unguardedCount;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::unique_ptr<QThread> first(QThread::create(DrawAndCount));
    std::unique_ptr<QThread> second(QThread::create(DrawAndCount));
    first->start();
    second->start();
    first->wait();
    second->wait();
    return unguardedCount > 0 ? 0 : 1;
}
