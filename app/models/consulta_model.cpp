/*
 * Reads a consultation with its prescription, and writes prescription lines back as JSON.
 * ConsultaModel::fromJson passes each element of "receta" to RecetaItemModel::fromJson, while
 * toJson and detalle work on a single line, one for sending and one for display. Vital signs are
 * stored as sent, with no range check.
 */
#include "models/consulta_model.h"

#include "core/json/json.h"
#include "core/json/lectura.h"
#include "models/adjunto_model.h"

#include <QStringList>

RecetaItemModel RecetaItemModel::fromJson(const Json& json) {
    leer::objeto(json);
    RecetaItemModel r;
    r.medicamento = leer::texto(json, "medicamento");
    r.dosis = leer::textoOpcional(json, "dosis");
    r.frecuencia = leer::textoOpcional(json, "frecuencia");
    r.duracion = leer::textoOpcional(json, "duracion");
    r.indicaciones = leer::textoOpcional(json, "indicaciones");
    return r;
}

Json RecetaItemModel::toJson() const {
    // A missing value is written as an explicit null, so the object has its five keys whatever was
    // filled in.
    const auto oNulo = [](const std::optional<QString>& t) { return t ? Json(*t) : Json(nullptr); };
    return Json{{"medicamento", medicamento},
                {"dosis", oNulo(dosis)},
                {"frecuencia", oNulo(frecuencia)},
                {"duracion", oNulo(duracion)},
                {"indicaciones", oNulo(indicaciones)}};
}

QString RecetaItemModel::detalle() const {
    QStringList partes;
    // Walks pointers to the members so the optionals are not copied, and the order of this list is
    // the order of the text. With dose "1 tablet", an empty frequency and duration "7 days" the
    // result is "1 tablet · 7 days". The indications are left out.
    for (const auto* parte : {&dosis, &frecuencia, &duracion})
        if (*parte && !(*parte)->isEmpty()) partes.append(**parte);
    return partes.join(QStringLiteral(" · "));
}

ConsultaModel ConsultaModel::fromJson(const Json& json) {
    leer::objeto(json);
    ConsultaModel c;
    c.id = leer::texto(json, "id");
    c.mascotaId = leer::texto(json, "mascota_id");
    // Not converted to local time, unlike the times of purchases and account movements; convert it
    // before showing it as local.
    c.atendidaAt = leer::fechaHora(json, "atendida_at");
    c.motivo = leer::texto(json, "motivo");
    // The name stays empty both when there is no vet object and when the object has no name.
    if (const Json* veterinario = leer::objetoOpcional(json, "veterinario"))
        c.veterinario = leer::detalle::enRuta("veterinario", [&] { return leer::textoOpcional(*veterinario, "name"); });
    c.anamnesis = leer::textoOpcional(json, "anamnesis");
    // Weight and temperature may have decimals, so they are read as numbers; the rates and the
    // body score below must be integers.
    c.pesoKg = leer::numeroOpcional(json, "peso_kg");
    c.temperatura = leer::numeroOpcional(json, "temperatura");
    c.frecuenciaCardiaca = leer::enteroOpcional(json, "frecuencia_cardiaca");
    c.frecuenciaRespiratoria = leer::enteroOpcional(json, "frecuencia_respiratoria");
    c.condicionCorporal = leer::enteroOpcional(json, "condicion_corporal");
    c.mucosas = leer::textoOpcional(json, "mucosas");
    c.hidratacion = leer::textoOpcional(json, "hidratacion");
    c.examen = leer::textoOpcional(json, "examen");
    c.diagnostico = leer::textoOpcional(json, "diagnostico");
    c.tratamiento = leer::textoOpcional(json, "tratamiento");
    c.observaciones = leer::textoOpcional(json, "observaciones");
    c.proximoControl = leer::diaOpcional(json, "proximo_control");
    // Absent, null and [] all end as an empty list, so callers can loop without testing for
    // presence.
    c.receta = leer::listaOpcional(json, "receta", &RecetaItemModel::fromJson).value_or(QList<RecetaItemModel>{});
    (void)leer::listaOpcional(json, "adjuntos", &AdjuntoModel::fromJson);
    return c;
}
