// The writer's lines: one row per line with its unit, shelf and product-fee
// rows and its printed text, the settlement of the delivery-note lines it
// invoices, the last purchase price of received goods and the remark that
// lists the delivery notes an invoice refers to.

#include <vector>

#include <QtCore/QHash>
#include <QtCore/QScopeGuard>

#include "data/beszerzesi_ar.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/document_keys.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/delivery_invoicing.h"
#include "data/stock_lookups.h"
#include "data/document_snapshot.h"
#include "data/document_lookups_cache.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_numbers.h"
#include "data/owner_switches.h"
#include "documents/entry/save/document_save.h"
#include "documents/entry/save/document_save_steps.h"
#include "documents/entry/save/document_writer.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/line_fields.h"
#include "platform/db/db_error.h"

namespace documents::entry {

using namespace lines;
using namespace savesteps;

namespace {

// A value of a side table's visible row without moving its cursor (other
// windows may follow these tables' current rows).
QVariant ertek(platform::db::MemTable& t, int sor, const char* mezo)
{
    return t.valueAt(sor, t.fieldByName(QLatin1String(mezo)).index());
}

Decimal ertekDec(platform::db::MemTable& t, int sor, const char* mezo)
{
    const QVariant v = ertek(t, sor, mezo);
    if (platform::db::isNullValue(v)) return Decimal();
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    return Decimal::parse(v.toString()).value_or(Decimal());
}

// The rows of a side table that belong to the in-memory line `rmKod`.
std::vector<int> sorai(platform::db::MemTable& t, qlonglong rmKod)
{
    std::vector<int> r;
    if (!t.isActive()) return r;
    const int oszlop = t.fieldByName(QStringLiteral("rm_kod")).index();
    for (int i = 0; i < t.recordCount(); ++i)
        if (t.valueAt(i, oszlop).toLongLong() == rmKod) r.push_back(i);
    return r;
}

// Keeps the partner's default contact person in step with the person named
// on a strict-accountability form line. Values are bound, never spliced.
void kapcsolattarto(DocumentWriter& s, const QString& nev, const QString& adoazon)
{
    TDM& dm = s.dm();
    platform::db::Connection& c = mainConnectionOf(dm);
    const int partner = int(fld(doc(s).FejMemoryTable, "partner_kod").asInteger());
    const auto elso = [&](const char* oszlop) {
        const auto r = c.execPrepared(QStringLiteral("SELECT ") + QLatin1String(oszlop)
                                          + QStringLiteral(" FROM partner_emailtar WHERE partner_kod = $1::integer"
                                                           " ORDER BY alapertelmezett DESC, kod DESC LIMIT 1"),
                                      {partner});
        return r.rowCount() == 0 || r.isNull(0, 0) ? QString() : r.asString(0, 0);
    };
    host(s).partner(); // the record of this partner, to keep the defaults in
    const QString alapNev = elso("nev");
    const QString alapAdoazon = elso("adoazonosito");
    host(s).partner().kapcsolattarto_nev = alapNev;
    host(s).partner().kapcsolattarto_adoazonosito = alapAdoazon;
    const auto ujAlapertelmezett = [&] {
        c.execPrepared(QStringLiteral("UPDATE partner_emailtar SET alapertelmezett = 0 WHERE partner_kod = $1::integer"),
                       {partner});
        c.execPrepared(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, adoazonosito, alapertelmezett)"
                                      " VALUES ($1::integer, $2, $3, 1)"),
                       {partner, nev, adoazon});
    };
    if (alapNev.isEmpty() && alapAdoazon.isEmpty()) {
        ujAlapertelmezett();
    } else if (!alapNev.isEmpty() && alapAdoazon.isEmpty() && !nev.isEmpty()) {
        if (nev == alapNev) {
            if (adoazon != alapAdoazon)
                c.execPrepared(QStringLiteral("UPDATE partner_emailtar SET adoazonosito = $1"
                                              " WHERE (nev = $2) and (partner_kod = $3::integer)"),
                               {adoazon, nev, partner});
        } else {
            ujAlapertelmezett();
        }
    }
}

