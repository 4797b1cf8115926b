#include "hint/FlatHint.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace quenbrook::ui {
namespace {

// Events reach the innermost widget (a text area's viewport, a list's inner parts), the hint
// belongs to the nearest one around it that has a hint; hints never cross into another window.
QWidget* HintedAround(QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (!widget->toolTip().isEmpty()) {
            return widget;
        }
        if (widget->isWindow()) {
            break;
        }
    }
    return nullptr;
}

bool Contains(const QWidget* outer, const QWidget* inner) {
    return inner != nullptr && (inner == outer || outer->isAncestorOf(inner));
}

bool DismissesHint(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::WindowDeactivate:
            return true;
        default:
            return false;
    }
}

}  // namespace

FlatHint::FlatHint(QObject* parent, HintIntervals intervals)
    : QObject(parent), timing_(intervals), window_(std::make_unique<HintWindow>()) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FlatHint::Expire);
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

FlatHint::~FlatHint() {
    // The hint window's own events on its way out must not reach a half-destroyed filter.
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FlatHint::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == window_.get()) {
        return false;
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::ToolTip) {
        return true;
    }
    if (type == QEvent::Enter) {
        // Some senders use a bare QEvent; the pointer is then where it last was.
        const auto* enter = dynamic_cast<const QEnterEvent*>(event);
        PointerIn(widget, enter ? enter->globalPosition().toPoint() : pointer_);
    } else if (type == QEvent::Leave) {
        PointerLeft(widget);
    } else if (type == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() == Qt::NoButton) {
            PointerIn(widget, move->globalPosition().toPoint());
        }
    } else if (DismissesHint(type)) {
        Dismiss();
    }
    return false;
}

void FlatHint::PointerIn(QWidget* widget, QPoint globalPosition) {
    pointer_ = globalPosition;
    // Entering goes outermost first. Qt also enters the whole chain again without leaving it,
    // e.g. after a window above was hidden; the outer widgets must not hide what the pointer
    // is already known to be in. A move that a child passed on to its parent likewise says less
    // than what we already know.
    if (!Contains(widget, underPointer_)) {
        underPointer_ = widget;
    }
    Update();
}

void FlatHint::PointerLeft(QWidget* widget) {
    // Leaving arrives innermost first; each step leaves the pointer in the parent, and leaving
    // the window leaves it nowhere. A leave of a widget the pointer was not in changes nothing.
    if (!Contains(widget, underPointer_)) {
        return;
    }
    underPointer_ = widget->isWindow() ? nullptr : widget->parentWidget();
    Update();
}

void FlatHint::ShowFor(QWidget* widget) {
    hinted_ = widget;
    pointer_ = widget->mapToGlobal(widget->rect().center());
    Apply(timing_.ShowNow(widget, Now()));
}

void FlatHint::Update() {
    QWidget* hinted = HintedAround(underPointer_);
    hinted_ = hinted;
    if (hinted != timing_.Current()) {
        Apply(timing_.PointerOver(hinted, Now()));
    }
}

void FlatHint::Dismiss() {
    Apply(timing_.Dismiss());
}

void FlatHint::Expire() {
    Apply(timing_.Tick(Now()));
}

void FlatHint::Apply(HintAction action) {
    switch (action) {
        case HintAction::Show:
            Show();
            break;
        case HintAction::Hide:
            window_->hide();
            break;
        case HintAction::None:
            break;
    }
    Rearm();
}

void FlatHint::Rearm() {
    const auto deadline = timing_.Deadline();
    if (!deadline) {
        timer_.stop();
        return;
    }
    const auto wait = std::max(HintTiming::Time::zero(), *deadline - Now());
    timer_.start(wait);
}

void FlatHint::Show() {
    // The widget may have gone, or lost its hint, while we waited.
    const QString text = hinted_ ? hinted_->toolTip() : QString();
    if (text.isEmpty()) {
        Apply(timing_.Dismiss());
        return;
    }
    const QScreen* screen = QGuiApplication::screenAt(pointer_);
    if (screen == nullptr) {
        screen = hinted_->screen();
    }
    // Tied to the hinted window, the hint is a popup of it: where the desktop places windows
    // itself (Wayland), a free window would land wherever the desktop puts it, not beside the
    // pointer.
    QWindow* owner = hinted_->window()->windowHandle();
    window_->winId();
    if (window_->windowHandle()->transientParent() != owner) {
        window_->hide();
        window_->windowHandle()->setTransientParent(owner);
    }
    window_->SetText(text);
    window_->ShowBeside(pointer_, screen->availableGeometry());
}

HintTiming::Time FlatHint::Now() const {
    return HintTiming::Time(clock_.elapsed());
}

}  // namespace quenbrook::ui
