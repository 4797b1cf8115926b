#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>

#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"
#include "route/LookupSettings.h"

namespace quenbrook::test {

// How long a caller waits for the window to finish what a lookup started.
inline constexpr int kWindowWaitMs = 5000;

// The program's windows, built by its own start-up with the lookups sent where the caller's
// settings say, worked the way a user works them: controls by their designer names, clicks,
// keys sent to the window, waits on the event loop. It knows no test framework: what goes
// wrong it throws or answers false, for a suite, the bench or the screenshots to report their
// own way.
class WindowDriver {
public:
    explicit WindowDriver(LookupSettings settings = {});
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    TForm1& Form1() const { return startup_->Form1(); }
    TForm2& Form2() const { return startup_->Form2(); }
    // Shown and exposed; shown and active, for keys to reach it. Throws if the platform never
    // got there.
    void Show() const;
    void ShowActive() const;
    // Both windows gone, as at the end of a run; nothing but the destructor may follow.
    void Close();

    template <typename Widget>
    Widget& Find(const char* name) const {
        auto* widget = Form1().findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            throw std::runtime_error(std::string("the main window has no ") + name);
        }
        return *widget;
    }

    // One more entry at the end of DonainComboBox naming `address`, a loopback one, so that a
    // lookup reaches the caller's server on the settings' port; its index. Chosen or not.
    int AddServer(const char* address = "127.0.0.1",
                  const char* description = "loopback test server") const;
    void ChooseServer(int index) const;
    void ChooseLoopbackServer() const;

    // Replaces the domain field's text as a paste does: key events know no keys beyond ASCII.
    void TypeDomain(const QString& text) const;
    // A left click on the button called `name`.
    void Click(const char* name) const;
    // A key pressed in the window, where the focus takes it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // The focused control's name, "(none)" without one.
    static QString Focused();
    // Presses Tab until the control called `name` has the focus, at most `presses` times; the
    // names the focus went through.
    QStringList TabUntil(const char* name, int presses) const;

    // The busy strip shows while a lookup or the filling of its text goes on.
    bool Busy() const;
    // Every lookup has delivered its outcome and the busy strip has gone; false on time-out.
    bool WaitUntilIdle(int timeoutMs = kWindowWaitMs) const;
    // Memo1's text as the core reads it back.
    std::string MemoBytes() const;
    // The next save is answered with `path`, as if the user had chosen it.
    static void AnswerNextSave(const QString& path);

private:
    std::unique_ptr<ui::Startup> startup_;
};

}  // namespace quenbrook::test
