#pragma once

#include <QColor>

class QWidget;

namespace quenbrook::ui {

// The button face of a light desktop, which the labels' fixed colours were chosen against.
inline const QColor kLightFace(240, 240, 240);

// Gives `window` the desktop's button face, with the text colour that goes with it, as its
// background. On a desktop where a colour a label of the window fixes for itself would not read
// on that face (a dark theme, against blue or maroon), the window takes the light face instead,
// and the light colours of every other part with it, so that no part mixes the two.
void PaintOnReadableFace(QWidget& window);

// The desktop's accent colour as it reads on the window's face. Qt knows no colour for an active
// title bar; the selection colour is the theme's nearest.
QColor AccentOnFace(const QWidget& window);

}  // namespace quenbrook::ui
