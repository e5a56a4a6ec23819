#pragma once

// "Beérkezett foglalások" without its window: the booking requests the web
// site wrote (_57_bejovo), listed by a filter text that any of nine columns
// starts with (case-sensitive, the text a value with its wildcards literal),
// the seen mark, the notes, and a partner of the master made from a request.

#include <QtCore/QString>

#include "data/z_query.h"
#include "platform/report/page_model.h"

class TDM;

namespace hotel {

class Bejovok {
public:
    explicit Bejovok(TDM& dm);

    // The list, newest request first unless sorted otherwise.
    TZQuery Lista;
    QString szuro;
    // The sort column (one of the list's columns) and its direction.
    QString rendezes = QStringLiteral("kod");
    bool csokkeno = true;
    // A click on a column title: the same column flips the direction.
    bool rendezesOszlop(const QString& mezo);

    // Paging by the user's row limit: the page shown (from 1), the limit
    // switched off, and the rows the filter gives without the limit.
    int Lap = 1;
    bool LimitKi = false;
    int OsszesSor = 0;
    int lapokSzama() const;

    // Re-opens the list's page `Lap` by the filter, returning to the same request.
    void Frissites();
    int aktualisKod() const;

    // Marks request `kod` seen now, unless it was seen before (the first
    // mark stays, whichever workstation wrote it). True when this call marked it.
    bool megjelenitesJelolese(int kod);
    // Writes the three notes of request `kod`.
    void megjegyzesekIrasa(int kod, const QString& letszam, const QString& elhelyezes, const QString& etkezes);

    // "Partner felvétele a törzsbe": a customer of the master from request
    // `kod` and, when the request has an e-mail address or a phone number, its
    // contact, in one transaction. Refusals (no right, a partner of the same
    // name) as platform::UserError. The new partner's key.
    int partnerFelvetele(int kod);

private:
    TDM& m_dm;
};

// "Foglalás nyomtatása": the sheet of request `kod` (A4 portrait), laid out.
platform::report::Document bejovoLap(TDM& dm, int kod);

} // namespace hotel
