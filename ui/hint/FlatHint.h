#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "hint/HintTiming.h"
#include "hint/HintWindow.h"

namespace quenbrook::ui {

// The one hint style of the whole application. Created once, it watches every widget through
// an application event filter: a widget with a non-empty tool tip is hinted, and its tool tip
// appears in the HintWindow after the delays of HintIntervals. Qt's own tool tips never show.
class FlatHint final : public QObject {
    Q_OBJECT

public:
    explicit FlatHint(QObject* parent = nullptr, HintIntervals intervals = {});
    ~FlatHint() override;

    const HintWindow& Window() const { return *window_; }
    bool HintShown() const { return window_->isVisible(); }
    // The widget whose hint shows or is about to, or nullptr.
    QWidget* HintedWidget() const { return hinted_; }
    // `widget`'s hint at once, beside its middle as if the pointer were there: for a key that
    // asks for it.
    void ShowFor(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pointer entered `widget` or moved over it, at `globalPosition`.
    void PointerIn(QWidget* widget, QPoint globalPosition);
    void PointerLeft(QWidget* widget);
    void Update();
    void Dismiss();
    void Expire();
    void Apply(HintAction action);
    void Rearm();
    void Show();
    HintTiming::Time Now() const;

    HintTiming timing_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::unique_ptr<HintWindow> window_;
    // The innermost widget known to be under the pointer, and the hinted one it belongs to.
    QPointer<QWidget> underPointer_;
    QPointer<QWidget> hinted_;
    QPoint pointer_;
};

}  // namespace quenbrook::ui
