// The header's look-ups: payment method, shipping method, currency and
// project chosen through their pickers, the line's ledger account, the cash
// desks and bank accounts offered for the payment with their default, and
// what a new payment method changes on the document.

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/document_series.h"
#include "data/pick_reference.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"

#include <QtCore/Qt>

namespace documents::entry {

namespace {

// The kinds whose project picker lists only the partner's projects.
bool partnerProjektjei(int kind)
{
    return has(kind, KindTrait::PartnerProjectsOnly);
}

int egeszMezo(const Dataset& ds, const char* field)
{
    const platform::db::Field& f = ds.fieldByName(QString::fromLatin1(field));
    return f.isNull() ? 0 : int(f.asInteger());
}

} // namespace

void DocumentSession::connectHeaderLookups()
{
    using platform::db::Field;
    m_model.FejMemoryTable.fieldByName(QStringLiteral("fizetesmod_kod")).setOnChange([this](Field&) {
        FejMemoryTablefizetesmod_kodChange();
    });
    // A new warehouse may bring the instrument linked to its site.
    for (const char* f : {"forras_raktar_kod", "cel_raktar_kod"}) {
        Field& field = m_model.FejMemoryTable.fieldByName(QString::fromLatin1(f));
        Field::ChangeHandler before = field.onChange();
        field.setOnChange([this, before](Field& changed) {
            if (before) before(changed);
            PenzeszkozListaFrissites();
        });
    }

    penzeszkoz_nevekZQuery = std::make_unique<TZQuery>(&mainConnectionOf(m_dm));
    TZQuery& q = *penzeszkoz_nevekZQuery;
    q.setName(QStringLiteral("penzeszkoz_nevekZQuery"));
    q.setReadOnly(true);
    q.setKeepPlan(true); // read again for every document: a small code table
    QStringList lines = {QStringLiteral("select 1 as ok, *"),         QStringLiteral("  from penzeszkoz_nevek"),
                         QStringLiteral("  where (kod <> 0)"),        QStringLiteral("    and tipus = :tipus"),
                         QStringLiteral("    and deviza_nev = :deviza_nev"), QStringLiteral("union"),
                         QStringLiteral("select 2 as ok, *"),         QStringLiteral("  from penzeszkoz_nevek"),
                         QStringLiteral("  where (kod <> 0)"),        QStringLiteral("    and tipus = :tipus"),
                         QStringLiteral("    and deviza_nev <> :deviza_nev")};
    for (int i = 0; i < 6; ++i) lines << QString();
    lines << QStringLiteral("  order by ok, Lang_0000040E");
    q.sql().setLines(lines);
    q.addCalculatedField(QStringLiteral("szoveg"), platform::db::FieldType::String);
    q.events().onCalcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("szoveg"))
            .setValue(ds.fieldByName(QStringLiteral("lang_0000040e")).asString() + QStringLiteral(" (")
                      + ds.fieldByName(QStringLiteral("deviza_nev")).asString() + u')');
    };
    q.events().beforeOpen = [this](Dataset&) { penzeszkoz_nevekZQueryBeforeOpen(); };
    q.events().afterOpen = [this](Dataset&) { penzeszkoz_nevekZQueryAfterOpen(); };
}

// ---- payment method ---------------------------------------------------------------

void DocumentSession::FizetesiHataridoSzamitas()
{
    TFizmodInfo fm;
    lookupsOf(m_dm).GetFizmodInfo(headerInt(m_model.FejMemoryTable, "fizetesmod_kod"), QString(), fm);
    const QDate alap = FizHataridoAlap(fm);
    setHeader("fiz_hatarido", alap.isValid() ? QVariant(alap.addDays(fm.hatarido)) : QVariant());
    ProformaHatarido();
}

