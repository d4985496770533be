// The session's records: the strict reading of the user, its permission rules, the business options and
// the registration body.
#include "models/tenant_option.h"
#include "models/tenant_registration_data.h"
#include "models/user_model.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Reads session records from JSON texts and checks both what is accepted and what ends in
// FormatoInvalido, then goes the other way and checks the body built for a registration. The user
// tests move from a full record to one with only its required keys, then to wrong types, to the
// lenient business id and last to permissions, which depend on the roles as well as on the
// permission list. Each test builds its own records, so they can run in any order.
Json parse(const char* texto) { return Json::parse(texto); }

// Returns the keys in the order in which the object is walked, so that comparing the list checks
// the order as well as the presence of the keys. The registration test relies on this, and its
// expected order is not alphabetical: a Json type that sorted its keys would fail there.
QStringList claves(const Json& objeto) {
    QStringList lista;
    for (const auto& [clave, valor] : objeto.items()) lista.append(QString::fromStdString(clave));
    return lista;
}

// The slug "cajero" and the name "Empleado" differ on purpose, so that mixing up roles and
// roleNames would show.
const char* const kCompleto = R"({
    "id": "u-1", "name": "Ana Pérez", "email": "ana@ejemplo.com", "avatar_url": "https://img.example/a.png",
    "roles": [{"slug": "cajero", "name": "Empleado"}, {"slug": "veterinario", "name": "Veterinario"}],
    "permissions": [{"slug": "ingresar_ventas"}, {"slug": "abrir_caja"}],
    "tenant": {"id": "t-9", "nombre_comercio": "Veterinaria Sur", "logo_url": "https://img.example/l.png",
               "impresora_fiscal_marca": "hasar_250", "impresora_fiscal_puerto": "COM3",
               "impresora_fiscal_baud_rate": 9600},
    "contrato_pendiente": "1.1"
})";

TEST(UserModelTest, ReadsEveryField) {
    const UserModel u = UserModel::fromJson(parse(kCompleto));
    EXPECT_EQ(u.id, "u-1");
    EXPECT_EQ(u.name, QStringLiteral("Ana Pérez"));
    EXPECT_EQ(u.email, "ana@ejemplo.com");
    EXPECT_EQ(u.avatarUrl, QStringLiteral("https://img.example/a.png"));
    EXPECT_EQ(u.roles, QStringList({"cajero", "veterinario"}));
    EXPECT_EQ(u.roleNames, QStringList({"Empleado", "Veterinario"}));
    EXPECT_EQ(u.permissions, QStringList({"ingresar_ventas", "abrir_caja"}));
    EXPECT_EQ(u.tenantId, QStringLiteral("t-9"));
    EXPECT_EQ(u.nombreComercio, QStringLiteral("Veterinaria Sur"));
    EXPECT_EQ(u.logoUrl, QStringLiteral("https://img.example/l.png"));
    EXPECT_EQ(u.impresoraFiscalMarca, QStringLiteral("hasar_250"));
    EXPECT_EQ(u.impresoraFiscalPuerto, QStringLiteral("COM3"));
    EXPECT_EQ(u.impresoraFiscalBaudRate, 9600);
    EXPECT_EQ(u.contratoPendiente, QStringLiteral("1.1"));
    // The displayed role is made of the names, not the slugs, joined with a comma and a space in
    // the order received.
    EXPECT_EQ(u.displayRole(), "Empleado, Veterinario");
}

