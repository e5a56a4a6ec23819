// The item record: new items and their copies, the checks before a post,
// the reactions to field changes and what follows a post.
#include <QtCore/QDateTime>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/stock_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::SilentAbort;

namespace items {

namespace {

// The title under which TetelTorzs::refuse shows its refusals; the last check in checks passes its
// own title to master::refuse instead.
const QString kHibaCim = QStringLiteral("Tétel felviteli hiba");

// A field that the record does not have counts as empty, so a check built on this refuses the post
// instead of passing over a missing column.
bool emptyText(const Field* f) { return !f || f->isNull() || f->asString().isEmpty(); }

// The length of a text as a document line takes it: without trailing blanks.
qsizetype lineLength(const Field* f)
{
    // A language column that the record lacks, or that is null, has length 0 and so passes the
    // length checks.
    if (!f || f->isNull()) return 0;
    QString s = f->asString();
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    // QString counts UTF-16 code units, so an accented Hungarian letter in its usual one-character
    // form counts as one. "Csavar   " gives 6, since the trailing blanks are gone by now.
    return s.size();
}

// What a document line holds of an item's name: the name (in every
// language the item has one) and its lines 2 to 4.
constexpr qsizetype kSorNevHossz = 100;
// The limits are inclusive: checks refuses a name line of 61 characters and accepts one of 60.
constexpr qsizetype kSorNevSorHossz = 60;
// Code 0 stands for "nothing chosen" in the code fields, so it is refused in the same way as null.
bool nullOrZero(const Field* f) { return !f || f->isNull() || f->asInteger() == 0; }

} // namespace

// Tells whether a copying insert takes over a field in the given mode. The first prefix that
// matches decides, and modes outside 1 to 5 copy nothing. In mode 3, for example, the text code,
// the parent item and the names are copied but the barcode is not; in mode 5 the names are copied
// while the text code, parent, web shop fields and barcode are not.
bool tetelMasolando(const QString& fieldName, int mode)
{
    // The literals below are upper case while the field names come in mixed case, so the
    // comparison needs one common form.
    const QString n = fieldName.toUpper();
    auto in = [mode](std::initializer_list<int> modes) {
        for (int m : modes)
            if (m == mode) return true;
        return false;
    };
    // The prefix also covers utolsobeszerzesiardatuma, so a copy starts with neither the purchase
    // price of its source nor the date of that price.
    if (n.startsWith(QLatin1String("UTOLSOBESZERZESIAR"))) return false;
    if (n.startsWith(QLatin1String("SZOVEGES_KOD"))) return in({1, 2, 3, 4});
    if (n.startsWith(QLatin1String("TETEL_KAPCSOLAT_SZULO"))) return in({1, 2, 3, 4});
    if (n.startsWith(QLatin1String("WEBBOLTBAN"))) return in({1, 2, 3, 4});
    if (n.startsWith(QLatin1String("LANG_"))) return in({2, 3, 5});
    if (n.startsWith(QLatin1String("VONALKOD"))) return in({1, 2});
    // Fields without a rule of their own are copied in all five copying modes. Mode 0 gives false
    // here, as newRecord fills that kind of record from defaults.
    return mode >= 1 && mode <= 5;
}

// Refuses an operation with a message and names the control to go to. Callers count on it not
// returning normally: checks reads the type field right after refusing a missing one.
void TetelTorzs::refuse(const QString& text, TetelFokusz focus)
{
    // Sent before master::refuse, because a line after that call would not run when the call
    // leaves by an exception.
    emit fokusz(focus);
    master::refuse(text, kHibaCim);
}

// ---- the events of the list query -------------------------------------------------------

void TetelTorzs::wireFields()
{
    // Each handler below keeps a copy of the one already set and calls it first, so what the
    // editor hung on these events goes on working. Assigning a handler without that chain would
    // cut the editor off.
    auto& ev = TetelZQuery().events();
    // Before the insert moves away from it, the current item is kept for a
    // copying insert, whichever road the insert came by.
    auto beforeInsert = ev.beforeInsert;
    ev.beforeInsert = [this, beforeInsert](Dataset& ds) {
        if (beforeInsert) beforeInsert(ds);
        ListaFrissitendo = false;
        // Mode 0 needs no source item, and an empty list has none to offer.
        if (m_insertMode < 1 || m_insertMode > 5 || ds.isEmpty()) return;
        // The copy's columns are made once from the list's fields and reused while the table stays
        // active; later inserts just replace its row.
        if (!m_masolat->isActive() || m_masolat->fieldCount() == 0) {
            m_masolat->close();
            m_masolat->clearFieldDefs();
            for (int i = 0; i < ds.fieldCount(); ++i) {
                const Field& f = ds.field(i);
                const QString n = f.name().toLower();
                // The key must not travel to the new item, the calculated fields are worked out
                // anew, and the c_ and m_ fields tell who recorded or changed the source item and
                // when.
                if (f.isCalculated() || n == QLatin1String("kod") || n.startsWith(QLatin1String("c_"))
                    || n.startsWith(QLatin1String("m_")))
                    continue;
                m_masolat->addField(f.name(), f.type(), {}, f.size());
            }
            m_masolat->open();
        }
        // The table holds at most one row, the item that was current at the latest copying insert.
        m_masolat->emptyTable();
        QVariantList row;
        // The values go in by position, so they are gathered in the order of the copy's own
        // fields. Going by the list's index would be off by one after the first field left out
        // above.
        for (int i = 0; i < m_masolat->fieldCount(); ++i) row << ds.fieldByName(m_masolat->field(i).name()).value();
        m_masolat->appendRecord(row);
    };
    auto afterInsert = ev.afterInsert;
    ev.afterInsert = [this, afterInsert](Dataset& ds) {
        if (afterInsert) afterInsert(ds);
        // A new record counts as changed in every price flag, whereas an edit starts with all of
        // them false and lets the field reactions raise them.
        ArValtozasJelzok.fill(true);
        emit szerkesztesValtozott(true);
    };
    auto beforeEdit = ev.beforeEdit;
    ev.beforeEdit = [this, beforeEdit](Dataset& ds) {
        if (beforeEdit) beforeEdit(ds);
        ListaFrissitendo = false;
    };
    auto afterEdit = ev.afterEdit;
    ev.afterEdit = [this, afterEdit](Dataset& ds) {
        if (afterEdit) afterEdit(ds);
        ArValtozasJelzok.fill(false);
        emit szerkesztesValtozott(true);
    };
    auto beforePost = ev.beforePost;
    ev.beforePost = [this, beforePost](Dataset& ds) {
        // Noted before the post, because afterwards the state no longer tells an insert from an
        // edit. The member afterPost reads it.
        m_rogzitesAlatt = ds.state() == DatasetState::Insert;
        beforePost(ds);
    };
    auto afterPost = ev.afterPost;
    ev.afterPost = [this, afterPost](Dataset& ds) {
        if (afterPost) afterPost(ds);
        // The this-> is needed: the captured local of the same name hides the member function, and
        // without it the earlier handler would be called a second time.
        this->afterPost();
    };
    auto afterCancel = ev.afterCancel;
    ev.afterCancel = [this, afterCancel](Dataset& ds) {
        if (afterCancel) afterCancel(ds);
        // A mode given to Ujtetel holds for one insert, so a cancelled insert or edit returns to
        // the default mode.
        m_insertMode = UjTetelKiindulo;
        emit szerkesztesValtozott(false);
    };
    auto afterScroll = ev.afterScroll;
    ev.afterScroll = [this, afterScroll](Dataset& ds) {
        if (afterScroll) afterScroll(ds);
        reszletekBetoltese();
    };
    // The field reactions, once the fields exist.
    auto afterOpen = ev.afterOpen;
    ev.afterOpen = [this, afterOpen](Dataset& ds) {
        if (afterOpen) afterOpen(ds);
        for (const QString& n : {QStringLiteral("polc_cim_minimum_keszlet"), QStringLiteral("polc_cim_maximum_keszlet")})
            if (Field* f = ds.findField(n)) f->setDisplayFormat(QStringLiteral("###,###,##0.00##"));
        Field* hasznalatban = ds.findField(QStringLiteral("hasznalatban"));
        // This event comes with every opening, and FormShow and RefreshData reopen the list often.
        // A validator already present on hasznalatban shows that the reactions below are in place.
        if (!hasznalatban || hasznalatban->onValidate()) return;
        // These columns come from the list's statement and are not typed by the user. Being
        // read-only also keeps them out of a copy, as newRecord passes over such fields.
        for (const QString& n : {QStringLiteral("jellemzo_beszallito_nev_pre"), QStringLiteral("keszlet"),
                                 QStringLiteral("szabad"), QStringLiteral("foglalt"), QStringLiteral("rendelt"),
                                 QStringLiteral("tetel_kapcsolat_szulo_pre"), QStringLiteral("termekdij_pre"),
                                 QStringLiteral("egysegar1_netto_pre"), QStringLiteral("egysegar1_brutto_pre")})
            if (Field* f = ds.findField(n)) f->setReadOnly(true);
        hasznalatban->setOnValidate([this](Field& f, QVariant& v) {
            // Only switching to 0 is checked; null and other values pass.
            if (platform::db::isNullValue(v) || v.toInt() != 0) return;
            const int kod = int(f.dataset().fieldByName(QStringLiteral("kod")).asInteger());
            // A record with code 0 has no stock to ask for. Any stock other than zero refuses the
            // change, a negative one too.
            if (kod != 0 && dmstock::GetKeszlet(mainConnectionOf(m_dm), kod, 0, true) != Decimal(0))
                refuse(QStringLiteral("Inaktívvá csak készlettel nem rendelkező tétel tehető!"), TetelFokusz::Hasznalatban);
        });
        ds.fieldByName(QStringLiteral("egyedi")).setOnValidate([this](Field& f, QVariant& v) {
            if (platform::db::isNullValue(v) || v.toInt() != 0) return;
            const int kod = int(f.dataset().fieldByName(QStringLiteral("kod")).asInteger());
            // An item that has no code yet cannot have individual stock attached, so the switch
            // may be cleared freely.
            if (kod == 0) return;
            TTetelEgyediKeszlet k;
            dmstock::GetTetelEgyediOsszesKeszlet(mainConnectionOf(m_dm), kod, k);
            if (k.szabad != Decimal(0))
                refuse(QStringLiteral("Az \"Egyedileg nyilvántartandó\" kapcsoló csak a tételhez kapcsolt egyedi készlet "
                                      "hiányában szüntethető meg!"),
                       TetelFokusz::Egyedi);
        });
        ds.fieldByName(QStringLiteral("mennyisegi_egyseg")).setOnChange([this](Field& f) {
            if (f.dataset().state() == DatasetState::Insert) return;
            // Read by afterPost, which then reloads the list. The flag is cleared when an insert
            // or edit begins, so it speaks of the current edit alone.
            ListaFrissitendo = true;
            const int kod = int(f.dataset().fieldByName(QStringLiteral("kod")).asInteger());
            if (kod == 0 || !interactive()) return;
            QString szabad;
            dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT SUM(szabad) FROM tetel_raktar WHERE tetel_kod = $1"), szabad, {kod});
            // An item without warehouse rows has a null sum. The warning comes only when the text
            // is a number above 0, and it does not stop the change.
            const auto s = Decimal::parse(szabad);
            if (s && *s > Decimal(0))
                platform::ui::showMessage(QStringLiteral("Mennyiségi egység módosítás során legyen figyelemmel a "
                                                         "raktár(ak)ban levő készlet mennyiségi egységére!"),
                                          QStringLiteral("Mennyiségi egység módosítás készlet mellett."));
        });
        for (const QString& n : {QStringLiteral("fajta1"), QStringLiteral("fajta2"), QStringLiteral("fajta3"),
                                 QStringLiteral("fajta4"), QStringLiteral("fajta5"), QStringLiteral("fajta6"),
                                 QStringLiteral("jellemzo_beszallito")})
            ds.fieldByName(n).setOnChange([this](Field& f) {
                if (f.dataset().state() != DatasetState::Insert) ListaFrissitendo = true;
            });
        ds.fieldByName(QStringLiteral("utolsobeszerzesiar")).setOnChange([this](Field& f) {
            // The places in ArValtozasJelzok are fixed: 0 the VAT code, 1 the margin, 2 the
            // minimum margin, 3 the last purchase price.
            ArValtozasJelzok[3] = true;
            const DatasetState s = f.dataset().state();
            if (s == DatasetState::Edit || s == DatasetState::Insert)
                f.dataset().fieldByName(QStringLiteral("utolsobeszerzesiardatuma")).setAsDate(auditOf(m_dm).GetDate());
        });
        ds.fieldByName(QStringLiteral("afa_kulcs")).setOnChange([this](Field&) { ArValtozasJelzok[0] = true; });
        ds.fieldByName(QStringLiteral("haszonkulcs")).setOnChange([this](Field&) { ArValtozasJelzok[1] = true; });
        ds.fieldByName(QStringLiteral("minimum_haszonkulcs")).setOnChange([this](Field&) { ArValtozasJelzok[2] = true; });
    };
}

// Fills a fresh insert. Mode 0 sets defaults from the settings, modes 1 to 5 take the row that
// beforeInsert kept, and in every case the item ends up in use and the mode returns to the
// default.
void TetelTorzs::newRecord()
{
    Dataset& ds = TetelZQuery();
    const int mode = m_insertMode;
    auto set = [&](const char* n, const QVariant& v) { ds.fieldByName(QString::fromLatin1(n)).setValue(v); };
    if (mode == 0) {
        set("engedely_koteles", 0);
        set("egyedi", 0);
        set("nyitas", QDate::currentDate());
        set("webboltban", 1);
        set("arlistaban", 1);
        // An answer below 1 is replaced by type 1, so the new item always starts with a type.
        const int legtobb = lookupsOf(m_dm).LegtobbTetelTipus();
        set("tetel_tipus", legtobb >= 1 ? legtobb : 1);
        TMennyisegiEgysegInfo mee;
        lookupsOf(m_dm).GetDefaultMennyisegiEgyseg(mee);
        // Without a default unit the field stays unset, and checks will refuse the post until one
        // is chosen.
        if (mee.Kod != 0) set("mennyisegi_egyseg", mee.Kod);
        const platform::db::Result g = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT coalesce(default_haszonkulcs, 0), coalesce(default_minimum_haszonkulcs, 0) "
                           "FROM _setup_main LIMIT 1"));
        if (g.rowCount() > 0) {
            set("haszonkulcs", QVariant::fromValue(g.asDecimal(0, 0)));
            set("minimum_haszonkulcs", QVariant::fromValue(g.asDecimal(0, 1)));
        }
        QString afa;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT kod FROM afa_kulcs WHERE alapertelmezett = 1 LIMIT 1"), afa);
        {
            Field& f = ds.fieldByName(QStringLiteral("afa_kulcs"));
            // While quiet lives, the reaction to a VAT change is off; the block around it ends
            // that before the next field is set. With no default VAT code the text is empty and
            // the value becomes 0, which checks refuses.
            auto quiet = f.detachOnChange();
            f.setValue(afa.toInt());
        }
        set("tizedesjegy", 2);
        const std::array<int, 6> ures = uresFajtak();
        for (int i = 0; i < 6; ++i) ds.fieldByName(QStringLiteral("fajta%1").arg(i + 1)).setValue(ures[size_t(i)]);
    } else if (mode >= 1 && mode <= 5 && m_masolat->isActive() && !m_masolat->isEmpty()) {
        for (int i = 0; i < m_masolat->fieldCount(); ++i) {
            const Field& src = m_masolat->field(i);
            Field* dst = ds.findField(src.name());
            if (!dst || dst->isReadOnly() || dst->isCalculated() || !tetelMasolando(src.name(), mode)) continue;
            // Copied values are not the user's changes, so neither the change reactions nor the
            // validators may run for them.
            auto quiet = dst->detachOnChange();
            auto quiet2 = dst->detachOnValidate();
            dst->setValue(src.value());
        }
    }
    set("hasznalatban", 1);
    UjTetelKiindulo = beallitasok.ujTetelKiindulo;
    QString g;
    // Read again from the database, because this setting is common to all users and may have
    // changed since the window was shown.
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT uj_tetel_felvitelkor_kiindulo_adatok FROM _setup_main LIMIT 1"), g);
    UjTetelKiindulo = g.toInt();
    m_insertMode = UjTetelKiindulo;
}