// Whether an invoice lists the source document of a line in its remark.
bool hivatkozando(int kind, int forras, const savesteps::SaveSettings& b, bool gyujto)
{
    if (kind == Fajta::Szamla) {
        return (forras == Fajta::Szallito && (b.szamlaHivatkozasSzallito == 1 || gyujto))
            || (forras == Fajta::ProjektSzallito && b.szamlaHivatkozasProjektszallito == 1)
            || forras == Fajta::ElolegSzamla || (forras == Fajta::Munkalap && b.szamlaHivatkozasMunkalap == 1);
    }
    if (kind == Fajta::ExportSzamla) {
        return forras == Fajta::Szallito || forras == Fajta::ElolegSzamla
            || (forras == Fajta::ProjektSzallito && b.exportszamlaHivatkozasProjektszallito == 1)
            || (forras == Fajta::Munkalap && b.exportszamlaHivatkozasMunkalap == 1);
    }
    return false;
}

// Lines whose row is all they write wait here and go to the server together
// (one exchange instead of one per line), in their order, before anything
// else the save writes; their keys, which their printed texts need, come
// back with them.
struct VaroSorok {
    std::vector<platform::db::BatchStatement> utasitasok;
    std::vector<dmsnapshot::SorSzoveg> szovegek; // their keys filled when sent

    void kuld(DocumentWriter& s, std::vector<dmsnapshot::SorSzoveg>& kesz)
    {
        if (utasitasok.empty()) return;
        s.setSaveStep(QStringLiteral("Bizonylat tétel másolása"));
        platform::db::Connection* c = s.Raktar_mozgasZQuery.connection();
        const std::vector<platform::db::Result> r = c->execPreparedBatch(utasitasok);
        for (size_t i = 0; i < r.size(); ++i) {
            const int kulcs = r[i].columnIndex(QStringLiteral("kod"));
            if (r[i].rowCount() < 1 || kulcs < 0 || r[i].isNull(0, kulcs))
                throw platform::db::DbError(c->name(), QStringLiteral("a document line was stored without a key"));
            szovegek[i].sorKod = int(r[i].asInteger(0, kulcs));
            kesz.push_back(std::move(szovegek[i]));
        }
        utasitasok.clear();
        szovegek.clear();
    }
};

// The line's printed texts; `rmKod` is its stored row's key.
dmsnapshot::SorSzoveg sorSzovege(TDM& dm, platform::db::MemTable& t, int rmKod)
{
    TAFAInfo afa;
    lookupsOf(dm).GetAFAInfo(num(t, "afakulcs"), QString(), afa);
    return {rmKod, txt(t, "tetel_nev"), txt(t, "sor2"), txt(t, "sor3"), txt(t, "sor4"), txt(t, "tetel_azonosito_kod"),
            txt(t, "Tetel_mee"), afa.nev, txt(t, "szoveges_kod"), txt(t, "Nev_teljes"), txt(t, "zaradek"),
            txt(t, "csomagolasi_egyseg")};
}

