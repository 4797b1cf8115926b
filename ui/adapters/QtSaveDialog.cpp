/*
 * Adapts the program's save-dialog interface to a QFileDialog that is built afresh on every
 * Execute from the filters and suffix that SetFilter and SetDefaultExt stored. Paths cross in both
 * directions as local 8-bit file-name bytes. A test can arm a one-shot answer that stands in for
 * the user on the next Execute of any instance.
 */
#include "adapters/QtSaveDialog.h"

#include <QFile>
#include <QFileDialog>

#include <utility>

#include "adapters/QtNameFilter.h"

namespace quenbrook::ui {

namespace {

// A function-local static, so every instance shares the one pending answer.
QtSaveDialog::Answer& NextAnswer() {
    static QtSaveDialog::Answer answer;
    return answer;
}

}  // namespace

void QtSaveDialog::SetNextAnswerForTesting(Answer answer) {
    NextAnswer() = std::move(answer);
}

QtSaveDialog::QtSaveDialog(QWidget* parent) : parent_(parent) {}

void QtSaveDialog::SetFilter(const std::vector<FilterChoice>& choices) {
    nameFilters_.clear();
    for (const FilterChoice& choice : choices) {
        // Each choice becomes one Qt filter string, its bytes read as Latin-1.
        nameFilters_.append(QString::fromLatin1(QtNameFilterOf(choice)));
    }
}

void QtSaveDialog::SetDefaultExt(const std::string& extension) {
    defaultSuffix_ = QString::fromLatin1(extension);
}

std::optional<std::string> QtSaveDialog::Execute(const std::string& offered) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The platform's own dialogs differ in how they treat filters and suffixes; Qt's is the
    // same everywhere. The save refuses an existing file itself, so Qt must not ask first.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (!nameFilters_.isEmpty()) {
        dialog.setNameFilters(nameFilters_);
        dialog.selectNameFilter(nameFilters_.front());
    }
    dialog.setDefaultSuffix(defaultSuffix_);
    dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(offered)));

    std::optional<QString> chosen;
    // The answer is taken and reset before it runs, so each armed answer serves a single Execute.
    if (Answer answer = std::exchange(NextAnswer(), Answer{})) {
        chosen = answer(dialog);
    } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        chosen = dialog.selectedFiles().front();
    }
    if (!chosen) {
        return std::nullopt;
    }
    return QFile::encodeName(*chosen).toStdString();
}

}  // namespace quenbrook::ui
