// The dates of a document and the VAT fulfilment date: the change handlers
// of the header's stock date, issue date, fulfilment date, due date and
// currency, which keep the dates in step with each other, with the server's
// date and with the documents already issued; and the rule of a continuous
// supply (VAT Act of 2007, section 58) worked out for an invoice made from
// delivery notes.

#include <QtCore/QDateTime>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "data/document_lookups.h"
#include "data/document_series.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

const QString kHuf = QStringLiteral("HUF");
const QString kRogzitesHiba = QStringLiteral("Rögzítés hiba");

Field& fejMezo(DocumentSession& s, const char* name)
{
    return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(name));
}

QDate fejDatum(const DocumentSession& s, const char* name) { return headerDate(s.model().FejMemoryTable, name); }

void irFej(DocumentSession& s, const char* name, const QVariant& value)
{
    if (!s.headerEdit()) return;
    fejMezo(s, name).setValue(value);
}

// What the date rules read of the settings: the user's forward and back
// dating rights and the global due-date rule.
struct DatumBeallitas {
    int eloredatumozas = 0;
    int visszadatumozas = 0;
    int fizHataridoAutomatikus = 0;
};

DatumBeallitas datumBeallitas(TDM& dm, dmcache::DocumentLookups& document)
{
    DatumBeallitas b;
    // Each date set on the header asks again: while a document is built, it
    // is read once.
    static const QString sql =
        QStringLiteral("SELECT (SELECT bizonylat_eloredatumozas FROM _setup WHERE userid = $1 LIMIT 1), "
                       "(SELECT bizonylat_visszadatumozas FROM _setup WHERE userid = $1 LIMIT 1), "
                       "(SELECT fizetesi_hatarido_automatikus_szamitas FROM _setup_main LIMIT 1)");
    const QVariantList params{IniFunct::MainTable.UserId};
    // Read once per document: a change in the settings applies from the next one.
    const platform::db::Result q = document.get(sql, params, [&] {
        return dmcache::seriesConstant(sql, params, [&] { return mainConnectionOf(dm).execPrepared(sql, params); });
    });
    if (q.rowCount() > 0) {
        auto num = [&](int i) { return q.isNull(0, i) ? 0 : int(q.asInteger(0, i)); };
        b.eloredatumozas = num(0);
        b.visszadatumozas = num(1);
        b.fizHataridoAutomatikus = num(2);
    }
    return b;
}

// The server's date as the empty document read it (read now when the
// document was never emptied).
QDate szerverDatum(DocumentSession& s)
{
    if (!s.SzerverIdo.Date.isValid()) auditOf(s.dm()).GetDateTime(s.SzerverIdo);
    return s.SzerverIdo.Date;
}

// Notices of a clamped date: only for a document the user makes on screen.
void figyelmeztetes(const DocumentSession& s, const QString& text)
{
    platform::ui::showWarningIf(s.interactive() && !s.KulsoFeltoltes, text, kRogzitesHiba);
}

// The typed date of `field` held between the server's date (unless the
// user may date forward) and `legkorabbi` (unless the user may date back):
// the step back to the bound, with its notice. Both bounds are checked
// against the date typed.
void korlatok(DocumentSession& s, const char* field, const DatumBeallitas& b, const QDate& legkorabbi,
              const QString& eloreSzoveg, const QString& visszaSzoveg)
{
    const QDate beirt = fejDatum(s, field);
    if (!beirt.isValid()) return;
    const QDate szerver = szerverDatum(s);
    if (beirt > szerver && b.eloredatumozas == 0) {
        irFej(s, field, szerver);
        figyelmeztetes(s, eloreSzoveg);
    }
    if (legkorabbi.isValid() && beirt < legkorabbi && b.visszadatumozas == 0) {
        irFej(s, field, legkorabbi);
        figyelmeztetes(s, visszaSzoveg);
    }
}

// Kinds whose issue date may not go behind the latest one of the kind.
bool kelteSorrendes(int kind) { return has(kind, KindTrait::IssueDateInOrder); }

// A document made from a proforma invoice is due on its fulfilment date.
void uresDatumSzerverre(DocumentSession& s)
{
    if (!fejDatum(s, "Datum").isValid()) irFej(s, "Datum", szerverDatum(s));
}

// An empty issue date takes `datum` unless the latest issue date of the
// kind is later.
void uresKelte(DocumentSession& s, const QDate& datum)
{
    if (fejDatum(s, "kelte").isValid() || !datum.isValid()) return;
    const QDate utolso = dmdoc::GetLastFobizBizKelt(mainConnectionOf(s.dm()), headerInt(s.model().FejMemoryTable, "bizonylat_fajta"));
    if (utolso.isValid() && utolso > datum) return;
    irFej(s, "kelte", datum);
}