QDate DocumentSession::FizHataridoAlap(const TFizmodInfo& fm)
{
    static const QString sql = QStringLiteral("SELECT fizetesi_hatarido_automatikus_szamitas FROM _setup_main LIMIT 1");
    const QString automatikus = dmcache::firstText(dmcache::settingsRead(mainConnectionOf(m_dm), sql));
    QDate alap = headerDate(m_model.FejMemoryTable, "kelte");
    if (automatikus.toInt() != 1 && fm.halasztott_fizetesu != 0) alap = headerDate(m_model.FejMemoryTable, "telj_datum");
    m_partner.FizHataridoAlapDatum = alap;
    return alap;
}

void DocumentSession::ProformaHatarido()
{
    if (headerInt(m_model.FejMemoryTable, "forras_bizonylat_kod") != 0 && headerInt(m_model.FejMemoryTable, "forras_bizonylat_fajta") == 9)
        setHeader("fiz_hatarido", m_model.FejMemoryTable.fieldByName(QStringLiteral("telj_datum")).value());
}

void DocumentSession::SpeedButton_fizetesmodClick()
{
    pick::PickRequest req;
    req.KeresettKod = headerInt(m_model.FejMemoryTable, "fizetesmod_kod");
    const pick::PickResult r = pick::FizetesmodPicker::pick(req);
    if (!r.picked() || !headerEdit()) return;
    setHeader("fizetesmod_kod", r.KivalasztottKod.toInt());
    FizetesiHataridoSzamitas();
    // The rounding of a cash payment depends on the method.
    m_lines.RefreshOsszeg();
    TFizmodInfo fm;
    lookupsOf(m_dm).GetFizmodInfo(headerInt(m_model.FejMemoryTable, "fizetesmod_kod"), QString(), fm);
    if (fm.keszpenzes == 1 && headerInt(m_model.FejMemoryTable, "partner_gyujto") != 1) m_limits.Partner_kp_forgalom_teszt(false);
    emit lookupFocusRequested(QStringLiteral("DBEdit_fizetesmod_str"));
}

void DocumentSession::FejMemoryTablefizetesmod_kodChange()
{
    const int kod = headerInt(m_model.FejMemoryTable, "fizetesmod_kod");
    if (kod == 0) {
        setHeader("fizetesmod_str", QStringLiteral("-"));
        return;
    }
    m_limits.KvotaTeszt(false);
    // The partner's discount may depend on the method; the lines follow it.
    if (m_lines.PartnerKedvezmenyFrissites()) m_lines.TetelekEgysegarFrissitese();
    TFizmodInfo fm;
    lookupsOf(m_dm).GetFizmodInfo(kod, QString(), fm);
    setHeader("fizetesmod_str", fm.nev);
    PenzeszkozListaFrissites();
}

bool DocumentSession::DBEdit_fizetesmod_strKeyDown(int key)
{
    if (key == Qt::Key_F2) {
        SpeedButton_fizetesmodClick();
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Only a supplier order may be left without a payment method.
        if (headerInt(m_model.FejMemoryTable, "bizonylat_fajta") == 11) setHeader("fizetesmod_kod", 0);
        return true;
    }
    return false;
}

// ---- cash desks and bank accounts -----------------------------------------------------

std::pair<int, QString> DocumentSession::penzeszkozSzuro()
{
    TFizmodInfo fm;
    lookupsOf(m_dm).GetFizmodInfo(headerInt(m_model.FejMemoryTable, "fizetesmod_kod"), QString(), fm);
    // A card is paid at once, yet into a bank account.
    const int tipus = fm.bankkartya == 1 ? 2 : 1 + fm.halasztott_fizetesu;
    return {tipus, headerText(m_model.FejMemoryTable, "deviza_nev").trimmed()};
}

void DocumentSession::PenzeszkozListaFrissites()
{
    if (!penzeszkoz_nevekZQuery || !m_model.FejMemoryTable.isActive() || m_model.FejMemoryTable.isEmpty()) return;
    TZQuery& q = *penzeszkoz_nevekZQuery;
    // The rows depend on the kind of instrument and the currency only: read
    // for this document with the same two, they are chosen from again (the
    // warehouses and the partner decide the choice); a new document reads
    // them afresh.
    if (q.isActive() && m_penzeszkozSzuro && *m_penzeszkozSzuro == penzeszkozSzuro()) {
        penzeszkoz_nevekZQueryAfterOpen();
        return;
    }
    q.close();
    q.open();
}

