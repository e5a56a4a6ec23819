// The price picker, the total modifier and the shipping-cost split of the
// document-entry window, without their widgets.

#include "documents/entry/session/price_dialogs.h"

#include <vector>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "data/pick_contract.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/line_fields.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace lines;

namespace {

// The rows of a memory table as they were, to put back when a run over the
// lines is refused half-way: the lines already changed must not keep values
// the user never accepted.
class TablaMentes {
public:
    // Copies the values at once, so the object must be built before the first change. Calculated
    // fields are left out, as they are not stored values; an inactive table gives an empty copy.
    explicit TablaMentes(MemTable& t) : m_t(t)
    {
        if (!t.isActive()) return;
        for (int i = 0; i < t.fieldCount(); ++i)
            if (!t.field(i).isCalculated()) m_mezok.push_back(i);
        for (int r = 0; r < t.recordCount(); ++r) {
            QVariantList sor;
            for (int i : m_mezok) sor << t.valueAt(r, i);
            m_sorok << sor;
        }
        m_aktualis = t.recNo();
    }
    // Rebuilds the table from the copied rows instead of undoing single changes, so it does not
    // matter how far the run got.
    void visszaallit()
    {
        if (!m_t.isActive()) return;
        // A run can stop between edit and post; that open row is dropped before the table is
        // emptied.
        if (m_t.state() == DatasetState::Edit || m_t.state() == DatasetState::Insert) m_t.cancel();
        m_t.disableControls();
        m_t.emptyTable();
        for (const QVariantList& sor : m_sorok) m_t.appendRecord(sor);
        // Record numbers count from 1 here, so the 0 kept for a table without a current row moves
        // nothing.
        if (m_aktualis > 0 && m_aktualis <= m_t.recordCount()) m_t.setRecNo(m_aktualis);
        m_t.enableControls();
    }

private:
    // Held by reference: the table has to outlive the copy, which is meant for the span of one
    // run.
    MemTable& m_t;
    std::vector<int> m_mezok;
    QList<QVariantList> m_sorok;
    int m_aktualis = 0;
};

// The header and the lines of a document as they were before a run.
class DokumentumMentes {
public:
    explicit DokumentumMentes(DocumentSession& s) : m_fej(s.model().FejMemoryTable), m_sorok(s.model().MemoryTable) {}
    void visszaallit()
    {
        m_sorok.visszaallit();
        m_fej.visszaallit();
    }

private:
    TablaMentes m_fej;
    TablaMentes m_sorok;
};

// Runs `munka` over the document; a refusal or an error puts the header
// and the lines back as they were. False for a refusal already shown.
template <typename F>
bool visszaallithatoan(DocumentSession& s, F&& munka)
{
    // Must stand before the work starts, as it keeps the state to return to.
    DokumentumMentes mentes(s);
    try {
        munka();
    } catch (const platform::db::SilentAbort&) {
        // This handler has to precede the general one: a refusal becomes false, while any other
        // exception is thrown on unchanged once the document has been restored.
        mentes.visszaallit();
        return false;
    } catch (...) {
        mentes.visszaallit();
        throw;
    }
    return true;
}

} // namespace

// Shared by the total modifier and the shipping split, which both divide by a sum that may be
// zero.
QString nullasAlapUzenet() { return QStringLiteral("A felosztás nem végezhető el: az alap összege nulla."); }

// ---- price picker -----------------------------------------------------------------

EgysegarSzerkeszto::EgysegarSzerkeszto(TDM& dm)
    : ZQuery_egysegarak(&mainConnectionOf(dm))
    , m_dm(dm)
{
    ZQuery_egysegarak.setName(QStringLiteral("ZQuery_egysegarak"));
    ZQuery_egysegarak.setReadOnly(true);
    // The query does not deliver these two fields; they are worked out for each row in the handler
    // below.
    ZQuery_egysegarak.addCalculatedField(QStringLiteral("ar"), platform::db::FieldType::String,
                                         QStringLiteral("Egységár leírás"));
    ZQuery_egysegarak.addCalculatedField(QStringLiteral("kedvezmeny"), platform::db::FieldType::Decimal,
                                         QStringLiteral("Kedvezmény"));
    // The handler holds a pointer to this object, so the object must stay in its place while the
    // query lives. The discount uses referenciaAr, which FormShow therefore sets before it opens
    // the query.
    ZQuery_egysegarak.events().onCalcFields = [this](platform::db::Dataset& q) {
        fld(q, "ar").setAsString(arLeiras(txt(q, "szoveg1"), txt(q, "szoveg2")).left(500));
        fld(q, "kedvezmeny").setAsDecimal(kedvezmenyOf(dec(q, "egysegar")));
    };
}