QString devizaNev(const DocumentSession& s)
{
    const QString d = headerText(s.model().FejMemoryTable, "deviza_nev").trimmed();
    return d.isEmpty() ? kHuf : d;
}

// The rate of the header's currency on `nap` in place of a differing one.
// A missing rate (-1) keeps the rate the document has: a negative rate
// would turn every forint amount round.
void arfolyamNapra(DocumentSession& s, const QDate& nap)
{
    if (!nap.isValid()) return;
    const Decimal r = pricesOf(s.dm()).GetArfolyam(devizaNev(s), !s.interactive(), QDateTime(nap, QTime(0, 0)));
    if (r <= Decimal(0)) return;
    const Field& f = fejMezo(s, "deviza_arfolyam");
    if (!f.isNull() && f.asDecimal() == r) return;
    irFej(s, "deviza_arfolyam", QVariant::fromValue(r));
}

// The texts of the dialog by rule.
const QString kKovetiVagyArra = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\n"
                                               "követi\nvagy\narra a napra esik");
const QString kMegelozi = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\nmegelőzi");
const QString kKovetiVagyMegelozi = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\n"
                                                   "követi\nvagy\nmegelőzi\n(vagy arra a napra esik)");
const QString kTorveny = QStringLiteral("2007. évi CXXVII. törvény ");

} // namespace

// ---- attaching --------------------------------------------------------------------

void DocumentSession::connectDateHandlers()
{
    fejMezo(*this, "Datum").setOnChange([this](Field&) { FejMemoryTable_oldDatumChange(); });
    fejMezo(*this, "kelte").setOnChange([this](Field&) { FejMemoryTable_oldkelteChange(); });
    fejMezo(*this, "telj_datum").setOnChange([this](Field&) { FejMemoryTable_oldtelj_datumChange(); });
    fejMezo(*this, "fiz_hatarido").setOnChange([this](Field&) { FejMemoryTable_oldfiz_hataridoChange(); });
    // The currency's handler does what the lines' one does and more: it
    // takes that one's place and calls it.
    fejMezo(*this, "deviza_nev").setOnChange([this](Field&) { FejMemoryTable_olddeviza_nevChange(); });
}

DocumentSession::DatumKezelokLeveve::DatumKezelokLeveve(DocumentSession& s, bool teljDatum, bool fizHatarido)
{
    m_guards.reserve(4);
    m_guards.push_back(fejMezo(s, "Datum").detachOnChange());
    m_guards.push_back(fejMezo(s, "kelte").detachOnChange());
    if (teljDatum) m_guards.push_back(fejMezo(s, "telj_datum").detachOnChange());
    if (fizHatarido) m_guards.push_back(fejMezo(s, "fiz_hatarido").detachOnChange());
}

bool DocumentSession::ArfolyamRendben() const
{
    if (devizaNev(*this) == kHuf) return true;
    const Field& f = m_model.FejMemoryTable.fieldByName(QStringLiteral("deviza_arfolyam"));
    return !f.isNull() && f.asDecimal() > Decimal(0);
}

// ---- the handlers -------------------------------------------------------------------

void DocumentSession::FejMemoryTable_oldDatumChange()
{
    auto self = fejMezo(*this, "Datum").detachOnChange();
    korlatok(*this, "Datum", datumBeallitas(m_dm, m_documentSettings), UtolsoBizDatum,
             QStringLiteral("A készletre vétel dátuma nem lehet nagyobb a szerver dátumánál!\n"
                            "A készletre vétel dátuma a szerver dátumára állítva."),
             QStringLiteral("A készletre vétel dátuma nem lehet kisebb a legutolsó bizonylat készletre vétel "
                            "dátumánál!\nA készletre vétel dátuma a lehető legkisebb időpontra állítva."));
    const QDate datum = fejDatum(*this, "Datum");
    if (datum.isValid()) {
        for (const char* f : {"fiz_hatarido", "telj_datum", "kelte"})
            if (!fejDatum(*this, f).isValid()) irFej(*this, f, datum);
    }
    ProformaHatarido();
}

