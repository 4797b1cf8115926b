#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

#include "NextModal.h"
#include "Version.h"
#include "desktop/ErrorBox.h"

namespace quenbrook::ui {
namespace {

TEST(ErrorBoxTest, AddsAFullStopAfterCharactersAboveIt) {
    struct Case {
        QString message;
        QString shown;
    };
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
    test::OnNextModal<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        buttons = box.buttons().size();
        box.button(QMessageBox::Ok)->click();
    });
    ShowErrorBox(nullptr, "Cannot create file \"/a<b>\". Denied");
    EXPECT_EQ(title, quenbrook::kApplicationTitle);
    EXPECT_EQ(text, "Cannot create file \"/a<b>\". Denied.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);

    std::vector<std::pair<QString, QString>> shown;
    SetErrorBoxHookForTesting([&](const QString& caption, const QString& message) {
        shown.emplace_back(caption, message);
    });
    ShowErrorBox(nullptr, "No");
    SetErrorBoxHookForTesting({});
    EXPECT_EQ(shown,
              (std::vector<std::pair<QString, QString>>{{quenbrook::kApplicationTitle, "No."}}));
}

}  // namespace
}  // namespace quenbrook::ui
