/*
 * Fills the open document with the free stock of its source warehouse. Any existing lines are
 * cleared first, then the item totals and the individual units are read with one query each, and
 * each item found becomes a posted line with its unit rows attached. A line is posted before its
 * unit rows are made, because they carry its kod, and is then reopened to take their total. A
 * guard object spans the filling: it keeps the lines' afterPost handler detached and does the
 * closing refresh once, on success and on failure alike.
 */
#include "documents/entry/session/keszlet_kivezetes.h"

#include <optional>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/egyed_sor.h"
#include "documents/entry/session/header_access.h"
#include "documents/entry/session/line_fields.h"
#include "platform/db/scoped_detach.h"
#include "platform/ui/action_boundary.h"

namespace documents::entry {

namespace {

// One free unit of an item in the warehouse.
struct SzabadEgyed {
    QString azonosito;
    Decimal szabad;
};

// What the filling leaves in order whatever happens: the lines' post
// handler back on, the totals, the type buttons, the warehouse lock, and
// the progress window closed.
class KivezetesRendberakas {
public:
    explicit KivezetesRendberakas(DocumentSession& s)
        : m_s(s)
    {
        // The detachment lasts as long as m_detach holds a value, so all posts of the filling, two
        // for an item with units, run without the handler.
        m_detach.emplace(s.model().MemoryTable.events().afterPost);
    }
    ~KivezetesRendberakas()
    {
        // Reset by hand because members are destroyed only after this body has ended, which would
        // leave the handler detached during the refreshes below.
        m_detach.reset();
        // Also sent when a query failed before progressShown, so a receiver must accept a hide
        // without a show.
        emit m_s.progressHidden();
        platform::ui::runAction([this] {
            m_s.lines().RefreshOsszeg();
            m_s.BizonylatGombokTiltasa();
            m_s.RaktarTiltasTetelHatasara();
        });
    }
    KivezetesRendberakas(const KivezetesRendberakas&) = delete;
    KivezetesRendberakas& operator=(const KivezetesRendberakas&) = delete;

private:
    DocumentSession& m_s;
    std::optional<platform::db::ScopedDetach<platform::db::Dataset::Event>> m_detach;
};

// The free units of every item of the warehouse, by item, in one statement.
QHash<int, QList<SzabadEgyed>> szabadEgyedek(TDM& dm, int raktar)
{
    // Rows are appended as read, so each item's units keep the query's order by kod. The hash
    // itself has no order; the sequence of the lines comes from the caller's own query.
    QHash<int, QList<SzabadEgyed>> out;
    const platform::db::Result r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT tetel_raktar_egyedi.tetel_kod, tetel_egyedi.egyedi_azonosito, szabad "
                       "  FROM tetel_raktar_egyedi, tetel_egyedi"
                       " WHERE tetel_raktar_egyedi.egyedi_azonosito_kod = tetel_egyedi.kod"
                       "   AND (szabad > 0)"
                       "   AND (raktar_kod = $1::integer)"
                       " ORDER BY tetel_raktar_egyedi.tetel_kod, tetel_raktar_egyedi.kod"),
        {raktar});
    // The first row of an item creates its list: rows (5, A), (5, B), (9, C) give 5 with A and B,
    // and 9 with C. An item without free units gets no key at all.
    for (int i = 0; i < r.rowCount(); ++i)
        out[int(r.asInteger(i, QStringLiteral("tetel_kod")))].append(
            {r.asString(i, QStringLiteral("egyedi_azonosito")), r.asDecimal(i, QStringLiteral("szabad"))});
    return out;
}

