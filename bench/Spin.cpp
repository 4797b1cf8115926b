#include "Spin.h"

#include <QEventLoop>
#include <QTimer>

namespace quenbrook::bench {

void Spin(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace quenbrook::bench
