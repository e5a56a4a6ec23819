/*
 * Two master forms around barcodes: the additional barcodes of one item, and the intervals of
 * barcodes that are excluded. The first is tied to an item code that must be set before its query
 * opens, and it guards the default row by putting checks ahead of the query's own edit and delete
 * events. The second keeps interval ends in byte order and holds a separate read-only query for
 * its check list, opened at each showing and printed through a temporary editor.
 */
#include "items/tetel_vonalkod_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

#include "data/info_lookups.h"
#include "data/message_box.h"
#include "data/windows/picker_row.h"
#include "items/rules/item_profiles.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_torzs.h"
#include "items/szurt_lista.h"
#include "platform/db/db_error.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

namespace items {

using master::MasterProfile;
using platform::db::Dataset;
using platform::ui::guarded;

namespace {

// False on a closed or empty query, so the guards below let the event continue without reading a
// field where there is no row.
bool alapertelmezettSor(master::MasterEditor& ed)
{
    TZQuery& q = ed.query();
    return q.isActive() && !q.isEmpty() && q.fieldByName(QStringLiteral("alapertelmezett")).asInteger() == 1;
}

// Puts a check in front of the query's own before-edit or before-delete.
void elotte(std::function<void(Dataset&)>& event, std::function<void(Dataset&)> check)
{
    // The earlier handler is moved into the new one and runs after the check. A check that throws
    // therefore stops it as well, and wrapping an event twice runs the check added last first.
    auto rest = std::move(event);
    event = [check = std::move(check), rest = std::move(rest)](Dataset& ds) {
        check(ds);
        if (rest) rest(ds);
    };
}

} // namespace

// ---- item barcodes ---------------------------------------------------------------------

MasterProfile Ttetel_vonalkodForm::Profile() { return items::tetelVonalkodProfile(); }

Ttetel_vonalkodForm::Ttetel_vonalkodForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), {}, parent, conn)
    , m_dm(dm)
{
    // These hooks are set in the body instead of being passed to the base because they capture the
    // form. They read the item code when they run, so a code assigned after construction still
    // takes effect.
    master::MasterHooks& h = editor().hooks();
    h.beforeOpen = [this](master::MasterEditor&, platform::db::Query& q) {
        q.setParam(QStringLiteral("kod"), TetelKod);
    };
    // Fills the status text from the flag on each calculation: 1 gives the label, any other value
    // an empty text.
    h.calcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("statusz"))
            .setValue(ds.fieldByName(QStringLiteral("alapertelmezett")).asInteger() == 1 ? QStringLiteral("Alapértelmezett")
                                                                                         : QString());
    };
    // A new row starts as non-default, so the guards below do not hold it back, and belongs to the
    // item shown. The multiplier 1 makes the barcode stand for one base unit; a pack of 12 would
    // carry 12.
    h.newRecord = [this](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("alapertelmezett")).setValue(0);
        ed.query().fieldByName(QStringLiteral("tetel_kod")).setValue(TetelKod);
        ed.query().fieldByName(QStringLiteral("egyseg_szorzo")).setValue(1);
    };
    // The default row follows the item's main barcode: only the item's data
    // sheet changes it. Refused before the rights are asked.
    auto& ev = editor().query().events();
    // Throwing after the message is what stops the edit; returning would let the query's own
    // handler run and the row open for editing.
    elotte(ev.beforeEdit, [this](Dataset&) {
        if (!alapertelmezettSor(editor())) return;
        platform::ui::showMessage(QStringLiteral("Alapértelmezett vonalkód tétel csak a tétel adatlapján módosítható!"),
                                  IniFunct::DialogCaption());
        throw platform::db::SilentAbort();
    });
    elotte(ev.beforeDelete, [this](Dataset&) {
        if (!alapertelmezettSor(editor())) return;
        platform::ui::showMessage(
            QStringLiteral("Alapértelmezett vonalkód tétel nem törölhető, és a tétel adatlapján módosítható!"),
            IniFunct::DialogCaption());
        throw platform::db::SilentAbort();
    });
    // No sorting, picking or printing here.
    PopupMenu->removeAction(Export);
    // Removing the action from the menu does not switch off its shortcut; disabling it does.
    Export->setEnabled(false);
    Nyomtatas->setEnabled(false);
    Nyomtatas->setVisible(false);

    auto* fej = new QHBoxLayout;
    fej->addWidget(new QLabel(QStringLiteral("Érintett tétel:"), PanelFej));
    Edit_tetel_nev = new QLineEdit(PanelFej);
    Edit_tetel_nev->setObjectName(QStringLiteral("Edit_tetel_nev"));
    Edit_tetel_nev->setReadOnly(true);
    fej->addWidget(Edit_tetel_nev, 1);
    // The name row is added only if the header panel has a box layout, the kind that can append a
    // nested layout.
    if (PanelFej->layout())
        if (auto* box = qobject_cast<QBoxLayout*>(PanelFej->layout())) box->addLayout(fej);

    VonalkodEdit = dmwindows::boundLineEdit(editor(), this, QStringLiteral("vonalkod"), QStringLiteral("FirstField"));
    addEditRow(QStringLiteral("Vonalkód:"), VonalkodEdit, QStringLiteral("vonalkod"));
    MennyisegEdit = dmwindows::boundLineEdit(editor(), this, QStringLiteral("egyseg_szorzo"), QStringLiteral("MennyisegEdit"));
    auto* sor = new QWidget(this);
    auto* sl = new QHBoxLayout(sor);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(MennyisegEdit);
    sl->addWidget(new QLabel(QStringLiteral("(alap egységben)"), sor));
    addEditRow(QStringLiteral("Mennyiség:"), sor, QStringLiteral("egyseg_szorzo"));
}