// The line's price for the document's partner, as a typed line gets it.
void kivezetesArazas(DocumentSession& s, platform::db::MemTable& t, int tetelKod, const Decimal& mennyiseg)
{
    using namespace lines;
    TDM& dm = s.dm();
    const platform::db::MemTable& fej = s.model().FejMemoryTable;
    const QString deviza = headerText(fej, "deviza_nev").trimmed();
    // The payment method counts towards the price only where its button is not hidden; otherwise
    // -1 is passed in place of the header's value.
    const bool fizmodGomb = !s.profile().hiddenControls.contains(QStringLiteral("SpeedButton_fizetesmod"));
    TEgysegar ar;
    // The price is asked for by fulfilment date and for the line's whole quantity, whereas the
    // conversion and the list price below go by the header's Datum.
    pricesOf(dm).GetPartnerEgysegar(tetelKod, headerInt(fej, "partner_kod"), fizmodGomb ? headerInt(fej, "fizetesmod_kod") : -1,
                          headerInt(fej, "projekt"), !s.interactive(),
                          QDateTime(headerDate(fej, "telj_datum"), QTime(0, 0)), deviza, mennyiseg, ar);
    fld(t, "mennyiseg_fuggo_egysegar").setAsBool(s.lines().mennyisegFuggoAr(tetelKod));
    const QDateTime datum(headerDate(fej, "Datum"), QTime(0, 0));
    // A price that could not be found has no currency or VAT code to offer.
    const bool arHiba = ar.deviza_nev == QLatin1String("???");
    if (!arHiba && ar.deviza_nev != deviza) pricesOf(dm).ConvertEgysegar(deviza, ar, datum, ar);
    // The line already holds the item's own VAT code from kivezetesSor, so this replaces it only
    // when the price brings a different one. Code and description have to change together.
    if (!arHiba && ar.afa_kulcs != num(t, "afakulcs")) {
        setNum(t, "afakulcs", ar.afa_kulcs);
        TAFAInfo afa;
        lookupsOf(dm).GetAFAInfo(ar.afa_kulcs, QString(), afa);
        setTxt(t, "afa_leiras", afa.nev);
    }
    // Net and gross are each brought to the set number of decimals on their own; gross is not
    // worked out again from the rounded net. This also runs when no price was found, as only the
    // conversion and the VAT step are skipped then.
    const int d = s.lines().tetelBeallitasok().egysegarTizedes;
    setDec(t, "netto_egysegar", RD(d, ar.netto));
    setDec(t, "brutto_egysegar", RD(d, ar.brutto));
    setDec(t, "lista_egysegar_netto", s.lines().listaar(tetelKod, datum));
}

// One line of the item with its whole free stock, posted.
void kivezetesSor(DocumentSession& s, int tetelKod, const Decimal& szabad, const QString& masodikNyelv, int fajta)
{
    using namespace lines;
    platform::db::MemTable& t = s.model().MemoryTable;
    TTetelInfo info;
    lookupsOf(s.dm()).GetTetelInfo(tetelKod, QString(), masodikNyelv, QString::number(fajta), info);
    t.append();
    setNum(t, "csak_fobizonylat_tetel", 0);
    setNum(t, "tetel_kod", tetelKod);
    setNum(t, "tetel_tipus", info.tetel_tipus);
    setTxt(t, "Nev_teljes", info.bizonylat_nev);
    setTxt(t, "tetel_nev", info.nev);
    setTxt(t, "tetel_mee", info.mee_nev);
    setNum(t, "tetel_mee_kod", info.mennyisegi_egyseg);
    // The VAT fields must be set before kivezetesArazas, which compares against them and may
    // override them; set afterwards, they would undo the override.
    setNum(t, "afakulcs", info.afa_kulcs);
    setTxt(t, "afa_leiras", info.afa_leiras);
    setTxt(t, "szoveges_kod", info.szoveges_kod);
    setNum(t, "tizedesjegy", info.Tizedesjegy);
    setTxt(t, "sor2", info.sor2);
    setTxt(t, "sor3", info.sor3);
    setTxt(t, "sor4", info.sor4);
    setTxt(t, "tetel_azonosito_kod", info.tetel_azonosito_kod);
    setTxt(t, "zaradek", info.zaradek);
    setTxt(t, "kapcsolt_fokonyviszam", info.kapcsolt_fokonyviszam);
    setTxt(t, "megjegyzes", QString());
    // The whole free stock is taken, so quantity and free quantity start out equal.
    setDec(t, "mennyiseg", szabad);
    setDec(t, "szabad", szabad);
    setDec(t, "mennyiseg_szallitorol", Decimal());
    // Has to stand between append and post, since it writes its results into the row still being
    // edited.
    kivezetesArazas(s, t, tetelKod, szabad);
    t.post();
}

