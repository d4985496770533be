#pragma once
// Sample quotes and prescriptions with a logo, as the benchmark and the gallery build them. Header-only, so
// that the gallery takes it without the test libraries.
#include "models/consulta_model.h"
#include "models/mascota_model.h"
#include "models/presupuesto_model.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace muestra {

// A paw on a green disc, 440 x 224 pixels, as PNG bytes.
inline QByteArray logoDeMuestra() {
    QImage img(440, 224, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(46, 125, 90));
        p.drawEllipse(QRectF(108, 0, 224, 224));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(170, 100, 100, 84));
        for (const QPointF& dedo : {QPointF(160, 62), QPointF(196, 36), QPointF(244, 36), QPointF(280, 62)})
            p.drawEllipse(dedo, 20, 26);
    }
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

inline const QStringList& articulosDeMuestra() {
    static const QStringList lista = {
        QStringLiteral("Alimento balanceado perro adulto raza mediana 15 kg"),
        QStringLiteral("Pipeta antipulgas gato 4-8 kg"),
        QStringLiteral("Collar antiparasitario 70 cm"),
        QStringLiteral("Shampoo hipoalergénico 500 ml"),
        QStringLiteral("Piedras sanitarias aglomerantes 4 kg"),
        QStringLiteral("Hueso de cuero prensado"),
        QStringLiteral("Comedero doble acero inoxidable"),
        QStringLiteral("Alimento gato castrado 7,5 kg"),
    };
    return lista;
}

// Quote #1234 of a business with every header field, for a customer, with `lineas` lines and a discount.
inline PresupuestoModel presupuestoDeMuestra(int lineas) {
    PresupuestoModel p;
    p.id = QStringLiteral("p-1234");
    p.numero = 1234;
    p.createdAt = QDateTime(QDate(2025, 3, 5), QTime(10, 42));
    p.validoHasta = QDate(2025, 3, 20);
    p.clienteNombre = QStringLiteral("Agroveterinaria Los Álamos SRL");
    p.clienteDniCuit = QStringLiteral("30-71234567-8");
    p.clienteDireccion = QStringLiteral("Ruta 8 km 603, Río Cuarto, Córdoba");
    p.clienteTelefono = QStringLiteral("358 464-1200");
    QList<PresupuestoItemModel> items;
    qint64 subtotal = 0;
    for (int i = 0; i < lineas; ++i) {
        PresupuestoItemModel l;
        l.articuloId = QStringLiteral("a-%1").arg(i);
        l.articuloDescripcion = articulosDeMuestra()[i % articulosDeMuestra().size()];
        l.cantidad = 1 + i % 4;
        l.precioUnitario = 685000 + 12500 * (i % 9);
        l.subtotal = l.precioUnitario * l.cantidad;
        subtotal += l.subtotal;
        items << l;
    }
    p.items = items;
    p.subtotal = subtotal;
    p.descuento = subtotal / 20;
    p.total = subtotal - *p.descuento;
    p.observaciones =
        QStringLiteral("Entrega sin cargo dentro del ejido urbano. Forma de pago: transferencia o efectivo.");
    ComercioPresupuesto c;
    c.nombreComercio = QStringLiteral("Forrajería y Veterinaria San Martín");
    c.cuit = QStringLiteral("20-28765432-1");
    c.direccion = QStringLiteral("Bv. Roca 1550, Río Cuarto");
    c.telefonoContacto = QStringLiteral("358 462-7788");
    c.emailContacto = QStringLiteral("ventas@forrajeriasanmartin.com.ar");
    c.logoUrl = QStringLiteral("https://cdn.ejemplo.com.ar/logo.png");
    p.comercio = c;
    return p;
}

inline MascotaModel mascotaDeMuestra() {
    MascotaModel m;
    m.id = QStringLiteral("m-1");
    m.clienteId = QStringLiteral("d-1");
    m.nombre = QStringLiteral("Lúcuma");
    m.especie = QStringLiteral("perro");
    m.raza = QStringLiteral("Border collie");
    m.fechaNacimiento = QDateTime(QDate(2019, 8, 14), QTime(0, 0));
    m.pesoKg = 18.2;
    DuenoModel d;
    d.id = QStringLiteral("d-1");
    d.nombre = QStringLiteral("Ana María Pérez");
    d.telefono = QStringLiteral("358 15 412-3456");
    m.dueno = d;
    return m;
}

// A consultation of the sample pet with a diagnosis, instructions, a next check-up and `medicamentos` lines.
inline ConsultaModel consultaDeMuestra(int medicamentos) {
    static const QList<RecetaItemModel> base = {
        {QStringLiteral("Amoxicilina + ácido clavulánico 250 mg"), QStringLiteral("1 comprimido"),
         QStringLiteral("cada 12 horas"), QStringLiteral("10 días"), QStringLiteral("Dar con la comida.")},
        {QStringLiteral("Meloxicam 1,5 mg/ml suspensión oral"), QStringLiteral("1,2 ml"),
         QStringLiteral("cada 24 horas"), QStringLiteral("5 días"), std::nullopt},
        {QStringLiteral("Otomax gotas óticas"), QStringLiteral("5 gotas en cada oído"), QStringLiteral("cada 12 horas"),
         QStringLiteral("7 días"), QStringLiteral("Limpiar el conducto antes de aplicar.")},
        {QStringLiteral("Omeprazol 20 mg"), std::nullopt, QStringLiteral("en ayunas"), std::nullopt,
         QStringLiteral("Media hora antes del desayuno.")},
    };
    ConsultaModel c;
    c.id = QStringLiteral("c-1");
    c.mascotaId = QStringLiteral("m-1");
    c.atendidaAt = QDateTime(QDate(2025, 3, 5), QTime(13, 30), Qt::UTC);
    c.motivo = QStringLiteral("Se rasca las orejas");
    c.veterinario = QStringLiteral("Dra. Sofía Giménez");
    c.pesoKg = 18.5;
    c.diagnostico =
        QStringLiteral("Otitis externa bilateral con sobreinfección bacteriana. Dermatitis leve en pabellones.");
    c.tratamiento = QStringLiteral("Evitar baños y piletas durante el tratamiento. Usar collar isabelino si se rasca.");
    c.proximoControl = QDateTime(QDate(2025, 3, 19), QTime(0, 0));
    for (int i = 0; i < medicamentos; ++i) {
        RecetaItemModel r = base[i % base.size()];
        if (i >= base.size()) r.medicamento += QStringLiteral(" (%1.ª indicación)").arg(i / base.size() + 1);
        c.receta << r;
    }
    return c;
}

}  // namespace muestra
