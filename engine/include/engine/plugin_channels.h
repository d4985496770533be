#pragma once
// Names shared by the native plug-ins and the application's platform facades.
namespace engine::plugins {

// Registrar names, in the order hosts register the plug-ins.
inline constexpr const char* kAudioPlayerPlugin = "audio_player";
inline constexpr const char* kConnectivityPlugin = "connectivity";
inline constexpr const char* kSecureStorePlugin = "secure_store";
inline constexpr const char* kPrintingPlugin = "printing";
inline constexpr const char* kSqliteCarrierPlugin = "sqlite3";
inline constexpr const char* kUrlLauncherPlugin = "url_launcher";

// Audio player: "play" with the sound's key (QString) relative to the player's folder "assets/"
// ("audio/beep.wav"; a key that already starts with "assets/" is taken as is). Answers true.
inline constexpr const char* kAudioPlayerChannel = "morvantel/audio_player";
inline constexpr const char* kAudioPlay = "play";

// Connectivity: "check" answers a QStringList of connection kinds ("ethernet", "wifi", "mobile", "vpn",
// "bluetooth", "other") or just "none". Changes arrive as the same list on the events channel.
inline constexpr const char* kConnectivityChannel = "morvantel/connectivity";
inline constexpr const char* kConnectivityEventsChannel = "morvantel/connectivity/events";
inline constexpr const char* kConnectivityCheck = "check";

// Secure store: registered, unused; answers "not implemented".
inline constexpr const char* kSecureStoreChannel = "morvantel/secure_store";

// Printing. Arguments are QVariantMaps:
//  "printPages" {"pages": PrintablePages (printable_pages.h), "name": QString} -> true printed, false cancelled
//  "print"  {"bytes": QByteArray, "name": QString}     -> true printed, false cancelled
//  "share"  {"bytes": QByteArray, "filename": QString} -> true saved, false cancelled
//  "raster" {"bytes": QByteArray, "dpi": int (96)}     -> QVariantList of PNG QByteArrays, one per page
// "printPages": the print dialog, then the pages painted onto the printer chosen (error "print_failed" when it does
// not print); "invalid_pages" without pages. Bytes that are not a PDF document: error "invalid_pdf" ("share" only
// looks for the "%PDF-" they start with). On Windows, where Qt PDF is not built, "print" and "raster" answer not
// implemented.
inline constexpr const char* kPrintingChannel = "morvantel/printing";
inline constexpr const char* kPrintingPrintPages = "printPages";
inline constexpr const char* kPrintingPrint = "print";
inline constexpr const char* kPrintingShare = "share";
inline constexpr const char* kPrintingRaster = "raster";

// URL launcher: "launch" with the URL (QString) -> true when the system took it.
inline constexpr const char* kUrlLauncherChannel = "morvantel/url_launcher";
inline constexpr const char* kUrlLaunch = "launch";

}  // namespace engine::plugins
