#pragma once
// What a snack bar says after an action's prefix ("No se pudo anular: "): the ValidationErrors message of a
// failed request, or the error's own text for any other failure.
#include <QString>

#include <exception>

QString mensajeDeFallo(const std::exception_ptr& fallo);