void Ttetel_vonalkodForm::FormShow()
{
    // Looked up at every showing, since the same form can be reopened for another item. The
    // document name wins when it is filled in, otherwise the plain name is shown.
    TTetelInfo info;
    lookupsOf(m_dm).GetTetelInfo(TetelKod, QString(), QString(), QStringLiteral("5"), info);
    Edit_tetel_nev->setText(info.bizonylat_nev.isEmpty() ? info.nev : info.bizonylat_nev);
    master::MasterForm::FormShow();
}

void Ttetel_vonalkodForm::megnyit(int tetelKod)
{
    // The code has to be in place before the window runs, because both the title lookup and the
    // query parameter read it.
    TetelKod = tetelKod;
    exec();
}

// ---- excluded intervals ------------------------------------------------------------------

bool vonalkodIntervallumban(const QString& vonalkod, const QString& eleje, const QString& vege)
{
    // Both ends belong to the interval, and the comparison goes byte by byte, not by numeric
    // value. From 100 to 101, the barcode 1005 is inside, because its third byte is below that of
    // 101, while 99 is outside.
    const QByteArray v = vonalkod.toUtf8();
    return eleje.toUtf8() <= v && v <= vege.toUtf8();
}

MasterProfile Ttetel_kizart_vonalkodokForm::Profile() { return items::kizartVonalkodokProfile(); }

master::MasterHooks Ttetel_kizart_vonalkodokForm::Hooks()
{
    master::MasterHooks h;
    h.logText = [](Dataset& ds) {
        return ds.fieldByName(QStringLiteral("vonalkod1")).asString() + QStringLiteral(" - ")
            + ds.fieldByName(QStringLiteral("vonalkod2")).asString() + QStringLiteral(";  ")
            + ds.fieldByName(QStringLiteral("kod")).asString();
    };
    // An interval runs from its first barcode up to its last in byte order;
    // one written the other way round would hold nothing.
    h.checks = [](master::MasterEditor& ed) {
        const QString a = ed.query().fieldByName(QStringLiteral("vonalkod1")).asString();
        const QString b = ed.query().fieldByName(QStringLiteral("vonalkod2")).asString();
        // Equal ends pass and hold a single barcode. Since bytes decide, 9 to 10 is refused: the
        // character 9 sorts after 1.
        if (b.toUtf8() < a.toUtf8()) {
            platform::ui::showMessage(
                QStringLiteral("Az intervallum eleje nem lehet nagyobb a végénél!"), QStringLiteral("Tétel felviteli hiba"));
            throw platform::db::SilentAbort();
        }
    };
    return h;
}

QStringList Ttetel_kizart_vonalkodokForm::EllenorzoListaSql() { return kizartVonalkodosTetelekSql(); }