TEST(UserModelTest, AbsentOrNullOptionalKeysGiveDefaults) {
    // Both texts go through the same checks, because an absent optional key and a null one must
    // give the same user.
    for (const char* texto : {
             R"({"id": "u", "name": "N", "email": "e"})",
             R"({"id": "u", "name": "N", "email": "e", "avatar_url": null, "roles": null, "permissions": null,
                 "tenant": null, "contrato_pendiente": null})",
         }) {
        SCOPED_TRACE(texto);
        const UserModel u = UserModel::fromJson(parse(texto));
        EXPECT_FALSE(u.avatarUrl);
        EXPECT_TRUE(u.roles.isEmpty());
        EXPECT_TRUE(u.roleNames.isEmpty());
        EXPECT_TRUE(u.permissions.isEmpty());
        EXPECT_FALSE(u.tenantId);
        EXPECT_FALSE(u.nombreComercio);
        EXPECT_FALSE(u.logoUrl);
        EXPECT_FALSE(u.impresoraFiscalMarca);
        EXPECT_FALSE(u.impresoraFiscalPuerto);
        EXPECT_FALSE(u.impresoraFiscalBaudRate);
        EXPECT_FALSE(u.contratoPendiente);
        // Without roles the text is empty, with no placeholder for the missing role.
        EXPECT_EQ(u.displayRole(), QString());
        // With neither a role nor a permission the answer is no for each of these.
        for (const char* permiso : {"modificar_clientes", "ver_historia_clinica", "ingresar_ventas", "ver_reportes"})
            EXPECT_FALSE(u.hasPermission(QString::fromLatin1(permiso))) << permiso;
    }
    // A tenant object with its keys null or absent.
    const UserModel vacio = UserModel::fromJson(parse(R"({"id": "u", "name": "N", "email": "e",
        "tenant": {"id": null, "logo_url": null}})"));
    // An object with nothing usable in it gives the same result as no tenant at all, and does not
    // fail the record.
    EXPECT_FALSE(vacio.tenantId);
    EXPECT_FALSE(vacio.nombreComercio);
    EXPECT_FALSE(vacio.impresoraFiscalBaudRate);
}

TEST(UserModelTest, AnyKeyOfAnotherTypeFailsTheRecord) {
    // One wrong entry inside a list fails the whole user; it is not skipped. A role needs both
    // slug and name, and a permission must be an object with a text slug. The baud rate must be a
    // JSON integer, so 9600.0 fails although it equals 9600, and a contract version written as the
    // number 1.1 fails because text is expected.
    const char* const casos[] = {
        R"({"name": "N", "email": "e"})",              // id missing
        R"({"id": null, "name": "N", "email": "e"})",  // id null
        R"({"id": 5, "name": "N", "email": "e"})",     // numeric id
        R"({"id": "u", "email": "e"})",                // name missing
        R"({"id": "u", "name": "N"})",                 // email missing
        R"({"id": "u", "name": "N", "email": "e", "avatar_url": 3})",
        R"({"id": "u", "name": "N", "email": "e", "roles": {"slug": "cajero"}})",
        R"({"id": "u", "name": "N", "email": "e", "roles": ["cajero"]})",
        R"({"id": "u", "name": "N", "email": "e", "roles": [{"slug": 1, "name": "Empleado"}]})",
        R"({"id": "u", "name": "N", "email": "e", "roles": [{"slug": "cajero"}]})",
        R"({"id": "u", "name": "N", "email": "e", "permissions": [{"slug": null}]})",
        R"({"id": "u", "name": "N", "email": "e", "permissions": ["abrir_caja"]})",
        R"({"id": "u", "name": "N", "email": "e", "tenant": "x"})",
        R"({"id": "u", "name": "N", "email": "e", "tenant": []})",
        R"({"id": "u", "name": "N", "email": "e", "tenant": {"nombre_comercio": 1}})",
        R"({"id": "u", "name": "N", "email": "e", "tenant": {"impresora_fiscal_baud_rate": "9600"}})",
        R"({"id": "u", "name": "N", "email": "e", "tenant": {"impresora_fiscal_baud_rate": 9600.0}})",
        R"({"id": "u", "name": "N", "email": "e", "contrato_pendiente": 1.1})",
        R"(["u"])",
    };
    for (const char* texto : casos) {
        EXPECT_THROW(UserModel::fromJson(parse(texto)), FormatoInvalido) << texto;
    }
}