QString EgysegarSzerkeszto::arLeiras(const QString& szoveg1, const QString& szoveg2)
{
    // The campaign rows give "0-0" when both rounded quantity bounds are zero, which is treated as
    // no bound. "Akció" with "10-50" becomes "Akció (Menny.korlát: 10-50)".
    if (szoveg2.isEmpty() || szoveg2 == QLatin1String("0-0")) return szoveg1;
    return szoveg1 + QStringLiteral(" (Menny.korlát: ") + szoveg2 + QStringLiteral(")");
}

Decimal EgysegarSzerkeszto::kedvezmenyOf(const Decimal& ar) const
{
    // An item without a default price has nothing to be discounted from.
    if (referenciaAr.isZero()) return Decimal();
    // The discount in whole percent: a price of 80 against a reference of 100 gives 20, and 120
    // gives -20, a surcharge.
    return RD(0, (Decimal(1) - ar / referenciaAr) * Decimal(100));
}

// Sets the reference price, the starting base and the price list, in this order, because each
// discount is measured against the reference.
void EgysegarSzerkeszto::FormShow(bool listaarrolIndul)
{
    TEgysegar ar;
    dmprices::GetTetelEgysegar(mainConnectionOf(m_dm), tetelKod, dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), QStringLiteral("HUF")), ar);
    referenciaAr = ar.netto;
    jelenlegiKedvezmeny = kedvezmenyOf(jelenlegiAr);
    // The hidden amount can be a base only when it is not zero; otherwise the choice falls back to
    // the current price. A start from the list overrides both with the default price.
    rejtettValaszthato = !rejtettOsszeg.isZero();
    if (alap == Alap::Rejtett && !rejtettValaszthato) alap = Alap::Jelenlegi;
    if (listaarrolIndul) alap = Alap::Alapertelmezett;

    QString lathato;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT beszerzesiar_lathato FROM _setup WHERE userid = $1 LIMIT 1"), lathato,
                        {IniFunct::MainTable.UserId});
    // A missing setting gives an empty text, which reads as 0, so purchase prices stay hidden
    // unless the value is 1.
    const bool beszerzesiAr = lathato.trimmed().toInt() == 1;

    // The parts of the union are the item's price types, its campaign prices and, where purchase
    // prices may be seen, the last purchase prices. Each part must give the same six columns in
    // the same order.
    auto& sql = ZQuery_egysegarak.sql();
    sql.clear();
    sql.add(QStringLiteral("SELECT e.kod, CAST(e.lang_0000040e AS varchar(250)) as szoveg1,"));
    sql.add(QStringLiteral("CAST('' AS varchar(250)) as szoveg2,"));
    sql.add(QStringLiteral("te.egysegar,"));
    sql.add(QStringLiteral("te.egysegar_brutto,"));
    sql.add(QStringLiteral("e.alapertelmezett"));
    sql.add(QStringLiteral("FROM egysegarak e"));
    sql.add(QStringLiteral("INNER JOIN tetel_egysegar te ON te.egysegar_kod = e.kod AND te.tetel_kod = :tetel_kod"));
    sql.add(QStringLiteral("WHERE te.egysegar <> 0"));
    if (!beszerzesiAr)
        sql.add(QStringLiteral("      and (e.kod in (SELECT kod FROM egysegarak WHERE (not(beszerzesiar = 1))))"));
    sql.add(QStringLiteral("UNION"));
    sql.add(QStringLiteral("SELECT pcst.kod, CAST((SELECT nev FROM partner_csoport_tetel_kampany pcstk WHERE pcstk.kod = "
                           "pcst.kampany_kod) AS varchar(250)) as szoveg1,"));
    sql.add(QStringLiteral("CAST(round(null_to_zero(pcst.mennyiseg1))||'-'||round(null_to_zero(pcst.mennyiseg2)) AS "
                           "varchar(250)) as szoveg2,"));
    sql.add(QStringLiteral("pcst.egysegar,"));
    // Campaign prices are stored net, so the gross price is computed from the item's VAT key: 1000
    // at 27 percent gives 1270.
    sql.add(QStringLiteral("(pcst.egysegar * (1+((SELECT ak.afakulcs FROM afa_kulcs ak, tetel t WHERE t.kod = "
                           "pcst.tetel_kod AND t.afa_kulcs = ak.kod)/100)) ) as egysegar_brutto,"));
    sql.add(QStringLiteral("0 as alapertelmezett"));
    sql.add(QStringLiteral("FROM partner_csoport_tetel pcst"));
    // Campaigns count by the client's today, as the partner price does.
    sql.add(QStringLiteral("INNER JOIN partner_csoport_tetel_kampany pcstk ON pcstk.kod = pcst.kampany_kod AND "
                           "((pcstk.datum2 is null) or (pcstk.datum2 >= CAST(:ma AS date))) AND ((pcstk.datum1 is null) "
                           "or (pcstk.datum1 <= CAST(:ma AS date)))"));
    sql.add(QStringLiteral("WHERE pcst.tetel_kod = :tetel_kod"));
    if (beszerzesiAr) {
        struct Utolso {
            int kod;
            const char* oszlop;
            const char* nev;
        };
        // These rows come from columns of the item itself and not from a price type, hence the
        // negative keys. Names and columns are put straight into the SQL, so they must remain
        // constants of the code.
        static constexpr Utolso kUtolsok[] = {
            {-1, "utolsobeszerzesiar", "Utolsó beszerzésiár"},
            {-2, "utolsobeszerzesiar_eur", "Utolsó beszerzésiár (EUR)"},
            {-3, "utolsobeszerzesiar_usd", "Utolsó beszerzésiár (USD)"},
            {-4, "utolsobeszerzesiar_cny", "Utolsó beszerzésiár (CNY)"},
        };
        for (const Utolso& u : kUtolsok) {
            const QString oszlop = QString::fromLatin1(u.oszlop);
            sql.add(QStringLiteral("UNION"));
            sql.add(QStringLiteral("SELECT %1, CAST('%2' AS varchar(250)) as szoveg1, CAST('' AS varchar(250)) as szoveg2,")
                        .arg(u.kod)
                        .arg(QString::fromUtf8(u.nev)));
            sql.add(QStringLiteral("t.%1 as egysegar,").arg(oszlop));
            sql.add(QStringLiteral("(t.%1 * (1+(null_to_zero(ak.afakulcs)/100))) as egysegar_brutto, 0 as alapertelmezett")
                        .arg(oszlop));
            sql.add(QStringLiteral("FROM tetel t LEFT JOIN afa_kulcs ak ON ak.kod = t.afa_kulcs"));
            // A last purchase price of zero is not offered.
            sql.add(QStringLiteral("WHERE t.kod = :tetel_kod AND t.%1 <> 0").arg(oszlop));
        }
    }
    // Sorts by the fourth column, the net price; a column added before it in the parts would
    // change the order of the list.
    sql.add(QStringLiteral("ORDER BY 4"));
    ZQuery_egysegarak.setParam(QStringLiteral("tetel_kod"), tetelKod);
    ZQuery_egysegarak.setParam(QStringLiteral("ma"), QDate::currentDate());
    ZQuery_egysegarak.close();
    ZQuery_egysegarak.open();
    // Comes last, because with the chosen row as the base the result is read from the query just
    // opened.
    Szamitas();
}