void DocumentSession::penzeszkoz_nevekZQueryBeforeOpen()
{
    m_penzeszkozSzuro.reset();
    const auto szuro = penzeszkozSzuro();
    penzeszkoz_nevekZQuery->setParam(QStringLiteral("tipus"), szuro.first);
    penzeszkoz_nevekZQuery->setParam(QStringLiteral("deviza_nev"), szuro.second);
    m_penzeszkozSzuro = szuro;
}

void DocumentSession::penzeszkoz_nevekZQueryAfterOpen()
{
    TZQuery& q = *penzeszkoz_nevekZQuery;
    if (!headerEdit()) return;
    setHeader("penzeszkoz_kod", 0);
    int valasztott = 0;
    // The instrument of the warehouse's site: the target's on a receipt,
    // the source's on an issue. (A document without either warehouse has
    // no site, and an instrument linked to none is not linked to it.)
    const int forras = headerInt(m_model.FejMemoryTable, "forras_raktar_kod");
    const int cel = headerInt(m_model.FejMemoryTable, "cel_raktar_kod");
    const int telephely = forras == 0 ? cel : cel == 0 ? forras : 0;
    if (telephely != 0)
        for (q.first(); !q.eof(); q.next())
            if (egeszMezo(q, "kapcsolt_telephely") == telephely) {
                valasztott = egeszMezo(q, "kod");
                break;
            }
    // The partner's own instrument, when it is one of the document's currency.
    if (valasztott == 0 && !q.isEmpty() && headerInt(m_model.FejMemoryTable, "partner_kod") != 0) {
        const int sajat = m_lines.partnerAdat().jellemzo_penzeszkoz_kod;
        if (sajat != 0)
            for (q.first(); !q.eof(); q.next())
                if (egeszMezo(q, "ok") == 1 && egeszMezo(q, "kod") == sajat) {
                    valasztott = sajat;
                    break;
                }
    }
    // The default of the document's currency (the last one listed), else
    // the first instrument.
    if (valasztott == 0) {
        for (q.first(); !q.eof(); q.next())
            if (egeszMezo(q, "ok") == 1 && egeszMezo(q, "alapertelmezett") == 1) valasztott = egeszMezo(q, "kod");
        if (valasztott == 0 && !q.isEmpty()) {
            q.first();
            valasztott = egeszMezo(q, "kod");
        }
    }
    if (!q.isEmpty()) q.first();
    if (valasztott != 0) setHeader("penzeszkoz_kod", valasztott);
}

// ---- shipping method --------------------------------------------------------------

void DocumentSession::SpeedButton_szallitasmodClick()
{
    pick::PickRequest req;
    req.KeresettKod = headerInt(m_model.FejMemoryTable, "szallitasmod_kod");
    const pick::PickResult r = pick::SzallitasmodPicker::pick(req);
    // The window may have changed the table: the next look-up reads it again.
    CloseLookup(m_dm, QStringLiteral("szallitasmod"));
    if (!r.picked() || !headerEdit()) return;
    const int kod = r.KivalasztottKod.toInt();
    setHeader("szallitasmod_kod", kod);
    TSzallitasmodInfo sm;
    lookupsOf(m_dm).GetSzallitasmodInfo(kod, QString(), sm);
    setHeader("szallitasmod_str", sm.nev);
    // The shipping method brings its payment method (no totals, no cash check).
    if (sm.fizetesmod != 0) {
        setHeader("fizetesmod_kod", sm.fizetesmod);
        FizetesiHataridoSzamitas();
    }
    emit lookupFocusRequested(QStringLiteral("DBEdit_szallitasmod_str"));
}

