/*
 * Keeps the rows that hang on one item, with the rules for changing them placed in the query's
 * event handlers. The constructor sets statement, update table and handlers by kind, but nothing
 * is read until Nyitas opens the query for the code that setTetelKod stored. The button methods
 * mostly just call append, post, cancel or deleteRecord, so rights, questions and audit also run
 * for calls made straight on query(). A handler refuses by throwing SilentAbort, which breaks off
 * the operation that raised it.
 */
#include "items/tetel_alrekordok.h"

#include <algorithm>

#include "data/audit_service.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "items/fajta_helpers.h"
#include "items/rules/item_reads.h"
#include "items/tetel_ablakok.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"

using platform::db::Dataset;
using platform::db::SilentAbort;

namespace items {

namespace {

// The name a listed row shows comes in the list's own statement, together
// with the code it was read for (`nev_kod`, `nev_szoveg`). A code changed
// in the row since (a new pick, a new row) is looked up alone.
struct NevForras {
    // Null for a kind whose rows show no name; calcFields tests this before it uses the other two.
    const char* kodMezo;
    const char* nevMezo;
    NevTabla tabla; // where one code is looked up
};

NevForras nevForras(AlrekordFajta fajta)
{
    switch (fajta) {
    case AlrekordFajta::Tulajdonsag:
        return {"tulajdonsag_kod", "tulajdonsag_nev", NevTabla::Tulajdonsag};
    case AlrekordFajta::Kapcsolt:
        return {"tetel_kod_kapcsolt", "tetel_nev", NevTabla::Tetel};
    case AlrekordFajta::EgyediKod:
        return {"partner_kod", "partner_nev", NevTabla::Partner};
    case AlrekordFajta::Termekdij:
        break;
    }
    // Product-fee rows end here: the null code field is the signal, and the table beside it is
    // only filler.
    return {nullptr, nullptr, NevTabla::Tulajdonsag};
}

} // namespace

// The query stays closed after construction. The data module and the connection are held as
// references, so both must outlive this object.
TetelAlrekord::TetelAlrekord(AlrekordFajta fajta, TDM& dm, platform::db::Connection& conn, QObject* parent)
    : QObject(parent)
    , m_fajta(fajta)
    , m_dm(dm)
    , m_conn(conn)
    , m_query(std::make_unique<TZQuery>(&conn))
{
    buildQuery();
}

TetelAlrekord::~TetelAlrekord() = default;

void TetelAlrekord::buildQuery()
{
    TZQuery& q = *m_query;
    q.sql().setLines(alrekordSql(m_fajta));
    // The calculated field added for each kind must bear the name that nevForras gives for it,
    // since calcFields finds the field by that name.
    switch (m_fajta) {
    case AlrekordFajta::Tulajdonsag:
        q.setName(QStringLiteral("tetel_tulajdonsagZQuery"));
        q.setUpdateTable(QStringLiteral("tetel_tulajdonsag"));
        q.addCalculatedField(QStringLiteral("tulajdonsag_nev"), platform::db::FieldType::String);
        break;
    case AlrekordFajta::Kapcsolt:
        q.setName(QStringLiteral("tetel_kapcsolatZQuery"));
        q.setPingServerBeforeOpen(false);
        q.setUpdateTable(QStringLiteral("tetel_kapcsolat"));
        q.addCalculatedField(QStringLiteral("tetel_nev"), platform::db::FieldType::String);
        break;
    case AlrekordFajta::EgyediKod:
        q.setName(QStringLiteral("tetel_partnerZQuery"));
        q.setUpdateTable(QStringLiteral("tetel_partner"));
        q.addCalculatedField(QStringLiteral("partner_nev"), platform::db::FieldType::String);
        break;
    case AlrekordFajta::Termekdij:
        q.setName(QStringLiteral("tetel_termekdijZQuery"));
        q.setUpdateTable(QStringLiteral("tetel_termekdij"));
        break;
    }
    q.setKeyFields({QStringLiteral("kod")});

    auto& ev = q.events();
    // Product-fee rows have no calculated field, so they get no handler either.
    if (m_fajta != AlrekordFajta::Termekdij) ev.onCalcFields = [this](Dataset& ds) { calcFields(ds); };
    // A new link asks for right "i", a new row of the other kinds for "e".
    ev.beforeInsert = [this](Dataset&) { requireRight(m_fajta == AlrekordFajta::Kapcsolt ? "i" : "e"); };
    // Ties the new row to the item the list was opened for, so the user never enters that code; a
    // link also starts with a multiplier of 1.
    ev.onNewRecord = [this](Dataset& ds) {
        ds.fieldByName(QStringLiteral("tetel_kod")).setValue(m_tetelKod);
        if (m_fajta == AlrekordFajta::Kapcsolt) ds.fieldByName(QStringLiteral("mennyiseg_szorzo")).setValue(1);
    };
    ev.beforeEdit = [this](Dataset&) { requireRight("e"); };
    ev.beforePost = [this](Dataset& ds) {
        // A link without its linked item has nothing to say.
        if (m_fajta == AlrekordFajta::Kapcsolt && ds.fieldByName(QStringLiteral("tetel_kod_kapcsolt")).isNull()) {
            platform::ui::showMessage(QStringLiteral("A kapcsolt tétel mező nem maradhat üresen!"));
            throw SilentAbort();
        }
        // Comes after the check above, so a refused link is not stamped.
        auditOf(m_dm).StoreUserData(ds);
    };
    ev.afterPost = [this](Dataset& ds) {
        if (m_fajta != AlrekordFajta::Kapcsolt) return;
        // Written once the row is in, so it names the row's key and the
        // item it links.
        auditOf(m_dm).AddLogItem(
            QStringLiteral("TÉTEL-KAPCSOLAT"),
            QStringLiteral("Módosítás rögzítve: tetel_kod:") + ds.fieldByName(QStringLiteral("tetel_kod")).asString()
                + QStringLiteral(", ") + ds.fieldByName(QStringLiteral("tetel_kod_kapcsolt")).asString()
                + QStringLiteral("; kod:") + ds.fieldByName(QStringLiteral("kod")).asString());
    };
    // The order matters: an empty list stops without a message, a missing right is reported before
    // any question is put, and only then is the user asked. Any answer but Yes aborts, and so does
    // Yes while no item is set.
    ev.beforeDelete = [this](Dataset& ds) {
        if (ds.isEmpty()) throw SilentAbort();
        requireRight("e");
        if (m_fajta == AlrekordFajta::Kapcsolt) return; // a link goes without a question
        if (platform::ui::askQuestion(
                fajta::langText(m_dm, QStringLiteral("torolheto?"), QStringLiteral("Törölhető a kijelölt tétel?")))
                != platform::ui::DialogButton::Yes
            || m_tetelKod == 0)
            throw SilentAbort();
    };
}

void TetelAlrekord::calcFields(Dataset& ds)
{
    const NevForras forras = nevForras(m_fajta);
    if (!forras.kodMezo) return;
    ds.fieldByName(QString::fromLatin1(forras.nevMezo))
        .setValue(joinedOrLookedUpName(ds, m_conn, QString::fromLatin1(forras.kodMezo), forras.tabla));
}

// Returns quietly when the right is there. Otherwise it shows the message and throws, so code
// after a call can rely on the right.
void TetelAlrekord::requireRight(const char* suffix) const
{
    if (tetelJog(m_conn, suffix)) return;
    platform::ui::showMessage(
        fajta::langText(m_dm, QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
    throw SilentAbort();
}

void TetelAlrekord::setTetelKod(int kod)
{
    // The same item with an open list changes nothing, so a row being edited survives a repeated
    // call. A closed list only takes note of the code and stays closed.
    if (kod == m_tetelKod && m_query->isActive()) return;
    m_tetelKod = kod;
    if (m_query->isActive()) Nyitas();
}

void TetelAlrekord::Nyitas()
{
    TZQuery& q = *m_query;
    // The pending row is cancelled explicitly before the close, so it is dropped and not posted.
    if (fajta::editing(q)) q.cancel();
    q.close();
    // The partner filter is the statement's line at index 4, so alrekordSql must keep that place
    // for it. It is put in while the query is closed and takes effect with the open below.
    if (m_fajta == AlrekordFajta::EgyediKod) q.sql().setLine(4, alrekordPartnerSzuroSor(m_vevok, m_szallitok));
    q.setParam(QStringLiteral("Tetel_kod"), m_tetelKod);
    q.open();
}

void TetelAlrekord::setPartnerSzuro(bool vevok, bool szallitok)
{
    // With both off, customers come back on: (false, false) gives true and false, while (false,
    // true) lists suppliers alone. The reopening that follows drops a pending edit, and opens a
    // list that was closed.
    m_vevok = vevok || !szallitok;
    m_szallitok = szallitok;
    Nyitas();
}

void TetelAlrekord::UjSor()
{
    if (m_tetelKod == 0) return;
    TZQuery& q = *m_query;
    if (!q.isActive()) Nyitas();
    // The row in work is saved first. If its beforePost refuses, the exception leaves here and no
    // new row is appended.
    if (fajta::editing(q)) q.post();
    q.append();
    pickInto();
}

// The picker of the row's coded field; what comes back goes into the row
// (nothing back: the row waits as inserted).
void TetelAlrekord::pickInto()
{
    TZQuery& q = *m_query;
    // Puts the row into edit mode if it is not there yet, which runs the right check of beforeEdit
    // before anything is written.
    auto store = [&q](const char* field, const QVariant& value) {
        if (!fajta::editing(q)) q.edit();
        q.fieldByName(QString::fromLatin1(field)).setValue(value);
    };
    switch (m_fajta) {
    case AlrekordFajta::Tulajdonsag: {
        const pick::PickResult r = pick::TulajdonsagPicker::pick({});
        if (!r.picked()) return;
        store("tulajdonsag_kod", r.KivalasztottKod.toInt());
        store("tulajdonsag_maszk", r.extras.value(QStringLiteral("KivalasztottMaszk")).toString());
        break;
    }
    case AlrekordFajta::Kapcsolt: {
        if (!kapcsoltValaszthato) return;
        const QString current = q.fieldByName(QStringLiteral("tetel_kod_kapcsolt")).asString();
        // The picker gets the code the row holds now; an empty answer means nothing was chosen and
        // leaves the row alone.
        const QString kod = TetelAblakok::pick(tetelAblakok().tetel, current);
        if (kod.isEmpty()) return;
        store("tetel_kod_kapcsolt", kod.toInt());
        break;
    }
    case AlrekordFajta::EgyediKod: {
        pick::PickRequest req;
        req.presets.insert(QStringLiteral("partner_tipus"), 0); // customers
        req.presets.insert(QStringLiteral("hasznalatban"), 0);  // active
        const pick::PickResult r = pick::PartnerPicker::pick(req);
        if (!r.picked()) return;
        store("partner_kod", r.KivalasztottKod.toInt());
        break;
    }
    case AlrekordFajta::Termekdij:
        break;
    }
}

void TetelAlrekord::NevDuplaKlikk()
{
    TZQuery& q = *m_query;
    if (!q.isActive()) return;
    if (m_fajta == AlrekordFajta::Kapcsolt) {
        if (!kapcsoltValaszthato) return;
        // A row with a key of its own is already stored, so its linked item is not replaced. An
        // empty list passes this test and goes on to a new row.
        if (!q.isEmpty() && !q.fieldByName(QStringLiteral("kod")).isNull()) return; // a saved link stays
        // UjSor opens the picker itself, hence the return; a link still in edit mode goes straight
        // to the picker below.
        if (!fajta::editing(q)) {
            UjSor();
            return;
        }
        pickInto();
        return;
    }
    if (m_fajta == AlrekordFajta::Termekdij) return;
    if (!q.isEmpty() && !fajta::editing(q)) q.edit();
}

void TetelAlrekord::Torles()
{
    TZQuery& q = *m_query;
    if (!q.isActive()) return;
    // A row never saved is simply given up, with neither right check nor question; a stored one
    // goes through beforeDelete.
    if (q.state() == platform::db::DatasetState::Insert) {
        q.cancel();
        return;
    }
    q.deleteRecord();
}

void TetelAlrekord::Rogzites()
{
    if (fajta::editing(*m_query)) m_query->post();
}

void TetelAlrekord::Visszavonas()
{
    if (fajta::editing(*m_query)) m_query->cancel();
}

// For example "10| 5|x" is read as 10, 5 and 0 and comes back as "0|5|10". Equal values are all
// kept, and an empty part or a number too large for 64 bits counts as 0. Empty text stays empty:
// without the test, split would yield one empty part and the result would be "0".
QString csomagolasiEgysegRendezve(const QString& text)
{
    QList<qint64> values;
    if (!text.isEmpty())
        for (const QString& part : text.split(u'|')) {
            bool ok = false;
            const qint64 v = part.trimmed().toLongLong(&ok);
            values << (ok ? v : 0);
        }
    // Sorted as numbers, so 9 stands before 10, which a sort of the texts would reverse.
    std::stable_sort(values.begin(), values.end());
    QStringList out;
    for (qint64 v : values) out << QString::number(v);
    return out.join(u'|');
}

} // namespace items