void EgysegarSzerkeszto::setAlap(Alap a)
{
    // The same fallback as in FormShow, so a hidden amount of zero cannot become the base through
    // this way either.
    alap = (a == Alap::Rejtett && !rejtettValaszthato) ? Alap::Jelenlegi : a;
    Szamitas();
}

void EgysegarSzerkeszto::setKedvezmeny(const Decimal& d)
{
    kedvezmeny = d;
    Szamitas();
}

// Takes the discount off the chosen base without rounding: 200 with 15 percent gives 170. For a
// price chosen from the list it reads the query's current row, so it must run again when the
// cursor moves; an empty list gives 0.
void EgysegarSzerkeszto::Szamitas()
{
    Decimal alapAr;
    switch (alap) {
    case Alap::Alapertelmezett: alapAr = alapertelmezettAr; break;
    case Alap::Jelenlegi: alapAr = jelenlegiAr; break;
    case Alap::Rejtett: alapAr = rejtettOsszeg; break;
    case Alap::Valasztott:
        if (ZQuery_egysegarak.isActive() && !ZQuery_egysegarak.isEmpty()) alapAr = dec(ZQuery_egysegarak, "egysegar");
        break;
    }
    eredmeny = alapAr * (Decimal(1) - kedvezmeny / Decimal(100));
}

// ---- total modifier -----------------------------------------------------------------

