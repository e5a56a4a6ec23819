/*
 * Runs the partner list without widgets on top of a MasterEditor, either its own or one lent by a
 * window. The filter and context members are turned into a statement by the beforeOpen hook at
 * each opening, so a changed filter shows only after a reload. A showing goes through prepareShow,
 * the opening of the list and finishShow, in that order. In pick mode it ends with Kivalaszt,
 * which fills the result members, or with FormClose, which leaves them alone.
 */
#include "partners/partner_list.h"

#include <QtCore/QFile>

#include "data/dm_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/partner_columns.h"
#include "data/temp_folder.h"
#include "partners/rules/partner_data.h"
#include "partners/rules/partner_profiles.h"
#include "platform/db/query.h"

namespace partners {

master::MasterProfile PartnerList::Profile() { return partners::partnerListProfile(); }

// m_ownEditor is declared before m_editor, so it is already built when the plain pointer is taken
// from it; the rest of the class works through that pointer.
PartnerList::PartnerList(TDM& dm, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_ownEditor(std::make_unique<master::MasterEditor>(dm, Profile(), master::MasterHooks{}))
    , m_editor(m_ownEditor.get())
{
    installHooks();
    FormCreate();
}

// Here m_ownEditor stays empty and the window keeps ownership. The hooks capture this object, so
// it has to live as long as the editor may call them.
PartnerList::PartnerList(TDM& dm, master::MasterEditor& editor, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_editor(&editor)
{
    installHooks();
    FormCreate();
}

void PartnerList::installHooks()
{
    master::MasterHooks& hooks = m_editor->hooks();
    hooks.beforeOpen = [this](master::MasterEditor&, platform::db::Query& q) { beforeOpen(q); };
    // The type filter is read when the row is created, so the defaults follow the choice in force
    // at that moment.
    hooks.newRecord = [this](master::MasterEditor& e) { partnerInsertDefaults(m_dm, e.query(), filter.partnerTipusIndex); };
}

PartnerList::~PartnerList() = default;

void PartnerList::FormCreate()
{
    filter.hasznalatbanIndex = 0;
    filter.partnerTipusIndex = -1;
    filter.forgalom = false;
    filter.vasarolt = true;
    filter.forgalom2 = QDate::currentDate();
    // Counted back from forgalom2, which therefore has to be set first.
    filter.forgalom1 = filter.forgalom2.addDays(-365);
    KivalasztoMod = false;
}

void PartnerList::beforeOpen(platform::db::Query& q)
{
    // Works on a copy, so the sort settings of this opening do not stay in the member. Without a
    // chosen sort field the list goes by "nev".
    PartnerListContext c = context;
    c.rendezesMezo = m_editor->RendezoMezo.isEmpty() ? QStringLiteral("nev") : m_editor->RendezoMezo;
    c.rendezesIrany = m_editor->RendezesIrany;
    const PartnerStatement st = buildPartnerStatement(filter, c);
    applyPartnerStatement(st, q);
    // The statement as sent (the values travel apart from it), for support.
    QFile file(IniFunct::GetTempDir() + statementFileName());
    // Each opening overwrites the file; if it cannot be opened, the list is loaded all the same.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        file.write(st.lines.join(u'\n').toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

void PartnerList::FormShow()
{
    prepareShow();
    m_editor->show();
    finishShow();
}

void PartnerList::prepareShow()
{
    // Loaded before the list opens, since beforeOpen builds the statement from it.
    context = loadPartnerListContext(m_dm);
    for (const char* t : {"fizetesmod", "partner_csoport", "iso_statusz", "uzletkoto", "kedvezmeny"})
        CloseLookup(m_dm, QString::fromLatin1(t));
    KivalasztottKod.clear();
    KivalasztottKodok.clear();
    KivalasztottNevek.clear();
    KivalasztottPartner = TPartnerInfo();
    // In pick mode a given name preset replaces the name filter, while an empty one leaves it and
    // the other filters as they are. An ordinary showing clears the filters below instead.
    if (KivalasztoMod) {
        if (!KezdoNevSzuro.isEmpty()) filter.nev = KezdoNevSzuro;
    } else {
        filter.nev.clear();
        filter.szovegesKod.clear();
        filter.partnerCsoportKod = 0;
        filter.isoStatuszKod = 0;
        filter.uzletkotoKod = 0;
    }
    m_editor->KivalasztoMod = KivalasztoMod;
    m_editor->KeresettKod = 0;
}

void PartnerList::finishShow()
{
    // Needs the list already open; a KezdoKod of 0 means no starting partner.
    if (KivalasztoMod && KezdoKod != 0) m_editor->query().locate(QStringLiteral("kod"), KezdoKod);
}

void PartnerList::RefreshData(bool resetPage)
{
    if (resetPage) m_editor->Lap = 1;
    auto& q = m_editor->query();
    // During editing nothing is reloaded, so the unsaved values stay.
    if (m_editor->isEditing()) return;
    QVariant kod;
    // The key is kept before closing, because the position is lost with the rows. On an empty list
    // it stays invalid and no search follows.
    if (q.isActive() && !q.isEmpty()) kod = q.fieldByName(QStringLiteral("kod")).value();
    q.close();
    q.open();
    if (!platform::db::isNullValue(kod)) q.locate(QStringLiteral("kod"), kod);
}

void PartnerList::szures_torles()
{
    clearFilterValues();
    RefreshData(true);
}

void PartnerList::clearFilterValues()
{
    filter.kod.clear();
    filter.clearTextFilters();
    filter.kvotaIndex = -1;
}

int PartnerList::pageCount() const { return lastPage(m_editor->OsszesSor, m_editor->limit()); }

void PartnerList::setPageFromEntry(const QString& entry)
{
    // The page is set first and the reload is told not to reset it, or it would go back to page 1.
    m_editor->Lap = pageFromEntry(entry, pageCount());
    RefreshData(false);
}

bool PartnerList::Kivalaszt(const QList<int>& selectedKods)
{
    auto& q = m_editor->query();
    if (!KivalasztoMod || !q.isActive() || q.isEmpty()) return false;
    m_editor->KivalasztoMod = true;
    // If the editor gives no choice, the earlier results stay and pick mode remains on, so another
    // attempt is possible.
    if (!m_editor->Kivalaszt()) return false;
    KivalasztottKod = m_editor->KivalasztottKod;
    fillPartner();
    // The lists: the cursor's row first when it is not among the selected
    // ones, then the selected rows in list order.
    KivalasztottKodok.clear();
    KivalasztottNevek.clear();
    const int current = int(q.fieldByName(QStringLiteral("kod")).asInteger());
    // With the cursor on 7 and rows 3 and 9 selected, the codes become 7, 3, 9; with the cursor on
    // 9 they are 3, 9.
    if (!selectedKods.contains(current)) {
        KivalasztottKodok << QString::number(current);
        KivalasztottNevek << q.fieldByName(QStringLiteral("nev")).asString();
    }
    const int kodField = q.fieldByName(QStringLiteral("kod")).index();
    const int nevField = q.fieldByName(QStringLiteral("nev")).index();
    // Reads the rows by index without moving the cursor. Selected codes that are not among the
    // loaded rows are left out.
    for (int row = 0; row < q.recordCount(); ++row) {
        const int kod = q.valueAt(row, kodField).toInt();
        if (!selectedKods.contains(kod)) continue;
        KivalasztottKodok << QString::number(kod);
        KivalasztottNevek << q.valueAt(row, nevField).toString();
    }
    KivalasztoMod = false;
    return true;
}

void PartnerList::fillPartner()
{
    auto& q = m_editor->query();
    // These readers accept a column missing from the statement: text becomes empty, a number 0 and
    // a date invalid.
    auto s = [&](const char* f) {
        platform::db::Field* field = q.findField(QString::fromLatin1(f));
        return field ? field->asString() : QString();
    };
    auto i = [&](const char* f) {
        platform::db::Field* field = q.findField(QString::fromLatin1(f));
        return field && !field->isNull() ? int(field->asInteger()) : 0;
    };
    auto d = [&](const char* f) {
        platform::db::Field* field = q.findField(QString::fromLatin1(f));
        return field ? field->asDate() : QDate();
    };
    TPartnerInfo p;
    partnercols::readPartnerColumns(p, {s, i, d});
    fillPickedPartnerContacts(m_dm, p);
    KivalasztottPartner = p;
}

void PartnerList::FormClose()
{
    // The results are not touched: if nothing was picked they are still empty from prepareShow.
    KivalasztoMod = false;
    m_editor->close();
}

} // namespace partners