void DocumentSession::FejMemoryTable_oldkelteChange()
{
    auto self = fejMezo(*this, "kelte").detachOnChange();
    // The latest issue date only binds the kinds issued in order.
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    const QDate legutolso = kelteSorrendes(kind) ? dmdoc::GetLastFobizBizKelt(mainConnectionOf(m_dm), kind) : QDate();
    korlatok(*this, "kelte", datumBeallitas(m_dm, m_documentSettings), legutolso,
             QStringLiteral("A főbizonylat kelte nem lehet nagyobb a szerver dátumánál!\n"
                            "A főbizonylat kelte a szerver dátumára állítva."),
             QStringLiteral("A főbizonylat kelte nem lehet kisebb a legutolsó bizonylat dátumánál!\n"
                            "A bizonylat dátuma a lehető legkisebb időpontra állítva."));
    uresDatumSzerverre(*this);
    const QDate kelte = fejDatum(*this, "kelte");
    if (kelte.isValid()) {
        if (!fejDatum(*this, "telj_datum").isValid()) irFej(*this, "telj_datum", kelte);
        if (!fejDatum(*this, "fiz_hatarido").isValid()) irFej(*this, "fiz_hatarido", kelte);
    }
    ProformaHatarido();
}

void DocumentSession::FejMemoryTable_oldtelj_datumChange()
{
    auto self = fejMezo(*this, "telj_datum").detachOnChange();
    const QDate telj = fejDatum(*this, "telj_datum");
    uresDatumSzerverre(*this);
    uresKelte(*this, telj);
    arfolyamNapra(*this, telj);
    // The due date counted from the fulfilment of a deferred payment,
    // else from the issue.
    if (datumBeallitas(m_dm, m_documentSettings).fizHataridoAutomatikus == 2) {
        TFizmodInfo fizmod;
        lookupsOf(m_dm).GetFizmodInfo(headerInt(m_model.FejMemoryTable, "fizetesmod_kod"), QString(), fizmod);
        const QDate alap = fizmod.halasztott_fizetesu != 0 ? telj : fejDatum(*this, "kelte");
        m_partner.FizHataridoAlapDatum = alap;
        const int napok = m_lines.partnerAdat().Fizetesi_hat_ido != 0 ? m_lines.partnerAdat().Fizetesi_hat_ido : fizmod.hatarido;
        if (alap.isValid()) irFej(*this, "fiz_hatarido", alap.addDays(napok));
    }
    ProformaHatarido();
}

void DocumentSession::FejMemoryTable_oldfiz_hataridoChange()
{
    auto self = fejMezo(*this, "fiz_hatarido").detachOnChange();
    const QDate hatarido = fejDatum(*this, "fiz_hatarido");
    uresDatumSzerverre(*this);
    if (hatarido.isValid() && !fejDatum(*this, "telj_datum").isValid()) irFej(*this, "telj_datum", hatarido);
    uresKelte(*this, hatarido);
}

void DocumentSession::FejMemoryTable_olddeviza_nevChange()
{
    auto self = fejMezo(*this, "deviza_nev").detachOnChange();
    // The currencies stay read while nothing changed them (a new document
    // reads them again when they did, and the currency window drops them
    // when it saves): one the table does not hold yet, added meanwhile, is
    // read with them afresh. Documents made in one series read them once.
    if (!dmcache::activeSeries()) {
        TDevizaInfo olvasott;
        lookupsOf(m_dm).GetDevizaInfo(devizaNev(*this), olvasott);
        if (olvasott.nev.isEmpty()) CloseLookup(m_dm, QStringLiteral("deviza"));
    }
    // The rate of the fulfilment date (kept when there is none) and the
    // currency's rounding code.
    m_lines.FejMemoryTabledeviza_nevChange();
    // A currency without a rate does not keep the rate of the currency before
    // it: the rate is left empty, and the checks refuse to save so.
    const QString deviza = devizaNev(*this);
    if (deviza != kHuf) {
        QDate nap = fejDatum(*this, "telj_datum");
        if (!nap.isValid()) nap = fejDatum(*this, "Datum");
        if (!nap.isValid()) nap = QDate::currentDate();
        if (pricesOf(m_dm).GetArfolyam(deviza, true, QDateTime(nap, QTime(0, 0))) <= Decimal(0)
            && !fejMezo(*this, "deviza_arfolyam").isNull())
            irFej(*this, "deviza_arfolyam", QVariant());
    }
    ForintPanelekLathatok = deviza != kHuf;
    emit currencyChanged();
}

// ---- the VAT fulfilment date of a continuous supply ----------------------------------

bool DocumentSession::idoszakJelolo(const QDate& datum)
{
    // The markers stand 90,000 days from the day they were made; no real
    // delivery is a century away from today.
    return !datum.isValid() || qAbs(QDate::currentDate().daysTo(datum)) > 36500;
}