VegosszegModosito::VegosszegModosito(DocumentSession& s, const QString& mezo_)
    : mezo(mezo_)
    , m_s(s)
{
}

void VegosszegModosito::FormShow()
{
    ujOsszeg = Decimal();
    kedvezmeny = Decimal();
    listaarKedvezmeny = Decimal();
    // The total to be changed is named by mezo, so one dialog serves the net and the gross total;
    // without an active header the start is zero.
    kiindulo = m_s.model().FejMemoryTable.isActive() ? dec(m_s.model().FejMemoryTable, mezo.toLatin1().constData()) : Decimal();
    if (mezo.startsWith(QLatin1String("netto"), Qt::CaseInsensitive)) cimke = QStringLiteral("Nettó végösszeg:");
    else if (mezo.startsWith(QLatin1String("brutto"), Qt::CaseInsensitive))
        cimke = QStringLiteral("Bruttó (fizetendő) végösszeg:");
    // Starting from the present total means that accepting the dialog unchanged scales the lines
    // by 1.
    ujOsszeg = kiindulo;
    oldal = owners::ownerSwitches(m_s.settings().tulajdonosAdoszam).priceDialogsStartFromListPrice ? Oldal::Listaar
                                                                                                    : Oldal::Vegosszeg;
}

void VegosszegModosito::kedvezmenyValtozott()
{
    // Worked out from the starting total each time, so successive changes do not add up: from
    // 10000, 10 percent gives 9000, and 15 after it gives 8500.
    ujOsszeg = (Decimal(1) - kedvezmeny / Decimal(100)) * kiindulo;
}

// Rewrites the amount field of each line, either in proportion to the new total or from the list
// price. True also when there is nothing to change; false when it is refused, with the lines as
// they were.
bool VegosszegModosito::Modositas(const std::function<void(int, int)>& lepes)
{
    MemTable& t = m_s.model().MemoryTable;
    if (!t.isActive() || t.isEmpty()) return true;
    const QByteArray ar = m_s.profile().amountField.toLatin1();
    if (ar.isEmpty()) return true;
    // Every line scales by new / start: a document without a total has
    // nothing to scale from.
    if (oldal == Oldal::Vegosszeg && kiindulo.isZero()) {
        platform::ui::showMessage(nullasAlapUzenet());
        return false;
    }
    // Posted before the copy is taken, so a restore keeps what the user had typed on the line.
    if (t.state() != DatasetState::Browse) t.post();
    return visszaallithatoan(m_s, [&] {
        Csendben csendben(t);
        const int db = t.recordCount();
        int n = 0;
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            platform::db::Field& f = fld(t, ar.constData());
            // Going from 10000 to 9000, a line of 333.33 becomes 299.997 and is stored as 300.00.
            // Each line is rounded alone and no line takes the difference, so the sum may miss the
            // new total slightly. The other branch ignores the present amount: a list price of 500
            // less 10 percent gives 450.
            if (oldal == Oldal::Vegosszeg)
                f.setAsDecimal(RD(2, f.asDecimal() * ujOsszeg / kiindulo));
            else
                f.setAsDecimal(RD(2, (Decimal(100) - listaarKedvezmeny) / Decimal(100) * dec(t, "lista_egysegar_netto")));
            t.post();
            // The progress callback is optional and runs inside the protected part, so an
            // exception from it restores the document too.
            if (lepes) lepes(++n, db);
        }
        t.first();
    });
}

// ---- shipping-cost split -----------------------------------------------------------------

SzallitasFelosztas::SzallitasFelosztas(DocumentSession& s)
    : m_s(s)
{
}

void SzallitasFelosztas::FormShow()
{
    mennyisegAlapjan = false;
    koltsegCimke = m_s.settings().kiskermod == 1 ? QStringLiteral("Szállítási költség bruttó:")
                                                 : QStringLiteral("Szállítási költség nettó:");
    MemTable& fej = m_s.model().FejMemoryTable;
    bizonylatszam = txt(fej, "szallitas_bizonylat");
    // Shown in whole forints; when the split is accepted unchanged, this rounded amount is what
    // goes back to the header.
    koltseg = RD(0, dec(fej, "szallitas_netto_osszeg_huf"));
    setPartner(num(fej, "szallitas_partner_kod"));
}

void SzallitasFelosztas::partnerTorles()
{
    partnerKod = 0;
    partnerNev.clear();
}

