/*
 * Supplies the shared master-table editor with a profile (SQL, columns, mandatory fields) and
 * hooks (defaults, calculated columns, checks) for form letters and for envelope layouts. Letter
 * bodies pass through the function held by rtfSzerkeszto, which has to be installed before a body
 * can be edited. korlevelSzerkesztes and boritekLogo write only into the editor's current row:
 * they ask for edit mode with Modositas, test whether it was granted, and do not post.
 */
#include "crm/letters/letter_masters.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"

namespace crm {

namespace {

// The line of the ORDER BY within each SELECT. The form letters have a WHERE line ahead of it and
// the envelopes have none, hence 3 against 2; a line added before the ORDER BY moves its number.
constexpr int kKorlevelOrderLine = 3;
constexpr int kBoritekOrderLine = 2;

// The measures shown with a unit in the grid. boritekProfile declares a calculated `_mm` field for
// each name and the hook in boritekHooks fills it, so both go by this one list; the grid columns
// are spelled out separately.
const QStringList& boritekMmMezok()
{
    static const QStringList mezok{QStringLiteral("height"),      QStringLiteral("width"),
                                   QStringLiteral("felado_left"), QStringLiteral("felado_top"),
                                   QStringLiteral("cimzett_left"), QStringLiteral("cimzett_top")};
    return mezok;
}

} // namespace

// Returns the one shared slot by reference, so assigning to the result installs the word
// processor. Until then the function is empty, and callers have to test it before calling.
RtfSzerkeszto& rtfSzerkeszto()
{
    static RtfSzerkeszto s;
    return s;
}

QByteArray alapLevel(platform::db::Connection& conn)
{
    const auto r = conn.exec(QStringLiteral("SELECT egyedilevel_default FROM _setup_main LIMIT 1"));
    return r.rowCount() && !r.isNull(0, 0) ? r.asBytes(0, 0) : QByteArray();
}

master::MasterProfile korlevelProfile()
{
    const QString caption = QStringLiteral("Körlevél törzs");
    auto p = master::tableProfile(QStringLiteral("KorlevelForm"), caption, QStringLiteral("KorlevelZQuery"),
                                  QStringLiteral("korlevel"), QStringLiteral("korlevel"), QStringLiteral("KÖRLEVÉL"));
    p.sql = master::selectLines(QStringLiteral("korlevel"), {QStringLiteral("  where kod <> 0")}, kKorlevelOrderLine,
                                QStringLiteral("  order by nev ASC"));
    p.orderLine = kKorlevelOrderLine;
    p.logFields = {QStringLiteral("nev"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    p.firstField = QStringLiteral("nev");
    master::setReport(p, 46, caption,
                      QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /"),
                      {{QStringLiteral("Név"), QStringLiteral("nev")}, {QStringLiteral("Leírás"), QStringLiteral("leiras")}});
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Név")},
                                     {QStringLiteral("leiras"), QStringLiteral("Leírás")}});
    return p;
}

master::MasterHooks korlevelHooks()
{
    master::MasterHooks h;
    h.newRecord = [](master::MasterEditor& ed) {
        const QByteArray level = alapLevel(ed.connection());
        auto& f = ed.query().fieldByName(QStringLiteral("level"));
        // An empty default is stored as NULL, not as zero-length bytes.
        if (level.isEmpty()) f.setNull();
        else f.setValue(level);
    };
    h.pickExtras = [](master::MasterEditor& ed) {
        QVariantMap m;
        m.insert(QStringLiteral("nev"), ed.query().fieldByName(QStringLiteral("nev")).asString());
        m.insert(QStringLiteral("leiras"), ed.query().fieldByName(QStringLiteral("leiras")).asString());
        return m;
    };
    return h;
}

bool korlevelSzerkesztes(master::MasterEditor& ed)
{
    auto& q = ed.query();
    // Without a current row or a new one being inserted there is no body to edit.
    if (q.isEmpty() && !ed.isInserting()) return false;
    const auto& szerkeszto = rtfSzerkeszto();
    if (!szerkeszto) return false;
    auto& f = q.fieldByName(QStringLiteral("level"));
    // A NULL body counts as empty, so getting empty text back for it is no change and the row
    // stays out of edit.
    const QByteArray elotte = f.isNull() ? QByteArray() : f.asBytes();
    const std::optional<QByteArray> uj = szerkeszto(QStringLiteral("Körlevél"), elotte);
    if (!uj || *uj == elotte) return false;
    // Taking the text over is an edit: under the edit right.
    if (!ed.isEditing() && !ed.isInserting()) ed.Modositas();
    // Whether Modositas was refused is read from the editor's state, so the state is tested again
    // before writing.
    if (!ed.isEditing() && !ed.isInserting()) return false;
    q.fieldByName(QStringLiteral("level")).setValue(*uj);
    return true;
}

master::MasterProfile boritekProfile()
{
    const QString caption = QStringLiteral("Boríték");
    auto p = master::tableProfile(QStringLiteral("BoritekForm"), caption, QStringLiteral("BoritekZQuery"),
                                  QStringLiteral("_boritek"), QStringLiteral("boritek"), QStringLiteral("BORÍTÉK"));
    p.sql = master::selectLines(QStringLiteral("_boritek"), {}, kBoritekOrderLine, QStringLiteral("  order by nev ASC"));
    p.orderLine = kBoritekOrderLine;
    p.logFields = {QStringLiteral("nev"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    p.firstField = QStringLiteral("nev");
    for (const QString& m : boritekMmMezok()) p.calcFields.push_back({m + QStringLiteral("_mm"), platform::db::FieldType::String});
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Boríték név")},
                                     {QStringLiteral("height_mm"), QStringLiteral("Magasság")},
                                     {QStringLiteral("width_mm"), QStringLiteral("Szélesség")},
                                     {QStringLiteral("felado_left_mm"), QStringLiteral("Feladó X")},
                                     {QStringLiteral("felado_top_mm"), QStringLiteral("Feladó Y")},
                                     {QStringLiteral("cimzett_left_mm"), QStringLiteral("Címzett X")},
                                     {QStringLiteral("cimzett_top_mm"), QStringLiteral("Címzett Y")}});
    return p;
}

master::MasterHooks boritekHooks()
{
    master::MasterHooks h;
    h.calcFields = [](platform::db::Dataset& ds) {
        for (const QString& m : boritekMmMezok()) {
            // A NULL measure shows as blank; 220 shows as "220 mm".
            const auto& f = ds.fieldByName(m);
            ds.fieldByName(m + QStringLiteral("_mm"))
                .setValue(f.isNull() ? QString() : QString::number(f.asInteger()) + QStringLiteral(" mm"));
        }
    };
    // A logo switched off goes for good.
    h.checks = [](master::MasterEditor& ed) {
        auto& q = ed.query();
        const auto& lathato = q.fieldByName(QStringLiteral("logo_visible"));
        // NULL counts as switched off, the same as 0.
        if (lathato.isNull() || lathato.asInteger() == 0) q.fieldByName(QStringLiteral("logo")).setNull();
    };
    return h;
}

void boritekLogo(master::MasterEditor& ed, const QByteArray& kep)
{
    auto& q = ed.query();
    const auto& lathato = q.fieldByName(QStringLiteral("logo_visible"));
    // The first step switches the logo on and happens even if no picture was chosen.
    if (lathato.isNull() || lathato.asInteger() != 1) {
        if (!ed.isEditing() && !ed.isInserting()) ed.Modositas();
        if (!ed.isEditing() && !ed.isInserting()) return;
        q.fieldByName(QStringLiteral("logo_visible")).setValue(1);
    }
    // With no picture chosen, the logo already stored stays as it is.
    if (kep.isEmpty()) return;
    // Edit mode may still have to be requested here: when the logo was visible before, the block
    // above was skipped.
    if (!ed.isEditing() && !ed.isInserting()) ed.Modositas();
    if (!ed.isEditing() && !ed.isInserting()) return;
    q.fieldByName(QStringLiteral("logo")).setValue(kep);
}

} // namespace crm