namespace {

QDate idoszakDatum(const QString& text)
{
    QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy.MM.dd."));
    if (!d.isValid()) d = QDate::fromString(text.trimmed(), Qt::ISODate);
    return d;
}

void uritAdatlap(DocumentSession::AfaTeljesitesDatumAdatlap& a)
{
    a.szabaly.clear();
    a.szabalyCimke.clear();
    a.szabalyMemo.clear();
    a.kelteCimke.clear();
    a.fizHataridoCimke.clear();
    a.teljDatumCimke.clear();
    a.folyamatosErtek = 0;
}

} // namespace

void DocumentSession::afa_teljesites_datum_dialogus_torles()
{
    AfaTeljesitesDatumAdatlap& a = afaTeljesitesDatum;
    uritAdatlap(a);
    a.mentesEngedelyezett = false;
    a.idoszakKezdete = idoszakDatum(IdoszakKezdete);
    a.idoszakVege = idoszakDatum(IdoszakVege);
    a.kelte = fejDatum(*this, "kelte");
    a.fizHatarido = fejDatum(*this, "fiz_hatarido");
    a.teljDatum = fejDatum(*this, "telj_datum");
}

void DocumentSession::afa_teljesites_datum_betoltes()
{
    AfaTeljesitesDatumAdatlap& a = afaTeljesitesDatum;
    a.idoszakKezdete = idoszakDatum(IdoszakKezdete);
    a.idoszakVege = idoszakDatum(IdoszakVege);
    a.folyamatos = m_partner.FolyamatosTeljesites;
    a.kelte = fejDatum(*this, "kelte");
    a.fizHatarido = fejDatum(*this, "fiz_hatarido");
    a.teljDatum = fejDatum(*this, "telj_datum");
    static const QString beallitasSql =
        QStringLiteral("SELECT szallitobol_szamlazaskor_teljesites_datum FROM _setup_main LIMIT 1");
    const QString beallitas = dmcache::firstText(dmcache::settingsRead(mainConnectionOf(m_dm), beallitasSql));
    a.utolsoNapMod = beallitas.toInt() == 4
        || (beallitas.toInt() == 3 && m_lines.partnerAdat().szallitobol_szamlazaskor_teljesites_datum == 4);
}