// The item's free units as the line's unit rows.
void kivezetesEgyedek(DocumentSession& s, const QList<SzabadEgyed>& egyedek)
{
    using namespace lines;
    // An item without units keeps its line as posted, with the egyedi field not set here.
    if (egyedek.isEmpty()) return;
    platform::db::MemTable& t = s.model().MemoryTable;
    platform::db::MemTable& e = s.model().EgyediMemoryTable;
    // Read from the current row, so this function must follow kivezetesSor directly, while the
    // table still stands on the new line.
    const int sorKod = num(t, "kod");
    Decimal osszes;
    for (const SzabadEgyed& egyed : egyedek) {
        sajatEgyedSor(e, sorKod, egyed.azonosito, egyed.szabad);
        osszes = osszes + egyed.szabad;
    }
    // The total is known only after the loop, hence the second edit: units of 2 and 3 give an
    // egyed_mennyiseg of 5, while mennyiseg stays as kivezetesSor set it.
    t.edit();
    setNum(t, "egyedi", 1);
    setNum(t, "egyedi_szallitorol", 0);
    setDec(t, "egyed_mennyiseg", osszes);
    t.post();
}

} // namespace

void Keszlet_teljes_kivezetesenek_elokeszitese(DocumentSession& s)
{
    // Runs before the guard exists: the clearing still has the afterPost handler attached, and a
    // refused question leaves without any of the closing steps.
    if (s.model().hasLines()) s.TeljesTorlesExecute();
    // Declared outside the try block so that its destructor runs after the catch block has
    // cancelled the open rows, and the refreshes see only what stays.
    KivezetesRendberakas rendberakas(s);
    platform::db::MemTable& t = s.model().MemoryTable;
    platform::db::MemTable& e = s.model().EgyediMemoryTable;
    try {
        TDM& dm = s.dm();
        const int raktar = headerInt(s.model().FejMemoryTable, "forras_raktar_kod");
        const int fajta = headerInt(s.model().FejMemoryTable, "bizonylat_fajta");
        const QString masodikNyelv = s.lines().partnerAdat().masodik_nyelv;
        const platform::db::Result tetelek = mainConnectionOf(dm).exec(
            QStringLiteral("SELECT tetel_kod, szabad "
                           "  FROM tetel_raktar"
                           " WHERE (szabad > 0)"
                           "   AND (raktar_kod = $1::integer)"
                           " ORDER BY tetel_kod"),
            {raktar});
        // Fetched for the whole warehouse at once: 500 items cost one statement here instead of
        // 500.
        const QHash<int, QList<SzabadEgyed>> egyedek = szabadEgyedek(dm, raktar);
        const int db = tetelek.rowCount();
        // The total stands before the running count, so with 120 items the seventh step ends in
        // "120 / 7".
        const QString fejlec = QStringLiteral("Adatbetöltés folyamatban...\r") + QString::number(db) + QStringLiteral(" / ");
        emit s.progressShown(fejlec + QStringLiteral("0"), db);
        for (int i = 0; i < db; ++i) {
            emit s.progressStep(i + 1, fejlec + QString::number(i + 1));
            const Decimal szabad = tetelek.asDecimal(i, QStringLiteral("szabad"));
            if (!(szabad > Decimal(0))) continue;
            const int tetelKod = int(tetelek.asInteger(i, QStringLiteral("tetel_kod")));
            kivezetesSor(s, tetelKod, szabad, masodikNyelv, fajta);
            // value() returns an empty list for an item without a key, which kivezetesEgyedek
            // takes as nothing to do.
            kivezetesEgyedek(s, egyedek.value(tetelKod));
        }
    } catch (...) {
        // The line being made goes; those made before it stay.
        if (e.isActive() && e.state() != DatasetState::Browse) e.cancel();
        // Only a row still in edit or insert is cancelled; a table in Browse state has nothing
        // pending.
        if (t.isActive() && t.state() != DatasetState::Browse) t.cancel();
        throw;
    }
}

} // namespace documents::entry
