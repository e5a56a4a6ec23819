// The raw job of the dot-matrix print: the bytes go to the printer as they
// are, without any filter of CUPS in between.

#include <cups/cups.h>

#include "printing/matrix/dm_fr_biz.h"

namespace printing::matrix {

namespace {
// CUPS keeps only its latest error text, so call this directly after the failed CUPS call, before
// another one replaces it.
[[noreturn]] void hiba(const QString& szoveg)
{
    throw NyomtatasiHiba((szoveg + QStringLiteral(": ") + QString::fromUtf8(cupsLastErrorString())).toStdString());
}
} // namespace

int CupsRawKimenet::kuld(const QString& nyomtato, const QString& cim, const QByteArray& adat)
{
    // This buffer must live until the end of the method, because cel points into it when a printer
    // name is given; an empty name selects the CUPS default.
    const QByteArray nev = nyomtato.toUtf8();
    const char* cel = nev.isEmpty() ? cupsGetDefault() : nev.constData();
    if (!cel) throw NyomtatasiHiba("Nincs beállítva nyomtató a mátrixnyomtatáshoz.");
    const QByteArray cimBajt = cim.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, cel, cimBajt.constData(), 0, nullptr);
    if (job == 0) hiba(QStringLiteral("A nyomtató (%1) nem fogadta a nyomtatást").arg(QString::fromUtf8(cel)));
    // The steps run in this order and stop at the first failure. The final 1 marks the only
    // document of the job.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, cel, job, cimBajt.constData(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, adat.constData(), size_t(adat.size())) != HTTP_STATUS_CONTINUE
        || cupsFinishDocument(CUPS_HTTP_DEFAULT, cel) != IPP_STATUS_OK) {
        // Copied before the cancel, which is itself a CUPS call and could overwrite the error
        // text.
        const QString ok = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, cel, job, 0);
        throw NyomtatasiHiba((QStringLiteral("A nyomtatás (%1) nem sikerült: ").arg(QString::fromUtf8(cel)) + ok).toStdString());
    }
    return job;
}

} // namespace printing::matrix