void DocumentSession::afa_teljesites_datum_frissites()
{
    AfaTeljesitesDatumAdatlap& a = afaTeljesitesDatum;
    uritAdatlap(a);
    a.mentesEngedelyezett = true;
    if (idoszakJelolo(a.idoszakVege) || idoszakJelolo(a.idoszakKezdete)) {
        a.szabalyCimke = QStringLiteral("nincs szállítóról érkező tétel");
        return;
    }
    const QDate P = a.idoszakVege;
    if (!a.folyamatos) {
        a.szabalyCimke = QStringLiteral("nem folyamatos");
        a.teljDatum = a.utolsoNapMod ? P : a.kelte;
        return;
    }
    const qint64 D = P.daysTo(a.fizHatarido);
    const qint64 K = P.daysTo(a.kelte);
    if (K < 0 && D < 0) {
        a.szabaly = QStringLiteral("2");
        a.teljDatum = a.kelte;
        a.folyamatosErtek = 2;
        a.szabalyCimke = kTorveny + QStringLiteral("58§ (1a) a)");
    } else if (D > 0 && D < 60) {
        a.szabaly = QStringLiteral("3/a");
        a.teljDatum = a.fizHatarido;
        a.folyamatosErtek = 31;
        a.szabalyCimke = kTorveny + QStringLiteral("58§ (1a) b)");
    } else if (D >= 60) {
        a.szabaly = QStringLiteral("3/b");
        a.teljDatum = P.addDays(60);
        a.folyamatosErtek = 32;
        a.szabalyCimke = kTorveny + QStringLiteral("58§ (1a) b)");
    } else {
        a.szabaly = QStringLiteral("1");
        a.teljDatum = P;
        a.folyamatosErtek = 1;
        a.szabalyCimke = kTorveny + QStringLiteral("58§ (1)");
    }
    if (a.szabaly == QLatin1String("1")) {
        a.szabalyMemo = {
            QStringLiteral("58§ (1) \"Amennyiben a felek a termékértékesítés, szolgáltatásnyújtás során időszakonkénti "
                           "elszámolásban vagy"),
            QStringLiteral("fizetésben állapodnak meg, vagy a termékértékesítés, szolgáltatásnyújtás ellenértékét "
                           "meghatározott időszakra állapítják meg, teljesítés az elszámolással vagy fizetéssel érintett "
                           "időszak utolsó napja.\"")};
        a.kelteCimke = kKovetiVagyArra;
        a.fizHataridoCimke = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\nmegelőzi\n"
                                            "vagy\narra a napra esik");
        a.teljDatumCimke = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napja");
    } else if (a.szabaly == QLatin1String("2")) {
        a.szabalyMemo = {
            QStringLiteral("58§ (1a) a) \"a számla vagy a nyugta kibocsátásának időpontja, amennyiben az elszámolással "
                           "vagy"),
            QStringLiteral("fizetéssel érintett időszakra vonatkozó ellenérték megtérítésének esedékessége és a számla "
                           "vagy a nyugta kibocsátása az elszámolással vagy fizetéssel érintett időszak utolsó napját "
                           "megelőzi.\"")};
        a.kelteCimke = kMegelozi;
        a.fizHataridoCimke = kMegelozi;
        a.teljDatumCimke = QStringLiteral("számla vagy nyugta\nkibocsátásának időpontja");
    } else {
        a.szabalyMemo = {
            QStringLiteral("58§ (1a) b) \"az elszámolással vagy fizetéssel érintett időszakra vonatkozó ellenérték "
                           "megtérítésének esedékessége, "),
            QStringLiteral("de legfeljebb az elszámolással vagy fizetéssel érintett időszak utolsó napját követő "
                           "hatvanadik nap, amennyiben az ellenérték megtérítésének esedékessége az elszámolással vagy "
                           "fizetéssel érintett időszak utolsó napját követő időpontra esik.\"")};
        a.kelteCimke = kKovetiVagyMegelozi;
        if (a.szabaly == QLatin1String("3/a")) {
            a.fizHataridoCimke = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\n"
                                                "követi,\nde nem éri el\naz időszak\nutolsó napját követő 60.\nnapot");
            a.teljDatumCimke = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszakra vonatkozó\n"
                                              "ellenérték megtérítésének\nesdékessége");
        } else {
            a.fizHataridoCimke = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\n"
                                                "követi,\nés eléri vagy meghaladja az\nidőszak\nutolsó napját követő "
                                                "60.\nnapot");
            a.teljDatumCimke = QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\n"
                                              "követő 60. nap");
        }
    }
}

void DocumentSession::afa_teljesites_datum_rogzites()
{
    const AfaTeljesitesDatumAdatlap a = afaTeljesitesDatum;
    if (!headerEdit()) return;
    irFej(*this, "folyamatos", a.folyamatosErtek);
    // No period is stored as none, not as the marker dates.
    const bool nincsIdoszak = idoszakJelolo(a.idoszakKezdete) || idoszakJelolo(a.idoszakVege);
    irFej(*this, "folyamatos_idoszak1", nincsIdoszak ? QVariant() : QVariant(a.idoszakKezdete));
    irFej(*this, "folyamatos_idoszak2", nincsIdoszak ? QVariant() : QVariant(a.idoszakVege));
    auto datum = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    irFej(*this, "telj_datum", datum(a.teljDatum));
    irFej(*this, "kelte", datum(a.kelte));
    // Last: the fulfilment date's handler may have worked out another due
    // date, and the dialog's one stands.
    irFej(*this, "fiz_hatarido", datum(a.fizHatarido));
}

namespace {
// The period dates as the delivery notes keep them: "yyyy.MM.dd.".
QString periodText(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }
} // namespace

void DocumentSession::IdoszakSzamitas(bool mind)
{
    const QDate ma = SzerverIdo.Date.isValid() ? SzerverIdo.Date : QDate::currentDate();
    // Marker dates that any real date replaces.
    IdoszakVege = periodText(ma.addDays(-90000));
    IdoszakKezdete = periodText(ma.addDays(90000));
    for (const QString& e : SzallitoTeljesitesek) {
        const int i = e.indexOf(QLatin1Char('='));
        if (i < 0) continue;
        const QString ertek = e.mid(i + 1);
        if (ertek.isEmpty() || (!mind && !HivatkozottSzallitok.contains(e.left(i)))) continue;
        // Texts in the "yyyy.MM.dd." form order as the dates do.
        if (ertek > IdoszakVege) IdoszakVege = ertek;
        if (ertek < IdoszakKezdete) IdoszakKezdete = ertek;
    }
    if (KezzelFelvittTetel) IdoszakVege = periodText(ma);
}

} // namespace documents::entry
