#pragma once

#include <QComboBox>

#include <array>
#include <string_view>

namespace quenbrook::ui {

// The server list: choose only, rows 33 pixels tall with the text at their top left, eight rows
// shown at a time in a scrolling list. The closed box shows the selected entry the same way.
class ServerComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 33;
    static constexpr int kVisibleRows = 8;
    static constexpr int kTextIndent = 2;

    explicit ServerComboBox(QWidget* parent = nullptr);

    // Replaces the entries, one character per byte, and selects the first.
    void SetEntries(const std::array<std::string_view, 120>& entries);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quenbrook::ui
