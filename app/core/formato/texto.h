#pragma once
// Optional texts read from the server or a form: a field sent as blanks counts as not given.
#include <QString>

#include <optional>

// The text without surrounding blanks; none when nothing is left (what a form reads from a text field).
std::optional<QString> textoONull(const QString& texto);

// True when `texto` is given and holds something besides blanks (spaces, tabs, line breaks).
bool tieneTexto(const std::optional<QString>& texto);
