#pragma once

// Conversion of a saved document into a new document of another kind: a
// quote into an invoice, an order into a delivery note or a goods receipt,
// a proforma into an invoice, without a window (Tbizonylat_forditoForm
// binds to it). Nothing is written here: the new document goes to the
// document-entry window through the document-building interface and is
// saved there, which also links it back to its source.

#include <functional>
#include <memory>
#include <optional>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include "data/bizonylat.h"
#include "data/dm_info_records.h"
#include "data/z_query.h"

class TDM;

namespace docbuild {
class DocumentBuilder;
}

namespace documents::registers {

// One target-kind button of the window, in grid order.
struct ForditoCelGomb {
    const char* nev;     // SpeedButton_5, ...
    const char* felirat; // caption
    int fajta;           // target kind
};
const QList<ForditoCelGomb>& forditoCelGombok();

class BizonylatForditas {
public:
    explicit BizonylatForditas(TDM& dm);
    ~BizonylatForditas();

    // -- inputs, set by the opener
    int ForrasBizonylatKod = 0;
    int ForrasBizonylatFajta = 0;
    QString ForrasBizonylatSzam;
    int ForrasRaktarKod = 0;

    // -- state
    int CelBizonylatFajta = 0;
    int RaktarIrany = 0; // 0 none, 1 receipt, 2 issue, 3 consignment
    TMozgasnemInfo MozgasnemAdat;
    bool vanMozgasnem = false;

    // Target kinds offered for a source kind (11, 16 and 101 always).
    static QList<int> felkinaltFajtak(int forrasFajta);
    bool gombEngedelyezett(int fajta) const { return m_engedelyezett.value(fajta, false); }

    // -- the three look-ups: value 0 is empty
    TZQuery MozgasnemZQuery;
    TZQuery Raktar_nevek_forrasZQuery;
    TZQuery Raktar_nevek_celZQuery;
    int mozgasnemKod = 0;
    int forrasRaktarKod = 0;
    int celRaktarKod = 0;
    bool mozgasnemEngedelyezett = true;
    bool forrasEngedelyezett = true;
    bool celEngedelyezett = false;

    // -- what the window does
    void FormShow();
    // The kind buttons' shared handler.
    void SpeedButtonClick(int fajta);
    // The movement-type look-up changed (0: emptied).
    void RxLookupEdit_mnChange(int kod);
    void setForrasRaktar(int kod) { forrasRaktarKod = kod; }
    void setCelRaktar(int kod) { celRaktarKod = kod; }

    // The conversion. False when a required choice is missing (a message
    // was shown and `fokusz` names the control to focus) or the build
    // stopped; true when the document was handed over.
    bool ForditasInditasa();
    // The minimum-sales-unit question for every source line (last to
    // first); false after a "No". The source lines must be open.
    bool CsomagolasiEgysegEllenorzes();
    QString fokusz;

    // -- hooks the window sets
    // Shows the filled document for the user to finish; unset: the
    // document-entry window modally.
    std::function<TBizonylat(docbuild::DocumentBuilder&)> befejezes;
    // A label flashes with a hint (exclusive warehouse).
    std::function<void(const QString& label, const QString& hint)> cimkeVillogtatas;
    // The progress window: shown with a heading and maximum, moved, hidden.
    std::function<void(const QString& heading, int maximum)> folyamatMutat;
    std::function<void(int position)> folyamatLepes;
    std::function<void()> folyamatRejt;
    // The window closes (the guard after a conversion run).
    std::function<void()> bezaras;

    // The source queries (open after a conversion started).
    TZQuery ForrasFejZQuery;
    TZQuery ForrasTetelZQuery;

private:
    struct Beallitas {
        int kizarolagos_raktar = 0;
        int kizarolagos_raktar_kod = 0;
        int kiemelt_mozgasnem_korlatozas = 0;
        int kiskermod = 0;
        QHash<int, int> alapMozgasnem; // target kind -> movement type
    };
    Beallitas beallitas();
    void ujranyit();
    bool hianyzik(const char* control, const QString& szoveg);
    void forrasNyitas();
    void epites(docbuild::DocumentBuilder& b);

    TDM& m_dm;
    QHash<int, bool> m_engedelyezett;
};

// The document a conversion starts from, as the opener reads it.
struct ForditasForrasa {
    QString bizonylatszam;
    int forras_raktar_kod = 0;
};
// Reads the document `kod` for a conversion; nothing when there is none.
// A storno document, or one converted already, is refused
// (platform::UserError with the caption "Bizonylat fordítási hiba.").
std::optional<ForditasForrasa> forditasForrasa(TDM& dm, int kod);

// Whether the lines of document `kod` may be moved out of its project:
// false when there is no such document; its project no longer in use or
// closed by its status is refused (platform::UserError).
bool projektbolKiveheto(TDM& dm, int kod);

} // namespace documents::registers