void SzallitasFelosztas::setPartner(int kod)
{
    partnerKod = kod;
    // The name is cleared before the lookup, so the former partner's name cannot stay beside a new
    // code; code 0 means no partner and ends here.
    partnerNev.clear();
    if (kod == 0) return;
    TPartnerInfo p;
    lookupsOf(m_s.dm()).GetPartnerInfo(kod, 0, 0, p);
    partnerNev = p.nev;
}

void SzallitasFelosztas::partnerValasztas()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = partnerKod;
    // The search opens with the first five characters of the present name; leaving the picker
    // without a choice keeps the partner as it was.
    req.KezdoNevSzuro = partnerNev.left(5);
    req.partnerTipusIndex = 1; // "Szállító"
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    partnerKod = r.KivalasztottKod.toInt();
    partnerNev = r.KivalasztottPartner.nev;
}

bool SzallitasFelosztas::vanKoltseg(DocumentSession& s)
{
    return s.model().FejMemoryTable.isActive() && !dec(s.model().FejMemoryTable, "szallitas_netto_osszeg_huf").isZero();
}

// Divides the cost, given in forints, over the lines in the document's currency. Everything that
// can refuse the split is tested before the header or a share is written.
bool SzallitasFelosztas::Felosztas()
{
    MemTable& fej = m_s.model().FejMemoryTable;
    MemTable& t = m_s.model().MemoryTable;
    const QString deviza = txt(fej, "deviza_nev").trimmed();
    Decimal a = koltseg;
    if (!deviza.isEmpty() && deviza != QLatin1String("HUF")) {
        const Decimal arfolyam = dec(fej, "deviza_arfolyam");
        // Refused here, as the conversion below divides by the rate. With a rate of 400, a cost of
        // 40000 becomes 100.00.
        if (arfolyam.isZero()) {
            platform::ui::showMessage(QStringLiteral("A bizonylat árfolyama nincs megadva, a költség nem váltható át."));
            return false;
        }
        a = RD(2, koltseg / arfolyam);
    }
    if (t.isActive() && t.state() != DatasetState::Browse) t.post();

    // The divisor first: a split that cannot be made changes nothing.
    Decimal osszeg;
    // The base is either the quantity or the net amount without the share it already holds: a line
    // of 1100 with 100 of shipping counts as 1000. Repeating the split therefore does not build on
    // the former one.
    if (t.isActive()) {
        Csendben csendben(t);
        const auto mark = t.bookmark();
        for (t.first(); !t.eof(); t.next())
            osszeg += mennyisegAlapjan ? dec(t, "mennyiseg") : dec(t, "netto_osszeg") - dec(t, "netto_osszeg_szallitas");
        t.gotoBookmark(mark);
    }
    // A zero cost is allowed even over a zero base, and it sets the shares back to zero. A
    // document without lines has a base of zero, so a cost on it is refused.
    if (osszeg.isZero() && !a.isZero()) {
        platform::ui::showMessage(nullasAlapUzenet());
        return false;
    }

    return visszaallithatoan(m_s, [&] {
        m_s.headerEdit();
        setNum(fej, "szallitas_partner_kod", partnerKod);
        setTxt(fej, "szallitas_bizonylat", bizonylatszam);
        // The header keeps the cost twice, in forints as typed and in the document's currency as
        // divided.
        setDec(fej, "szallitas_netto_osszeg_huf", koltseg);
        setDec(fej, "szallitas_netto_osszeg", a);
        fej.post();
        // Leaves the work function, not the method: the header stays changed and the split counts
        // as done.
        if (!t.isActive() || t.isEmpty()) return;
        Csendben csendben(t);
        // Shares at two decimals; the last line takes what the rounding left.
        const int db = t.recordCount();
        int n = 0;
        Decimal kiosztott;
        for (t.first(); !t.eof(); t.next()) {
            ++n;
            // Must be the same formula as in the sum above, or the shares would not be in
            // proportion to the divisor. It is read before the line's own share is overwritten.
            const Decimal alap = mennyisegAlapjan ? dec(t, "mennyiseg") : dec(t, "netto_osszeg") - dec(t, "netto_osszeg_szallitas");
            // With 100 over three equal lines the shares are 33.33, 33.33 and 33.34: the last is
            // the cost less what has been given out, so the shares add up exactly. The division is
            // safe from a zero base, since only a zero cost gets this far with one.
            const Decimal resz = n == db ? a - kiosztott : (a.isZero() ? Decimal() : RD(2, alap * a / osszeg));
            kiosztott += resz;
            t.edit();
            setDec(t, "netto_osszeg_szallitas", resz);
            t.post();
        }
        t.first();
    });
}

} // namespace documents::entry