// Runs through the editor's checks hook. The order decides which message the user sees when
// several fields are wrong, since the first refusal ends the run.
void TetelTorzs::checks()
{
    Dataset& ds = TetelZQuery();
    if (emptyText(ds.findField(QStringLiteral("lang_0000040e"))))
        refuse(QStringLiteral("A név mező nem maradhat üresen!"), TetelFokusz::Nev);
    // A name no document line can carry would stop the item at invoicing.
    for (const char* nev : {"lang_0000040e", "lang_00000409", "lang_00000407", "lang_0000040c", "lang_00000419"})
        if (lineLength(ds.findField(QString::fromLatin1(nev))) > kSorNevHossz)
            refuse(QStringLiteral("A tétel neve legfeljebb %1 karakter hosszú lehet (minden nyelven), mert a bizonylatok "
                                  "tételsora ennél hosszabb nevet nem tud hordozni!")
                       .arg(kSorNevHossz),
                   TetelFokusz::Nev);
    for (int sor = 2; sor <= 4; ++sor)
        if (lineLength(ds.findField(QStringLiteral("sor%1").arg(sor))) > kSorNevSorHossz)
            refuse(QStringLiteral("A név %1. sora legfeljebb %2 karakter hosszú lehet, mert a bizonylatok tételsora ennél "
                                  "hosszabbat nem tud hordozni!")
                       .arg(sor)
                       .arg(kSorNevSorHossz),
                   TetelFokusz::Nev);
    // Only a missing type is refused, so type 0 passes here, unlike the VAT code and the unit,
    // where 0 is refused.
    const Field* tipus = ds.findField(QStringLiteral("tetel_tipus"));
    if (!tipus || tipus->isNull()) refuse(QStringLiteral("A tétel típus mező nem maradhat üresen!"), TetelFokusz::TetelTipus);
    if (nullOrZero(ds.findField(QStringLiteral("afa_kulcs"))))
        refuse(QStringLiteral("Az ÁFA kulcs mező nem maradhat üresen!"), TetelFokusz::AfaKulcs);
    if (emptyText(ds.findField(QStringLiteral("tetel_azonosito_kod"))))
        refuse(QStringLiteral("A tétel azonosító mező nem maradhat üresen!"), TetelFokusz::TetelAzonosito);
    if (nullOrZero(ds.findField(QStringLiteral("mennyisegi_egyseg"))))
        refuse(QStringLiteral("A mennyiségi egység mező nem maradhat üresen!"), TetelFokusz::MennyisegiEgyseg);
    // The shelf lists move stock onto the default shelf between these two.
    const Field* polcMin = ds.findField(QStringLiteral("polc_cim_minimum_keszlet"));
    const Field* polcMax = ds.findField(QStringLiteral("polc_cim_maximum_keszlet"));
    // Compared only when both are filled in. Minimum 5 with maximum 5 passes, 6 with 5 is refused.
    if (polcMin && polcMax && !polcMin->isNull() && !polcMax->isNull() && polcMin->asDecimal() > polcMax->asDecimal())
        refuse(QStringLiteral("Az alapértelmezett polc minimum készlete nem lehet nagyobb a maximum készleténél!"),
               TetelFokusz::PolcMinimum);
    if (ds.state() == DatasetState::Insert) {
        // The configured database name goes first; the connection's own is used when none is
        // configured.
        QString db = IniFunct::MainTable.Database;
        if (db.isEmpty()) db = mainConnectionOf(m_dm).params().database;
        const int t = int(tipus->asInteger());
        if (db == QLatin1String("Zulmaforika3_Data") && IniFunct::MainTable.UserSuperuser != 1 && t >= 1 && t <= 6) {
            emit fokusz(TetelFokusz::TetelTipus);
            master::refuse(QStringLiteral("Készletezett tétel rögzítése nem engedélyezett a Zulmaforika számlázóban!"),
                           QStringLiteral("Ezt a tételt a Logisztikai programban rögzítse..."));
        }
    }
}

