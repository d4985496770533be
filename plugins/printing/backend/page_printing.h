#pragma once
// The application's own pages (its documents) onto the printer the print dialog chose.
#include <engine/printable_pages.h>

class QPrinter;

namespace printing {

// The pages of the printer's page range (every page when it has none), each fitted into the printable area of the
// printer's paper with its proportions kept, at its top left corner, as vectors: the printer is set to the pages'
// 72 dpi and its engine draws at the printer's own resolution. False when the printer does not print.
bool printPages(QPrinter& printer, const engine::plugins::PrintablePages& pages);

}  // namespace printing