bool DocumentSession::DBEdit_szallitasmod_strKeyDown(int key)
{
    if (key == Qt::Key_F2) {
        SpeedButton_szallitasmodClick();
        return true;
    }
    // The shipping method is never cleared by a key.
    return key == Qt::Key_Delete;
}

// ---- currency ----------------------------------------------------------------------

void DocumentSession::SpeedButton_devizaClick()
{
    pick::PickRequest req;
    req.presets.insert(QStringLiteral("KezdoKod"), headerText(m_model.FejMemoryTable, "deviza_nev").trimmed());
    const pick::PickResult r = pick::DevizaPicker::pick(req);
    if (!r.picked() || !headerEdit()) return;
    setHeader("deviza_nev", r.KivalasztottKod);
    foglalas_rendeles_frissit();
    emit lookupFocusRequested(QStringLiteral("DBEdit_deviza_nev"));
}

bool DocumentSession::DBEdit_deviza_nevKeyDown(int key)
{
    if (key != Qt::Key_F2) return false;
    SpeedButton_devizaClick();
    return true;
}

// ---- project -----------------------------------------------------------------------

void DocumentSession::SpeedButton_projektClick()
{
    pick::PickRequest req;
    req.KeresettKod = headerInt(m_model.FejMemoryTable, "projekt");
    if (partnerProjektjei(headerInt(m_model.FejMemoryTable, "bizonylat_fajta")))
        req.presets.insert(QStringLiteral("partner_kod"), headerInt(m_model.FejMemoryTable, "partner_kod"));
    const pick::PickResult r = pick::ProjektPicker::pick(req);
    if (!r.picked() || !headerEdit()) return;
    const int kod = r.KivalasztottKod.toInt();
    setHeader("projekt", kod);
    QString szoveg;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT helyszin||'; '||leiras||'; '||megjegyzes FROM projektek WHERE kod = $1::integer"),
                        szoveg, {kod});
    setHeader("projekt_str", szoveg);
    foglalas_rendeles_frissit();
}

bool DocumentSession::DBEdit_projekt_strKeyDown(int key)
{
    if (key != Qt::Key_F2 && key != Qt::Key_Delete) return false;
    // Delivery-note lines fix the project.
    if (m_lines.SzallitorolTetelVan) return true;
    if (key == Qt::Key_F2) {
        SpeedButton_projektClick();
    } else {
        setHeader("projekt", 0);
        setHeader("projekt_str", QString());
    }
    return true;
}

// ---- ledger account of the line -----------------------------------------------------------

void DocumentSession::SpeedButton_fokonyviszamClick()
{
    platform::db::MemTable& t = m_model.MemoryTable;
    if (!t.isActive() || (t.isEmpty() && t.state() != DatasetState::Insert)) return;
    pick::PickRequest req;
    req.presets.insert(QStringLiteral("fokonyviszam"), t.fieldByName(QStringLiteral("kapcsolt_fokonyviszam")).asString());
    const pick::PickResult r = pick::FokonyviszamPicker::pick(req);
    if (!r.picked()) return;
    if (t.state() == DatasetState::Browse) t.edit();
    t.fieldByName(QStringLiteral("kapcsolt_fokonyviszam")).setValue(r.KivalasztottKod);
    emit lookupFocusRequested(QStringLiteral("DBEdit_fokszam"));
}

bool DocumentSession::DBEdit_fokszamKeyDown(int key)
{
    if (key == Qt::Key_F2) {
        SpeedButton_fokonyviszamClick();
        return true;
    }
    if (key != Qt::Key_Delete) return false;
    platform::db::MemTable& t = m_model.MemoryTable;
    if (!t.isActive() || (t.isEmpty() && t.state() != DatasetState::Insert)) return true;
    if (t.state() == DatasetState::Browse) t.edit();
    t.fieldByName(QStringLiteral("kapcsolt_fokonyviszam")).setValue(QString());
    return true;
}

} // namespace documents::entry
