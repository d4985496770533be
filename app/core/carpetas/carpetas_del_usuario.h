#pragma once
// The current user's folders the application keeps its files in: the application data (the secure store) and
// Documents (the local database). Linux takes them from Qt, which follows the XDG variables; Windows takes them from
// the system's known folders, which no variable of the process moves, so a test harness moves both here.
#include <QString>

namespace carpetas {

// Windows: the roaming application data (%APPDATA%); elsewhere Qt's generic data location (~/.local/share).
QString datosDelUsuario();
// The user's Documents.
QString documentos();

// For the rest of the process both under `raiz`, as Windows lays them out ("AppData/Roaming", "Documents"); an empty
// `raiz` gives the system's back. Returns the root it replaces. For tests, which each keep their files in a folder
// of their own.
QString redirigirParaPruebas(const QString& raiz);

}  // namespace carpetas
