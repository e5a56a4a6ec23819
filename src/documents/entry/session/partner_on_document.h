#pragma once

// The partner as the document holds it: the partner's record, what was
// typed for it and how the window shows it, and which partners a document
// kind takes (in the picker and when saving). A part of the session: the
// rules here know the kind and the partner alone, nothing of the window.
// Defined in document_partner.cpp with the session's partner handlers.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_info_records.h"

namespace documents::entry {

class PartnerOnDocument {
public:
    // The current partner's record (a copy of the header's partner).
    TPartnerInfo PartnerAdat;
    // The typed partner code (the label's Tag) and the label's text.
    int BeirtPartnerKod = 0;
    QString partnerKodCimke() const;
    // The collective look: the partner's name, address and tax number typed
    // on the document.
    bool PartnerMezokSzerkeszthetok = false;
    QString PartnerCimke = QStringLiteral("Partner:"); // Label_partner
    // The partner's country code as taken over ("HU" without a country), the
    // base date of the payment deadline and the continuous-supply flag.
    QString PartnerOrszagKod;
    QDate FizHataridoAlapDatum;
    bool FolyamatosTeljesites = false;

    // Index of the picker's partner-type filter for a kind.
    static int partnerTipusSzuroIndex(int kind, bool bizomanyos);
    // Whether a partner of type `tipus` (collective or not) may stand on `kind`.
    static bool partnerElfogadhato(int kind, int tipus, bool gyujto, bool bizomanyos);
    // The same question when the document is saved: the save's own list of
    // partner types per kind.
    static bool partnerMentheto(int kind, int tipus, bool gyujto, bool bizomanyos);
};

} // namespace documents::entry