std::vector<master::ReportColumn> Ttetel_kizart_vonalkodokForm::EllenorzoListaOszlopok(const QString& sor2Cim)
{
    // Each pair is a heading and the check query's field under it. The heading of the second name
    // line comes from the item settings, so it is passed in.
    return {{QStringLiteral("Vonalkód"), QStringLiteral("vonalkod")},
            {QStringLiteral("Név"), QStringLiteral("lang_0000040e")},
            {sor2Cim, QStringLiteral("sor2")},
            {QStringLiteral("Kod"), QStringLiteral("kod")},
            {QStringLiteral("Jell. besz. kód"), QStringLiteral("jellemzo_beszallito")},
            {QStringLiteral("Jellemző beszállító"), QStringLiteral("jellemzo_beszallito_nev")}};
}

Ttetel_kizart_vonalkodokForm::Ttetel_kizart_vonalkodokForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(), parent, conn)
    , m_dm(dm)
{
    // Shares the editor's connection. Only the SQL is set here; the query is opened when the
    // window is shown.
    m_ellenorzo = std::make_unique<TZReadOnlyQuery>(&editor().connection());
    m_ellenorzo->setObjectName(QStringLiteral("EllenorzoZQuery"));
    m_ellenorzo->sql().setLines(EllenorzoListaSql());

    EllenorzoLista = new QAction(QStringLiteral("Ellenőrző lista"), this);
    EllenorzoLista->setObjectName(QStringLiteral("EllenorzoLista"));
    addAction(EllenorzoLista);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ActionToolBar1"))) bar->addAction(EllenorzoLista);
    connect(EllenorzoLista, &QAction::triggered, this, guarded([this] { EllenorzoLista_(); }));

    auto& q = editor().query();
    auto* sor = new QWidget(this);
    auto* sl = new QHBoxLayout(sor);
    sl->setContentsMargins(0, 0, 0, 0);
    Vonalkod1Edit = new QLineEdit(sor);
    Vonalkod1Edit->setObjectName(QStringLiteral("FirstField"));
    Vonalkod1Edit->setMaxLength(30);
    platform::ui::bindLineEdit(Vonalkod1Edit, &q, QStringLiteral("vonalkod1"));
    Vonalkod2Edit = new QLineEdit(sor);
    Vonalkod2Edit->setObjectName(QStringLiteral("Vonalkod2Edit"));
    Vonalkod2Edit->setMaxLength(30);
    platform::ui::bindLineEdit(Vonalkod2Edit, &q, QStringLiteral("vonalkod2"));
    sl->addWidget(Vonalkod1Edit);
    sl->addWidget(new QLabel(QStringLiteral("-"), sor));
    sl->addWidget(Vonalkod2Edit);
    addEditRow(QStringLiteral("Vonalkód:"), sor, QStringLiteral("vonalkod1"));
}

void Ttetel_kizart_vonalkodokForm::FormShow()
{
    // Reloaded at each showing, so a changed heading setting reaches the list the next time the
    // window opens.
    m_sor2Cim = loadTetelBeallitasok(m_dm).tetelNevsor2;
    master::MasterForm::FormShow();
    // The check list is read once per showing: an interval entered since
    // shows after the window is opened again.
    m_ellenorzo->close();
    m_ellenorzo->open();
}

void Ttetel_kizart_vonalkodokForm::EllenorzoLista_()
{
    using namespace platform::report;
    // Opens the query only if it is closed; otherwise the rows read at showing are printed as they
    // stand.
    if (!m_ellenorzo->isActive()) m_ellenorzo->open();
    // The check list is laid out as the master list is, from its own profile.
    MasterProfile p = Profile();
    // Only the local copy of the profile is altered, so the master list keeps its own name,
    // columns and filters. Row limit and filters are dropped because they belong to the master
    // query, not to the check list.
    p.formName = QStringLiteral("tetel_kizart_vonalkodok_ellenorzoForm");
    p.reportNumber = 114;
    p.reportColumns = EllenorzoListaOszlopok(m_sor2Cim);
    p.rowLimit = false;
    p.filters.clear();
    // This editor exists just to supply the report. The reference taken from it is used until the
    // hand-over returns, so the editor must stay in scope that long.
    master::MasterEditor lista(m_dm, p, {}, m_ellenorzo->connection());
    Report& r = lista.report();
    // Blanks the filter caption, as this list has no filters to describe.
    r.relabel(QStringLiteral("QRLabel_szuro"), QString());
    listaRiportAtad(r, *m_ellenorzo, 114);
}

} // namespace items
