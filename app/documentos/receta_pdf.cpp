/*
 * Builds the pages of a veterinary prescription from a consultation, the pet, the business's name
 * and a clock. A local builder class makes a shared header, a footer per page, a body that flows
 * over the pages and a signature kept at the foot of the last one, and Documento::enA4 lays them
 * out. The body is a flat list of blocks, where conElAnterior marks those that must not be parted
 * from the one before, so the order in which they are added matters. The builder holds references
 * to its inputs and is used up within a single call.
 */
#include "documentos/receta_pdf.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/formato/texto.h"
#include "documentos/bloque.h"
#include "documentos/fuentes_documento.h"
#include "documentos/paginas.h"

#include <optional>

using namespace documentos;

namespace {

// Taken off each side, it leaves 515.28 of the 595.28 points of an A4 page for the content.
constexpr qreal kMargenReceta = 40;

class Receta {
public:
    // All four arguments are kept as references, the business's name included, so they must live
    // until documento() has returned.
    Receta(const ConsultaModel& c, const MascotaModel& m, const QString& negocio, const Clock& reloj)
        : m_c(c), m_m(m), m_negocio(negocio), m_reloj(reloj), m_fuentes(cargarFuentesDocumento()) {}

    Documento documento() const {
        DocumentoPaginado doc;
        // One block serves all the pages, since the name and the date do not change between them.
        const BloquePtr encabezado = this->encabezado();
        doc.encabezado = [encabezado](int, int) { return encabezado; };
        // The footer does depend on the page, so it is a function. It may use this because enA4
        // calls it before returning.
        doc.pie = [this](int pagina, int paginas) { return pie(pagina, paginas); };
        doc.margen = kMargenReceta;
        doc.cuerpo = cuerpo();
        doc.alFondo = firma();
        return Documento::enA4(doc);
    }

private:
    Estilo estilo(qreal puntos = 12, bool fuerte = false, QColor color = Qt::black) const {
        return {m_fuentes.fuente(puntos, fuerte), std::move(color)};
    }
    // A heading with the space under it; the block after it is kept on its page (conElAnterior).
    BloquePtr titulo(const QString& rotulo, qreal puntos, qreal debajo) const {
        return columna({texto(rotulo, estilo(puntos, true)), espacio(debajo)});
    }

    // "Label: value" with the label in the accent colour and 3 points under it; nothing without a value.
    BloquePtr dato(const QString& etiqueta, const std::optional<QString>& valor) const {
        // Gives an empty block instead of a null one, so cuerpo() can add each detail without
        // testing it, and a missing one leaves no gap either.
        if (!valor || valor->isEmpty()) return espacio(0);
        // Label and value are runs of one paragraph, so a long value wraps under its label across
        // the full width.
        return columna({parrafo({Tramo{etiqueta + QStringLiteral(": "), kTintaApagada}, Tramo{*valor, Qt::black}},
                                m_fuentes.fuente(12)),
                        espacio(3)});
    }

    // The name takes the flexible width and wraps when it is long; the date keeps its natural
    // width at the right, with at least 12 points between them.
    BloquePtr encabezado() const {
        return columna({fila({{texto(m_negocio, estilo(20, true)), Ancho::flex()},
                              {espacio(0), Ancho::fijo(12)},
                              {texto(fechaYHora(m_c.atendidaAt), estilo(12, false, kTintaApagada), Qt::AlignRight),
                               Ancho::natural()}},
                             Vertical::abajo),
                        divisor(kTintaApagada, 1, 6), espacio(8)});
    }

    // The weight taken at the consultation wins over the one in the pet's record: with 12 kg in
    // the first and 10 kg in the second, 12 is printed. With neither, dato() leaves the line out.
    std::optional<QString> peso() const {
        const std::optional<double> kg = m_c.pesoKg ? m_c.pesoKg : m_m.pesoKg;
        if (!kg) return std::nullopt;
        return numeroAr(*kg) + QStringLiteral(" kg");
    }

    // The phone follows the name after a dot, and the dot is added only together with a phone.
    std::optional<QString> dueno() const {
        if (!m_m.dueno) return std::nullopt;
        QString s = m_m.dueno->nombre;
        if (m_m.dueno->telefono && !m_m.dueno->telefono->isEmpty()) s += QStringLiteral(" · ") + *m_m.dueno->telefono;
        return s;
    }