// The business id is what ties the local copy to a business; a value of an unexpected type must not keep
// anybody from signing in, so it is read leniently and the rest of the record stays strict.
TEST(UserModelTest, TheBusinessIdIsTextOrAWholeNumberAndAnythingElseIsNone) {
    struct Caso {
        const char* tenant;  // the "tenant" object, or nullptr for a record without it
        std::optional<QString> id;
    };
    // The largest value, 18446744073709551615, fits only an unsigned 64-bit integer, so a reader
    // that went through a signed one would give another text. 0 and -7 are accepted like other
    // whole numbers, while 42.0 is none because it is written as a fraction. An empty text also
    // counts as no id.
    const Caso casos[] = {
        {R"({"id": "t-9", "nombre_comercio": "Sur"})", QStringLiteral("t-9")},
        {R"({"id": 42, "nombre_comercio": "Sur"})", QStringLiteral("42")},
        {R"({"id": 0, "nombre_comercio": "Sur"})", QStringLiteral("0")},
        {R"({"id": -7, "nombre_comercio": "Sur"})", QStringLiteral("-7")},
        {R"({"id": 18446744073709551615, "nombre_comercio": "Sur"})", QStringLiteral("18446744073709551615")},
        {R"({"id": "", "nombre_comercio": "Sur"})", std::nullopt},
        {R"({"id": 42.5, "nombre_comercio": "Sur"})", std::nullopt},
        {R"({"id": 42.0, "nombre_comercio": "Sur"})", std::nullopt},
        {R"({"id": true, "nombre_comercio": "Sur"})", std::nullopt},
        {R"({"id": null, "nombre_comercio": "Sur"})", std::nullopt},
        {R"({"id": {"id": "t-9"}, "nombre_comercio": "Sur"})", std::nullopt},
        {R"({"id": [], "nombre_comercio": "Sur"})", std::nullopt},
        {R"({"id": ["t-9"], "nombre_comercio": "Sur"})", std::nullopt},
        {R"({"nombre_comercio": "Sur"})", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tenant ? caso.tenant : "sin tenant");
        Json json =
            parse(R"({"id": "u-1", "name": "N", "email": "e", "roles": [{"slug": "cajero", "name": "Empleado"}]})");
        // With nullptr the key is left out altogether, which is a different case from a tenant
        // whose id is null.
        if (caso.tenant) json["tenant"] = parse(caso.tenant);
        const UserModel u = UserModel::fromJson(json);
        EXPECT_EQ(u.tenantId, caso.id);
        // The checks from here on show that a dropped business id costs nothing else: the user's
        // own id, the roles and even the business name from the same object are still read.
        EXPECT_EQ(u.id, "u-1");
        EXPECT_EQ(u.roles, QStringList({"cajero"}));
        EXPECT_EQ(u.nombreComercio, caso.tenant ? std::optional<QString>(QStringLiteral("Sur")) : std::nullopt);
    }
}

