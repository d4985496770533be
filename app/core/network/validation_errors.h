#pragma once
// The decoded form of a failed request that screens turn into messages. Immutable.
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

class ApiError;

class ValidationErrors {
public:
    // Field name and its first message, in the order the answer's "errors" object gave them.
    using FieldErrors = QList<std::pair<QString, QString>>;

    static const QString& mensajeGenerico();      // "Ocurrió un error. Intentá de nuevo."
    static const QString& mensajeRevisarDatos();  // "Revisá los datos ingresados."

    ValidationErrors(FieldErrors errors, QString message);

    // Never throws, whatever the body's shape.
    static ValidationErrors fromRequestError(const ApiError& error) noexcept;
    // Any other error than an ApiError gives no fields and the generic message.
    static ValidationErrors fromRequestError(const std::exception& error) noexcept;
    static ValidationErrors fromRequestError(const std::exception_ptr& error) noexcept;

    const FieldErrors& errors() const noexcept { return m_errors; }
    const QString& message() const noexcept { return m_message; }
    std::optional<QString> forField(const QString& field) const;

private:
    FieldErrors m_errors;
    QString m_message;
};

// What a failed save shows after its prefix: the general message of a request error (ApiError), the
// error's own text (mensajeDeExcepcion) for any other failure.
QString mensajeDeFalloDeSolicitud(const std::exception_ptr& error);

// Whether an online write that failed may have been applied all the same: no answer came (esSinRespuesta), or
// a 2xx came whose body could not be read (an unreadable answer, or a record of the wrong shape). A refusal the
// backend answered is not: nothing was done.
bool esEscrituraIncierta(const std::exception_ptr& error) noexcept;

// The gender of a record's noun, which its participle takes ("la compra quedó registrada").
enum class Genero { masculino, femenino };

// What a page shows when a write that creates `registro` ("la compra", "el pago") failed: when it may have been
// applied (esEscrituraIncierta), "No sabemos si <registro> quedó registrado: revisá <dondeRevisar> antes de
// intentar de nuevo.", the participle in the record's `genero` ("registrada" for la compra); otherwise `prefijo`
// and mensajeDeFalloDeSolicitud.
QString mensajeDeFalloDeRegistro(const std::exception_ptr& error, const QString& prefijo, const QString& registro,
                                 Genero genero, const QString& dondeRevisar = QStringLiteral("la lista"));