// One line of the in-memory document (the current record of MemoryTable);
// its printed texts are added to `szovegek`. A line that writes nothing but
// its row waits in `varo`; any other sends the waiting ones first. `masolat`
// copies the line into the writer's line dataset.
void writeOneLine(DocumentWriter& s, SaveRun& run, const savesteps::SaveSettings& b, int kind,
                  std::vector<dmsnapshot::SorSzoveg>& szovegek, VaroSorok& varo, const IniFunct::RecordCopy& masolat)
{
    TDM& dm = s.dm();
    platform::db::MemTable& t = doc(s).MemoryTable;
    platform::db::MemTable& h = doc(s).FejMemoryTable;
    TZQuery& sor = s.Raktar_mozgasZQuery;
    const bool elonezet = run.prev == 1;
    const qlonglong memKod = fld(t, "kod").asInteger();
    const Decimal mennyiseg = dec(t, "mennyiseg");

    // Whether the line writes nothing but its row: no unit, shelf or fee
    // rows, no contact person, no delivery-note settlement, no purchase
    // price, no average-price history.
    const std::vector<int> polcSorok = sorai(doc(s).PolcMemoryTable, memKod);
    const std::vector<int> dijSorok = sorai(doc(s).TermekdijMemoryTable, memKod);
    const bool csakSor = num(t, "szigoruszamadasu_nyomtatvany") != 1 && num(t, "egyedi") != 1 && polcSorok.empty()
        && dijSorok.empty()
        && !(has(kind, KindTrait::InvoicesDeliveryNoteLines) && !txt(t, "szallito_szama").isEmpty())
        && !(isOrPicks(kind, Fajta::RaktariBevet) && !elonezet && !mennyiseg.isZero())
        && !(run.visszadatumozott && !elonezet && num(t, "tetel_kod") != 0);
    if (!csakSor) varo.kuld(s, szovegek);

    s.setSaveStep(QStringLiteral("Bizonylat tétel másolása"));
    sor.append();
    masolat.copy();
    fld(sor, "fej_kod").setAsInteger(run.fejKod);
    fld(sor, "mee_kod").setValue(fld(t, "tetel_mee_kod").value());
    fld(sor, "forras_raktar_kod").setAsInteger(fld(h, "forras_raktar_kod").asInteger());
    fld(sor, "cel_raktar_kod").setAsInteger(fld(h, "cel_raktar_kod").asInteger());
    fld(sor, "raktar_mozgas_bizonylat").setValue(fld(s.Raktar_mozgas_fejZQuery, "raktar_mozgas_bizonylat").value());
    if (num(t, "szigoruszamadasu_nyomtatvany") == 1) {
        const QString nev = txt(t, "szszb_kapcsolattarto_neve");
        const QString adoazon = txt(t, "szszb_kapcsolattarto_adoazon");
        fld(sor, "megjegyzes").setAsString(txt(t, "szszb_kod") + QStringLiteral(" ") + txt(t, "szszb_szam1")
                                           + QStringLiteral("-") + txt(t, "szszb_szam2") + QStringLiteral(";") + nev
                                           + QStringLiteral(";") + adoazon);
        // A preview changes no master data.
        if (!elonezet) kapcsolattarto(s, nev, adoazon);
    }
    if (csakSor) {
        // Only the key comes back: the writer's record of a queued line
        // keeps the values it was given, the rest of the row would come
        // back for nothing.
        sor.setInsertBatch(&varo.utasitasok, platform::db::Query::BatchAnswer::Keys);
        const auto kuldesVissza = qScopeGuard([&sor] { sor.setInsertBatch(nullptr); });
        sor.post();
        if (num(t, "fobizonylaton_nem_jelenik_meg") != 1) ++run.fobizonylatonMegjeleno;
        varo.szovegek.push_back(sorSzovege(dm, t, 0));
        return;
    }
    sor.post();
    const int rmKod = num(sor, "kod");

    // Units, with their identifiers registered when new.
    QHash<int, int> egyedKod; // in-memory unit row -> unit item key
    if (num(t, "egyedi") == 1) {
        s.setSaveStep(QStringLiteral("egyed"));
        TZQuery& egyedi = s.raktar_mozgas_egyediZQuery;
        Decimal osszes;
        for (int r : sorai(doc(s).EgyediMemoryTable, memKod)) {
            TTetelEgyediInfo info;
            dmstock::GetTetelEgyediInfo(mainConnectionOf(dm), ertek(doc(s).EgyediMemoryTable, r, "egyedi_azonosito").toString(), true, info);
            egyedKod.insert(r, info.kod);
            const Decimal m = ertekDec(doc(s).EgyediMemoryTable, r, "Mennyiseg");
            irasraNyit(egyedi, *run.conn, run.prefix, "raktar_mozgas_egyedi", "raktar_mozgas_egyediZQuery");
            egyedi.append();
            fld(egyedi, "rm_kod").setAsInteger(rmKod);
            fld(egyedi, "egyedi_azonosito_kod").setAsInteger(info.kod);
            fld(egyedi, "mennyiseg").setAsDecimal(m);
            fld(egyedi, "csak_fobizonylat_tetel").setAsInteger(num(t, "egyedi_szallitorol"));
            egyedi.post();
            osszes += m;
        }
        if (IniFunct::RoundDecimals(2, osszes) != IniFunct::RoundDecimals(2, mennyiseg))
            savesteps::abortSave(QStringLiteral("A \"") + txt(t, "Nev_teljes")
                                  + QStringLiteral("\" nevű tétel egyedfelosztása csak részlegesen történt meg, a "
                                                   "bizonylat ezért nem zárható le!"),
                              QStringLiteral("Részleges egyedfelosztás."));
    }

    s.setSaveStep(QStringLiteral("Polc"));
    for (int r : polcSorok) {
        TZQuery& polc = s.raktar_mozgas_polcZQuery;
        irasraNyit(polc, *run.conn, run.prefix, "raktar_mozgas_polc", "raktar_mozgas_polcZQuery");
        polc.append();
        fld(polc, "rm_kod").setAsInteger(rmKod);
        fld(polc, "polc_cim").setValue(ertek(doc(s).PolcMemoryTable, r, "polc_cim"));
        fld(polc, "mennyiseg").setAsDecimal(ertekDec(doc(s).PolcMemoryTable, r, "mennyiseg"));
        const QDateTime lejarat = ertek(doc(s).PolcMemoryTable, r, "lejarat").toDateTime();
        if (lejarat.isValid() && lejarat.date() > QDate(1899, 12, 30)) fld(polc, "lejarat").setAsDateTime(lejarat);
        polc.post();
    }

    s.setSaveStep(QStringLiteral("Termekdij"));
    for (int r : dijSorok) {
        TZQuery& dij = s.raktar_mozgas_termekdijZQuery;
        irasraNyit(dij, *run.conn, run.prefix, "raktar_mozgas_termekdij", "raktar_mozgas_termekdijZQuery");
        dij.append();
        fld(dij, "rm_kod").setAsInteger(rmKod);
        for (const char* m : {"termekdij_ft_kg", "termekdij_aktiv", "termek_kod_kategoria", "termekdij_kod", "mennyiseg",
                              "dijtetel_egysege", "termekdij_dijtetele", "termekdij_osszege", "atvallalas_kod",
                              "atvallalt_osszeg"})
            fld(dij, m).setValue(ertek(doc(s).TermekdijMemoryTable, r, m));
        dij.post();
    }

    if (num(t, "fobizonylaton_nem_jelenik_meg") != 1) ++run.fobizonylatonMegjeleno;

    // The line's printed texts, written with the other lines' at the end.
    s.setSaveStep(QStringLiteral("Bizonylat tétel szöveg"));
    szovegek.push_back(sorSzovege(dm, t, rmKod));

    // The delivery-note line this line invoices.
    const QString szallitoSzama = txt(t, "szallito_szama");
    if (has(kind, KindTrait::InvoicesDeliveryNoteLines) && !szallitoSzama.isEmpty()) {
        s.setSaveStep(QStringLiteral("Szállítós kapcsolatok rendezése"));
        const int forrasSor = num(t, "szallitos_tetel_kod");
        if (!elonezet) {
            QString szoveg;
            if (!dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm), forrasSor, false, szoveg, mennyiseg) && !run.forrasTullepes) {
                run.forrasTullepes = true;
                run.forrasTullepesSzoveg = szoveg;
            }
            // The units of a line split into units (the others have no unit
            // rows of their own on the delivery note).
            if (num(t, "egyedi") == 1) {
                for (int r : sorai(doc(s).EgyediMemoryTable, memKod)) {
                    int forrasEgyed = ertek(doc(s).EgyediMemoryTable, r, "szallitos_tetel_kod").toInt();
                    if (forrasEgyed == 0) {
                        const auto k = mainConnectionOf(dm).execPrepared(
                            QStringLiteral("SELECT kod  FROM raktar_mozgas_egyedi WHERE (rm_kod = $1::integer)"
                                           " AND (egyedi_azonosito_kod = $2::integer)"),
                            {forrasSor, egyedKod.value(r, 0)});
                        forrasEgyed = k.rowCount() == 0 || k.isNull(0, 0) ? 0 : int(k.asInteger(0, 0));
                    }
                    if (!run.forrasTullepes
                        && !dmszamlazas::SzallitoEgyedSzamlazas(mainConnectionOf(dm), forrasEgyed, false, ertekDec(doc(s).EgyediMemoryTable, r, "Mennyiseg"))) {
                        run.forrasTullepes = true;
                        run.forrasTullepesSzoveg = szoveg;
                    }
                }
            }
        }
        if (hivatkozando(kind, num(t, "szallitos_bizonylat_tipus"), b, host(s).partner().gyujto == 1)) {
            const QString megj = txt(sor, "megjegyzes");
            if (megj.trimmed() != megj) {
                sor.edit();
                fld(sor, "megjegyzes").setAsString(megj.trimmed());
                sor.post();
            }
            if (!host(s).referencedDeliveryNotes().contains(szallitoSzama)) host(s).referencedDeliveryNotes() << szallitoSzama;
        }
    }

    if (isOrPicks(kind, Fajta::RaktariBevet) && !elonezet && !mennyiseg.isZero()) {
        s.setSaveStep(QStringLiteral("Utolsó beszerzési ár rögzítése"));
        const auto egysegre = [&](const char* mezo) {
            return IniFunct::RoundDecimals(4, dec(t, mezo) / mennyiseg);
        };
        // The save's transaction undoes it with the rest on a failure.
        dmprices::utolsoBeszerzesiArEbben(dm, num(t, "tetel_kod"), fld(h, "deviza_nev").asString().trimmed(),
                                          egysegre("netto_osszeg_HUF"), fld(h, "Datum").asDate(), egysegre("netto_osszeg"),
                                          egysegre("netto_osszeg_HUF_alap"), egysegre("netto_osszeg_alap"));
        if (owners::ownerSwitches(b.tulajdonosAdoszam).receiptSetsItemSupplier)
            lookupsOf(dm).SetTetelJellemzo_beszallito(num(t, "tetel_kod"), int(fld(h, "partner_kod").asInteger()));
    }

    // A back-dated movement changes the item's average price history.
    s.setSaveStep(QStringLiteral("keszletvaltozas_datum_mezo_valtozott ") + txt(t, "tetel_kod"));
    if (run.visszadatumozott && !elonezet && num(t, "tetel_kod") != 0)
        mainConnectionOf(dm).execPrepared(QStringLiteral("select atlagar_tetel($1::integer)"), {num(t, "tetel_kod")});
}

} // namespace

