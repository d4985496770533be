#pragma once
// The state of a Point payment intent as the card-charge dialog understands it.
#include <QString>

#include <optional>

enum class PointPaymentEstado {
    esperando,  // still open on the terminal
    aprobado,   // paid
    fallido,    // ended without payment
};

// From the backend's "status" (none counts as empty), ignoring case: a text with "FINISH" or "APPROVED" is
// `aprobado`, even when it also holds a word of failure; else one with "ERROR", "CANCEL" or "REJECT" is
// `fallido`; anything else `esperando`.
PointPaymentEstado pointPaymentEstadoDeStatus(const std::optional<QString>& status);
