#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "result/SaveDialog.h"

class QFileDialog;
class QWidget;

namespace quenbrook::ui {

// The file-save dialog: Qt's own, the same on every desktop, never asking before overwriting.
class QtSaveDialog : public quenbrook::SaveDialog {
public:
    // Answers the next Execute() instead of the user: gets the dialog as configured, returns the
    // chosen path or nothing for cancel. Used once, then cleared.
    using Answer = std::function<std::optional<QString>(QFileDialog&)>;
    static void SetNextAnswerForTesting(Answer answer);

    explicit QtSaveDialog(QWidget* parent);

    void SetFilter(const std::vector<FilterChoice>& choices) override;
    void SetDefaultExt(const std::string& extension) override;
    std::optional<std::string> Execute(const std::string& offered) override;

private:
    QWidget* parent_;
    QStringList nameFilters_;
    QString defaultSuffix_;
};

}  // namespace quenbrook::ui