    std::vector<BloquePtr> cuerpo() const {
        std::vector<BloquePtr> b;
        // A heading is a block of its own, so the first block after it is marked to stay with it;
        // otherwise the heading could be left alone at the foot of a page.
        b.push_back(titulo(QStringLiteral("Paciente"), 12, 4));
        b.push_back(conElAnterior(dato(QStringLiteral("Nombre"), m_m.nombre)));
        b.push_back(dato(QStringLiteral("Animal"), m_m.descripcion()));
        b.push_back(dato(QStringLiteral("Edad"), m_m.edad(m_reloj)));
        b.push_back(dato(QStringLiteral("Peso"), peso()));
        b.push_back(dato(QStringLiteral("Dueño"), dueno()));
        b.push_back(espacio(14));
        // The heading, the text and the gap after them go in together, so an absent diagnosis
        // leaves no empty section.
        if (tieneTexto(m_c.diagnostico)) {
            b.push_back(titulo(QStringLiteral("Diagnóstico"), 12, 4));
            b.push_back(conElAnterior(parrafo(*m_c.diagnostico, estilo())));
            b.push_back(espacio(14));
        }
        // Printed whether or not there are medicines, unlike the diagnosis and the instructions.
        b.push_back(titulo(QStringLiteral("Rp/"), 18, 6));
        for (qsizetype i = 0; i < m_c.receta.size(); ++i) {
            const RecetaItemModel& r = m_c.receta[i];
            // The number starts at 1. The name is appended after arg() has run, so a percent sign
            // in it is never taken for a placeholder.
            const BloquePtr medicamento = parrafo(QStringLiteral("%1. ").arg(i + 1) + r.medicamento, estilo(13, true));
            // The first medicine stays with "Rp/"; every medicine's name with the first line under it.
            b.push_back(i == 0 ? conElAnterior(medicamento) : medicamento);
            if (const QString detalle = r.detalle(); !detalle.isEmpty())
                b.push_back(conElAnterior(parrafo(detalle, estilo())));
            // Holds on to the detail or, when there is none, directly to the medicine's name,
            // because the mark refers to whichever block was added last.
            if (tieneTexto(r.indicaciones))
                b.push_back(conElAnterior(parrafo(*r.indicaciones, estilo(12, false, kTintaApagada))));
            // Not marked to stay with anything, so this gap is where a page may end between one
            // medicine and the next.
            b.push_back(espacio(10));
        }
        if (tieneTexto(m_c.tratamiento)) {
            // Adds to the 10 points left by the last medicine, 16 in all, to set the general
            // instructions apart from the list.
            b.push_back(espacio(6));
            b.push_back(titulo(QStringLiteral("Indicaciones"), 12, 4));
            b.push_back(conElAnterior(parrafo(*m_c.tratamiento, estilo())));
        }
        if (m_c.proximoControl && m_c.proximoControl->isValid()) {
            b.push_back(espacio(10));
            b.push_back(dato(QStringLiteral("Próximo control"), fechaCorta(*m_c.proximoControl)));
        }
        return b;
    }

    // At the right edge, at the bottom of the last page, with some room above it.
    BloquePtr firma() const {
        // A consultation without a veterinarian's name still gets a caption under the line to sign
        // on.
        const QString veterinario =
            tieneTexto(m_c.veterinario) ? *m_c.veterinario : QStringLiteral("Médico/a veterinario/a");
        const BloquePtr bloque =
            columna({divisor(kTintaApagada, 1, 0), espacio(6), texto(veterinario, estilo(), Qt::AlignHCenter),
                     texto(QStringLiteral("Firma y matrícula"), estilo(10, false, kTintaApagada), Qt::AlignHCenter)});
        // The flexible space pushes the 220-point block to the right edge. The 24 points above
        // belong to the block, so they go with it if it moves to another page.
        return columna({espacio(24), fila({{espacio(0), Ancho::flex()}, {bloque, Ancho::fijo(220)}})});
    }

    // Only a document of several pages says which page each is.
    BloquePtr pie(int pagina, int paginas) const {
        // A block of no height gives its room to the body. The height changes with the number of
        // pages but not with which page it is, as DocumentoPaginado requires.
        if (paginas <= 1) return espacio(0);
        return columna({espacio(8), texto(QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas),
                                          estilo(8, false, kTintaApagada), Qt::AlignRight)});
    }

    const ConsultaModel& m_c;
    const MascotaModel& m_m;
    const QString& m_negocio;
    const Clock& m_reloj;
    FuentesDocumento m_fuentes;
};

}  // namespace

Documento documentoDeReceta(const ConsultaModel& consulta, const MascotaModel& mascota, const QString& nombreNegocio,
                            const Clock& reloj) {
    // The builder is a temporary that lasts until the document is laid out; the caller's objects
    // are not needed after that.
    return Receta(consulta, mascota, nombreNegocio, reloj).documento();
}

QByteArray construirRecetaPdf(const ConsultaModel& consulta, const MascotaModel& mascota, const QString& nombreNegocio,
                              const Clock& reloj) {
    return documentoDeReceta(consulta, mascota, nombreNegocio, reloj).pdf();
}

// Owns copies of its arguments, so the caller may drop its own. It passes no clock, so the age is
// reckoned by the default one, the system's.
QCoro::Task<QByteArray> recetaPdf(ConsultaModel consulta, MascotaModel mascota, QString nombreNegocio) {
    co_return construirRecetaPdf(consulta, mascota, nombreNegocio);
}
