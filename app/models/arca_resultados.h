#pragma once
// The small results of three ARCA calls: the connection test, the certificate request and the invoice link.
#include "core/json/json_fwd.h"

#include <QList>
#include <QString>

#include <utility>

// The connection test. `ultimos`: per voucher letter, the last number ARCA has authorised, in the order
// the backend sent them. An expected refusal comes back with ok false and no numbers.
struct ArcaPruebaResultado {
    QString mensaje;
    bool ok = false;
    QList<std::pair<QString, qint64>> ultimos;

    // A passed test: "message" a text and "ultimos" an object of integers, both required; ok is true.
    // Throws FormatoInvalido.
    static ArcaPruebaResultado fromJson(const Json& json);

    friend bool operator==(const ArcaPruebaResultado&, const ArcaPruebaResultado&) = default;
};

// A certificate signing request to take to ARCA, and the file name the backend proposes for it.
struct ArcaPedidoCertificado {
    QString archivo;
    QString csr;

    // Strict: "archivo" and "csr" texts, required. Throws FormatoInvalido.
    static ArcaPedidoCertificado fromJson(const Json& json);

    friend bool operator==(const ArcaPedidoCertificado&, const ArcaPedidoCertificado&) = default;
};

// The public link of a sale's invoice document, and a WhatsApp link that shares it.
struct ArcaEnlaceFactura {
    QString enlace;
    QString whatsapp;

    // Strict: "enlace" and "whatsapp" texts, required. Throws FormatoInvalido.
    static ArcaEnlaceFactura fromJson(const Json& json);

    friend bool operator==(const ArcaEnlaceFactura&, const ArcaEnlaceFactura&) = default;
};
