#pragma once
// The one rule for text from outside (a voucher's number, a customer's name, the name an attachment was
// uploaded with) that becomes a file name: in a save dialog, a print job, or the header of an upload.
#include <QString>

// `nombre` without what could name another folder or break a header or a file system:
// - the characters / \ : * ? " < > | and control characters (line breaks and tabs included) are removed;
// - a run of dots becomes one dot, so no ".." is left;
// - blanks at both ends and dots at the start and the end are removed (a hidden file, a name Windows refuses).
// Everything else (accents, "·", inner blanks) stays as it is. Empty when nothing is left.
QString nombreDeArchivoSeguro(const QString& nombre);
