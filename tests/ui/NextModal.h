#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

namespace quenbrook::test {

// Runs `inspect`, which must close the dialog, on the modal dialog that the next exec() opens.
template <typename Dialog, typename Inspect>
void OnNextModal(Inspect inspect) {
    QTimer::singleShot(0, [inspect] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspect(*dialog);
    });
}

}  // namespace quenbrook::test