void TetelTorzs::afterPost()
{
    // Taken over and cleared at once, so that a later post of an edit is not mistaken for a new
    // item.
    const bool uj = m_rogzitesAlatt;
    m_rogzitesAlatt = false;
    if (uj) UjTetelRogzitve = true;
    emit szerkesztesValtozott(false);
    arakUtanRogzites();
    if (uj) {
        // Stays true when the new item has no price row at all. Both that case and a first price
        // of 0 lead to the price tab, and any other first price leads back to the list.
        bool elsoNulla = true;
        if (m_egysegar->isActive() && !m_egysegar->isEmpty()) {
            m_egysegar->first();
            elsoNulla = m_egysegar->fieldByName(QStringLiteral("egysegar")).asDecimal() == Decimal(0);
        }
        if (elsoNulla)
            emit arFulNyitando();
        else
            emit listaFokusz();
    }
    if (ListaFrissitendo) {
        // Cleared before the reload, so that one change causes one reload.
        ListaFrissitendo = false;
        RefreshData(false);
    }
}

// ---- actions -------------------------------------------------------------------------------

void TetelTorzs::Ujtetel(int mode)
{
    // A negative mode means the default one. It has to be set before the editor's call, because
    // beforeInsert and newRecord read it while that call runs.
    m_insertMode = mode < 0 ? UjTetelKiindulo : mode;
    try {
        m_editor->Ujtetel();
    } catch (...) {
        // An insert that failed to start must not leave its mode behind for the next one.
        m_insertMode = UjTetelKiindulo;
        throw;
    }
}

