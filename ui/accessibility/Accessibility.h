#pragma once

class QWidget;

namespace quenbrook::ui {

// Gives every control inside `window` an accessible name and an accessible description where
// the layout declares none, so that a screen reader announces each one by what the window
// shows for it. A control is a widget the user operates (button, text field, drop-down list,
// text area, spin box, slider, or a label that acts as a link) and that the layout names;
// Qt's own inner parts (scroll bars, popup lists) are left to Qt. The name is the control's
// caption; for a field without one, the label just above it or just left of it (or its buddy
// label), which also becomes the field's buddy; failing both, the first line of its hint. The
// description is its hint, or else its name. Call it once the window's texts are final.
void NameControlsForAccessibility(QWidget& window);

}  // namespace quenbrook::ui
