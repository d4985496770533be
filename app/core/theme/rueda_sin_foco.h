#pragma once
// The mouse wheel over a control that holds a value (a drop-down, a spin box): one without the focus leaves its
// value alone and the wheel goes on to what holds it, so the page scrolls under the pointer instead of changing a
// choice the person was not looking at. Once focused (a tap, the keyboard) it takes the wheel as before. Such a
// control no longer takes the focus from the wheel itself, only from a tap or the keyboard.
// Installed once on the application with its theme (AppTheme::instalar); every page follows it.
class QApplication;

namespace rueda_sin_foco {

void instalar(QApplication& app);

}  // namespace rueda_sin_foco
