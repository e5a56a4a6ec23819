/*
 * Adapts the booking's report to the print dispatcher: printing builds the composite document and
 * hands it to the print output, while the preview borrows the hotel service window without showing
 * it. Both work on BizonylatKod, which must be set beforehand, and zero it once they succeed.
 */
#include "hotel/booking/window/foglalas_layout.h"

#include <QtCore/QDir>

#include "data/ini_funct_process.h"
#include "data/services.h"
#include "data/temp_folder.h"
#include "hotel/booking/foglalas_nyomtatas.h"
#include "hotel/booking/window/rendeles_cr_form.h"
#include "platform/core/user_error.h"
#include "printing/print_settings.h"

namespace hotel {

void FoglalasLayout::Print_all(bool)
{
    const platform::report::Document doc = foglalasiLapNyomtatas(m_dm, BizonylatKod);
    platform::report::PrintJob job;
    job.printerName = PrinterName;
    job.copies = foglalasPeldanyszam(m_dm);
    job.documentName = doc.title;
    printing::PrintOutput* out = app::services().printOutput;
    QString hiba;
    // A false result without a text is not treated as an error, and the code is still reset below.
    if (!(out ? *out : printing::defaultPrintOutput()).print(doc, job, &hiba) && !hiba.isEmpty())
        throw platform::UserError(hiba);
    BizonylatKod = 0;
}

void FoglalasLayout::Preview()
{
    TEGYEDI_57_rendeles_crForm form(m_dm);
    form.FejKod = BizonylatKod;
    form.Preview();
    BizonylatKod = 0;
}

void installFoglalasNyomtatas()
{
    printing::RegisterLayout(QStringLiteral("TEGYEDI_57_rendeles_crForm"),
                             [](TDM& dm) { return std::make_unique<FoglalasLayout>(dm); });
}

} // namespace hotel