namespace savesteps {

void tetelekRogzitese(DocumentWriter& s, SaveRun& run, const SaveSettings& b)
{
    platform::db::MemTable& t = doc(s).MemoryTable;
    if (!t.isActive() || t.isEmpty()) return;
    const int kind = int(fld(doc(s).FejMemoryTable, "bizonylat_fajta").asInteger());
    // Returns first, so that what comes back is in stock before an issue
    // of the same item; each pass from the last line to the first.
    const int mennyisegOszlop = fld(t, "mennyiseg").index();
    std::vector<int> sorrend;
    for (int negativ = 1; negativ >= 0; --negativ) {
        for (int r = t.recordCount() - 1; r >= 0; --r) {
            const QVariant v = t.valueAt(r, mennyisegOszlop);
            const Decimal q = platform::db::isNullValue(v) ? Decimal() : v.value<Decimal>();
            if ((q < Decimal(0)) == (negativ == 1)) sorrend.push_back(r + 1);
        }
    }
    // What every line's writes look up alike (the price kinds the automatic
    // prices follow) is read once for the lines of this save.
    dmcache::DocumentLookups lookups;
    const dmcache::ActiveLookups keptLookups(lookups);
    std::vector<dmsnapshot::SorSzoveg> szovegek;
    szovegek.reserve(sorrend.size());
    VaroSorok varo;
    {
        const SorKovetesEgyszer kovetes(doc(s));
        // The writer's line dataset stays open over the lines.
        const IniFunct::RecordCopy masolat(t, s.Raktar_mozgasZQuery);
        for (int recNo : sorrend) {
            t.setRecNo(recNo);
            writeOneLine(s, run, b, kind, szovegek, varo, masolat);
        }
    }
    varo.kuld(s, szovegek);
    // Every line's printed texts in one statement.
    s.setSaveStep(QStringLiteral("Bizonylat tétel szöveg"));
    dmsnapshot::sorSzovegek(s.dm(), szovegek, run.prev == 1 ? dmkeys::kPreview : 0);
}

void hivatkozottSzallitokMegjegyzes(DocumentWriter& s, SaveRun&, const SaveSettings& b)
{
    if (host(s).referencedDeliveryNotes().isEmpty()) return;
    s.setSaveStep(QStringLiteral("Szállítószámok felsorolása"));
    const auto [kezdete, vege] = host(s).referencedPeriod();
    TZQuery& fej = s.Raktar_mozgas_fejZQuery;
    fej.edit();
    QString megj = txt(fej, "megjegyzes");
    if (!owners::ownerSwitches(b.tulajdonosAdoszam).noDeliveryNoteListRemark) {
        if (!megj.isEmpty()) megj += QStringLiteral("\r");
        megj += QStringLiteral("Kapcsolódó szállítólevél/előlegszámla számok");
        const QString nyelv = host(s).partner().masodik_nyelv;
        if (!nyelv.isEmpty()) {
            QString t1, t2;
            langOf(s.dm()).GetBizonylat_nyelvInfo(10270, QStringLiteral("lang_") + nyelv, t1);
            langOf(s.dm()).GetBizonylat_nyelvInfo(10280, QStringLiteral("lang_") + nyelv, t2);
            const QString forditas = (t1 + QStringLiteral(" ") + t2).trimmed();
            if (!forditas.isEmpty()) megj += QStringLiteral(" / ") + forditas;
        }
        megj += QStringLiteral(": ") + host(s).referencedDeliveryNotes().join(QStringLiteral(", "));
    }
    if (b.idoszakFeltuntetese == 1)
        megj += QStringLiteral("; Számlázási időszak: ") + kezdete + QStringLiteral(" - ") + vege;
    fld(fej, "megjegyzes").setAsString(megj);
    auditOf(s.dm()).StoreUserData(fej);
    fej.post();
}

} // namespace savesteps

} // namespace documents::entry
