#pragma once
// The text that the sign-in pages show for a failed sign-in, business choice or password-reset request.
#include <QString>

#include <exception>

// First match wins: not a request error -> the generic text; no answer -> "No se pudo conectar...";
// status 429 -> "Demasiados intentos..."; otherwise the answer's first message for "email", else for
// "password", else its general message.
QString mensajeDeLogin(const std::exception& error);
QString mensajeDeLogin(const std::exception_ptr& error);