void TetelTorzs::Modositas() { m_editor->Modositas(); }

void TetelTorzs::Rogzites()
{
    // The item is posted before its price and warehouse rows; if it is refused by an exception,
    // those rows stay in editing.
    if (m_editor->isEditing()) m_editor->Rogzites();
    for (TZQuery* q : {m_egysegar.get(), m_raktar.get()})
        if (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert) q->post();
}

void TetelTorzs::Visszavonas()
{
    if (m_editor->isEditing()) m_editor->Visszavonas();
    if (m_raktar->state() == DatasetState::Edit || m_raktar->state() == DatasetState::Insert) m_raktar->cancel();
}

void TetelTorzs::Torles() { m_editor->Torles(); }

void TetelTorzs::kodBeallitas(const QString& field, const QVariant& value)
{
    TZQuery& q = TetelZQuery();
    // An empty list has no record to write into, unless an insert is under way.
    if (!q.isActive() || (q.isEmpty() && !m_editor->isInserting())) return;
    // A code chosen while browsing starts the edit by itself, and the user still has to post it.
    if (!m_editor->isEditing()) q.edit();
    q.fieldByName(field).setValue(value);
}

void TetelTorzs::kodTorles(const QString& field)
{
    if (field.startsWith(QStringLiteral("fajta"))) {
        const std::array<int, 6> ures = uresFajtak();
        // Clearing one category clears all six, each to its level's empty category:
        // kodTorles("fajta3") also resets fajta1.
        for (int i = 0; i < 6; ++i) kodBeallitas(QStringLiteral("fajta%1").arg(i + 1), ures[size_t(i)]);
        return;
    }
    // The ledger account number is a text and is emptied; the other fields hold codes, where 0
    // means none.
    kodBeallitas(field, field == QStringLiteral("kapcsolt_fokonyviszam") ? QVariant(QString()) : QVariant(0));
}

} // namespace items