TEST(UserModelTest, TheOwnerHoldsEveryPermissionAnEmployeeOnlyItsOwn) {
    // The permission list is empty on purpose, so the permissions confirmed below can come only
    // from the admin_comercio role.
    const UserModel duenio = UserModel::fromJson(parse(R"({"id": "u", "name": "N", "email": "e",
        "roles": [{"slug": "admin_comercio", "name": "Administrador"}], "permissions": []})"));
    EXPECT_TRUE(duenio.hasRole("admin_comercio"));
    EXPECT_TRUE(duenio.hasPermission("ver_reportes"));
    EXPECT_TRUE(duenio.hasPermission("modificar_articulos"));
    EXPECT_EQ(duenio.displayRole(), "Administrador");

    const UserModel cajero = UserModel::fromJson(parse(R"({"id": "u", "name": "N", "email": "e",
        "roles": [{"slug": "cajero", "name": "Empleado"}], "permissions": [{"slug": "abrir_caja"}]})"));
    EXPECT_FALSE(cajero.hasRole("admin_comercio"));
    EXPECT_TRUE(cajero.hasPermission("abrir_caja"));
    // For another role the list decides alone: abrir_caja is in it and ver_reportes is not.
    EXPECT_FALSE(cajero.hasPermission("ver_reportes"));
    // The permission list does not grant roles.
    const UserModel raro = UserModel::fromJson(parse(R"({"id": "u", "name": "N", "email": "e",
        "permissions": [{"slug": "admin_comercio"}]})"));
    EXPECT_FALSE(raro.hasRole("admin_comercio"));
    // The owner's rule looks at the roles, so the same slug placed among the permissions does not
    // open the other permissions either.
    EXPECT_FALSE(raro.hasPermission("ver_reportes"));
}

TEST(TenantOptionTest, BothKeysAreRequiredText) {
    // The unknown key "extra" is ignored; being strict applies only to the two keys that are read.
    EXPECT_EQ(TenantOption::fromJson(parse(R"({"id": "t1", "nombre_comercio": "Sur", "extra": 1})")),
              (TenantOption{"t1", "Sur"}));
    // Covers each key missing, an id given as a number, a null name, and a plain JSON text in
    // place of the object.
    for (const char* texto : {R"({"nombre_comercio": "Sur"})", R"({"id": 1, "nombre_comercio": "Sur"})",
                              R"({"id": "t1"})", R"({"id": "t1", "nombre_comercio": null})", R"("t1")"}) {
        EXPECT_THROW(TenantOption::fromJson(parse(texto)), FormatoInvalido) << texto;
    }
}

TEST(TenantRegistrationDataTest, BodyHasEveryKeyInOrderWithTheFixedValues) {
    // The product, the contract version and the device name are not set in this test, yet the body
    // must carry them with their fixed values.
    TenantRegistrationData datos;
    datos.nombreComercio = "Veterinaria Sur";
    datos.titular = QStringLiteral("Ana Pérez");
    datos.rubro = "Veterinaria";
    datos.direccion = "Calle 1 234";
    datos.cuit = "20-12345678-9";
    datos.condicionIva = CondicionIva::responsableInscripto;
    datos.telefonoContacto = "011 4444-5555";
    datos.name = "Ana";
    datos.email = "ana@ejemplo.com";
    // The outer spaces are there so that any trimming on the way into the body would show.
    datos.password = " clave secreta ";
    datos.passwordConfirmation = " clave secreta ";

    const Json body = datos.toJson();
    // The list is compared whole, so a key that is added, dropped or moved fails here, even if its
    // value is right.
    EXPECT_EQ(claves(body), QStringList({"nombre_comercio", "titular", "rubro", "producto", "contrato_version",
                                         "direccion", "cuit", "condicion_iva", "telefono_contacto", "name", "email",
                                         "password", "password_confirmation", "device_name"}));
    EXPECT_EQ(body["producto"], "veterinaria");
    EXPECT_EQ(body["contrato_version"], "1.0");
    EXPECT_EQ(body["device_name"], "app-negocio");
    // The body carries the code text of the chosen condition, not the name or the number of the
    // enum value.
    EXPECT_EQ(body["condicion_iva"], "responsable_inscripto");
    EXPECT_EQ(body["titular"], "Ana Pérez");
    EXPECT_EQ(body["password"], " clave secreta ");  // as typed

    QStringList codigos;
    // Walks kCondicionesIva itself, so the test fixes the entries, their order and the text of
    // each code. An added condition makes it fail until the expected list is extended.
    for (CondicionIva c : kCondicionesIva) codigos.append(codigoCondicionIva(c));
    EXPECT_EQ(codigos, QStringList({"monotributista", "responsable_inscripto", "exento"}));
}

}  // namespace
