/*
 * Shows and edits one row of tetel_kepek in a modal dialog. Megnyitas stores which picture and
 * item are meant, then exec() leads to FormShow and KepekNyitas, which open the query or start a
 * new row. Loading or deleting a picture changes only the fields of that row; RogzitesExecute
 * posts them, and the dataset events check the rights and write the log. State changes drive the
 * buttons through allapot, and a dialog closed with a pending change passes through the question
 * in done.
 */
#include "items/tetel_kepek_dlg_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_images.h"
#include "data/ini_funct_settings.h"
#include "data/windows/wait_cursor.h"
#include "data/z_query.h"
#include "items/fajta_helpers.h"
#include "items/kep_keret.h"
#include "items/rules/item_reads.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::DialogButton;
using platform::ui::guarded;

using fajta::editing;
using fajta::langText;

namespace items {

bool TetelJog(platform::db::Connection& conn, const char* op) { return items::tetelJog(conn, op); }

// Without a connection from the caller the main one is used. The query, the rights check and the
// picture reading all go through m_conn, which is not owned here and must outlive the window.
TTetel_Kepek_DlgForm::TTetel_Kepek_DlgForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn ? conn : &mainConnectionOf(m_dm))
{
    setObjectName(QStringLiteral("Tetel_Kepek_DlgForm"));
    setWindowTitle(QStringLiteral("Képadatok"));

    TZQuery& q = *(Tetel_KepekZQuery = new TZQuery(m_conn, this));
    q.setName(QStringLiteral("Tetel_KepekZQuery"));
    // Opened by the dialog on the picture asked for, not with the window.
    q.setTag(-1);
    q.sql().setLines(items::tetelKepSql());
    q.setUpdateTable(QStringLiteral("tetel_kepek"));
    q.setKeyFields({QStringLiteral("kod")});
    Dataset::Events& ev = q.events();
    // TetelKod is read when the row is created, not now, so Megnyitas must have set it before the
    // append. Type 2 is the second entry of the combo box below, the picture for the web shop.
    ev.onNewRecord = [this](Dataset& ds) {
        ds.fieldByName(QStringLiteral("tetel_kod")).setValue(TetelKod);
        ds.fieldByName(QStringLiteral("tipus")).setValue(2);
    };
    // Runs before the row enters editing; the exception from requireRight keeps it unchanged when
    // the right is missing.
    ev.beforeEdit = [this](Dataset&) { requireRight("e"); };
    ev.beforePost = [this](Dataset& ds) {
        // Whether the row is new can be told only before the post, so the log text is put together
        // here and kept in m_naplo for afterPost.
        const bool uj = ds.state() == DatasetState::Insert;
        // Inserting a picture needs the insert right, changing one the edit right.
        requireRight(uj ? "i" : "e");
        auditOf(m_dm).StoreUserData(ds);
        m_naplo = (uj ? QStringLiteral("Új kép rögzítve: ") : QStringLiteral("Módosítás rögzítve: "))
                  + ds.fieldByName(QStringLiteral("nev")).asString() + QStringLiteral("; ")
                  + ds.fieldByName(QStringLiteral("leiras")).asString();
    };
    // Logged once the row is written, so that a refused post leaves no line.
    ev.afterPost = [this](Dataset&) { auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL, KÉPEK"), m_naplo); };

    addWindowAction(KEP_BETOLTES, "KEP_BETOLTES", QStringLiteral("Betöltés"));
    addWindowAction(KEP_MENTES, "KEP_MENTES", QStringLiteral("Mentés"));
    addWindowAction(KEP_TORLES, "KEP_TORLES", QStringLiteral("Törlés"));
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Visszavonas, "Visszavonas", QStringLiteral("Visszavonás"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));

    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(Rogzites);
    bar->addAction(Visszavonas);
    bar->addAction(Kilepes);
    bar->addAction(Segitseg);
    root->addWidget(bar);

    auto* form = new QFormLayout;
    DBEdit_nev = new QLineEdit(this);
    DBEdit_nev->setObjectName(QStringLiteral("DBEdit_nev"));
    DBEdit_leiras = new QLineEdit(this);
    DBEdit_leiras->setObjectName(QStringLiteral("DBEdit_leiras"));
    DBComboBox_tipus = new QComboBox(this);
    DBComboBox_tipus->setObjectName(QStringLiteral("DBComboBox_tipus"));
    form->addRow(QStringLiteral("Név:"), DBEdit_nev);
    form->addRow(QStringLiteral("Kép aláírás:"), DBEdit_leiras);
    form->addRow(QStringLiteral("Típus:"), DBComboBox_tipus);
    root->addLayout(form);
    platform::ui::bindLineEdit(DBEdit_nev, &q, QStringLiteral("nev"));
    platform::ui::bindLineEdit(DBEdit_leiras, &q, QStringLiteral("leiras"));
    // The texts and the stored values pair up by position, so the two lists must keep the same
    // length and order: the first text stands for 1, the third for 3.
    platform::ui::bindValueCombo(DBComboBox_tipus, &q, QStringLiteral("tipus"),
                                 {QStringLiteral("Általános (belsőhasználatú) kép"),
                                  QStringLiteral("Webáruházba kerülő kép"),
                                  QStringLiteral("Webáruházba kerülő elsődleges kép")},
                                 {1, 2, 3});

    // The frame's file actions call back into this window, and the lambdas drop the bool results.
    // The returned widgets are kept because showPicture draws into them.
    const KepKeret keret = buildKepKeret(
        this, root, KEP_BETOLTES, KEP_MENTES, KEP_TORLES, BetoltendoFajl, MentendoFajl,
        [this](const QString& p) { KepBetoltes(p); }, [this](const QString& p) { KepMentes(p); },
        [this] { KepTorles(); }, [this] { showPicture(); });
    KerethezIgazitas = keret.KerethezIgazitas;
    KepPanel = keret.KepPanel;
    Kep = keret.Kep;

    // A refused post throws out of RogzitesExecute, so accept() is not reached and the window
    // stays open with the user's data.
    connect(Rogzites, &QAction::triggered, this, guarded([this] {
                if (RogzitesExecute()) accept();
            }));
    connect(Visszavonas, &QAction::triggered, this, guarded([this] { VisszavonasExecute(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    // The signal covers later changes; the direct call sets the buttons for the state before the
    // first one.
    connect(&q, &Dataset::stateChanged, this, [this] { allapot(); });
    allapot();
    FormCreate();
}

// The three values must be stored before exec(), as FormShow reads them. A kepKod of 0 asks for a
// new picture of tetelKod; for an existing picture tetelKod isn't used to find the row. Returns
// the dialog's result code.
int TTetel_Kepek_DlgForm::Megnyitas(int kepKod, int tetelKod, bool szerkesztheto)
{
    KepKod = kepKod;
    TetelKod = tetelKod;
    Szerkesztheto = szerkesztheto;
    return exec();
}

void TTetel_Kepek_DlgForm::FormShow()
{
    platform::ui::runAction([this] { KepekNyitas(); });
}

void TTetel_Kepek_DlgForm::KepekNyitas()
{
    TZQuery& q = *Tetel_KepekZQuery;
    // The window can be shown again, so an edit left from an earlier showing is dropped before the
    // query is closed and opened with the new code.
    if (editing(q)) q.cancel();
    q.close();
    {
        dmwindows::WaitCursor wait;
        q.setParam(QStringLiteral("KepKod"), KepKod);
        q.open();
    }
    // The append fires onNewRecord, which fills in the item and the type. The insert right is not
    // asked for until the post.
    if (KepKod == 0) q.append();
    for (QWidget* w : {static_cast<QWidget*>(DBEdit_nev), static_cast<QWidget*>(DBEdit_leiras),
                       static_cast<QWidget*>(DBComboBox_tipus)})
        w->setEnabled(Szerkesztheto);
    showPicture();
    allapot();
}

// Tells whether a picture may be put into, taken from or saved out of the current row: the caller
// allowed editing, the query is open, and there is a row, either stored or just being entered.
bool TTetel_Kepek_DlgForm::szerkesztes() const
{
    const TZQuery& q = *Tetel_KepekZQuery;
    return Szerkesztheto && q.isActive() && (editing(q) || !q.isEmpty());
}

// Leaving is switched off while a change is pending, so the user saves or cancels first. The
// picture actions depend only on Szerkesztheto; their handlers test for a row themselves through
// szerkesztes().
void TTetel_Kepek_DlgForm::allapot()
{
    const bool e = editing(*Tetel_KepekZQuery);
    Visszavonas->setEnabled(e);
    Rogzites->setEnabled(e);
    Kilepes->setEnabled(!e);
    for (QAction* a : {KEP_BETOLTES, KEP_MENTES, KEP_TORLES}) a->setEnabled(Szerkesztheto);
}

// Returns quietly when the right is there. Otherwise the message comes first and the exception
// then stops the edit or post whose event called this.
void TTetel_Kepek_DlgForm::requireRight(const char* op) const
{
    if (TetelJog(*m_conn, op)) return;
    platform::ui::showMessage(langText(m_dm, QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
    throw platform::db::SilentAbort();
}

void TTetel_Kepek_DlgForm::showPicture()
{
    const TZQuery& q = *Tetel_KepekZQuery;
    // Same row test as in szerkesztes() but without Szerkesztheto, so the picture also shows when
    // the window is read-only. Without a row the frame gets empty bytes.
    const bool van = q.isActive() && (editing(q) || !q.isEmpty());
    mutatKep({KerethezIgazitas, KepPanel, Kep}, van ? q.fieldByName(QStringLiteral("kep")).asBytes() : QByteArray());
}

// Returns false, with the row untouched, when editing isn't possible or the file gives no picture.
// The new picture stays in the dataset until RogzitesExecute posts it.
bool TTetel_Kepek_DlgForm::KepBetoltes(const QString& path)
{
    if (!szerkesztes()) return false;
    const std::optional<IniFunct::LoadedPicture> loaded = kepfajlBeolvasas(path, *m_conn);
    if (!loaded) return false;
    dmwindows::WaitCursor wait;
    TZQuery& q = *Tetel_KepekZQuery;
    // A row already in edit or insert is left in that state. Otherwise edit() fires beforeEdit,
    // and a missing right throws before either field is set.
    if (!editing(q)) q.edit();
    q.fieldByName(QStringLiteral("kep")).setValue(loaded->picture);
    // A picture without size keeps the thumbnail it had.
    if (!loaded->thumbnail.isEmpty()) q.fieldByName(QStringLiteral("kep_kicsi")).setValue(loaded->thumbnail);
    showPicture();
    return true;
}

// Writes the bytes the row holds now, so a picture loaded but not yet posted is saved as well.
bool TTetel_Kepek_DlgForm::KepMentes(const QString& path)
{
    if (!szerkesztes()) return false;
    kepfajlIras(path, Tetel_KepekZQuery->fieldByName(QStringLiteral("kep")).asBytes());
    return true;
}

// Empties the two picture fields but keeps the row with its name, caption and type. Until the
// post, Visszavonas brings the picture back.
void TTetel_Kepek_DlgForm::KepTorles()
{
    if (!szerkesztes()) return;
    TZQuery& q = *Tetel_KepekZQuery;
    if (!editing(q)) q.edit();
    // A thumbnail of a picture no longer there would still show in the lists.
    q.fieldByName(QStringLiteral("kep")).setNull();
    q.fieldByName(QStringLiteral("kep_kicsi")).setNull();
    showPicture();
}

// Having nothing to save also counts as success, so the caller can close the window. Failure comes
// as an exception from post(), not as false.
bool TTetel_Kepek_DlgForm::RogzitesExecute()
{
    TZQuery& q = *Tetel_KepekZQuery;
    if (!editing(q)) return true;
    dmwindows::WaitCursor wait;
    q.post();
    return true;
}

// The frame isn't bound to the field, so it is redrawn after the cancel; otherwise it would go on
// showing the dropped picture.
void TTetel_Kepek_DlgForm::VisszavonasExecute()
{
    TZQuery& q = *Tetel_KepekZQuery;
    if (editing(q)) q.cancel();
    showPicture();
}

// Accepting and rejecting a dialog both end here, so this one place guards a pending change. An
// accepted result skips the question, since RogzitesExecute has posted by then.
void TTetel_Kepek_DlgForm::done(int result)
{
    TZQuery& q = *Tetel_KepekZQuery;
    if (result != Accepted && editing(q)) {
        const QString text = langText(m_dm, QStringLiteral("TranzakcioMegszakitas?"),
                                      QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\n"
                                                     "Jóváhagyja a tranzakció megszakítását?"));
        const QString caption
            = langText(m_dm, QStringLiteral("TranzakcioMegszakitas?_cim"), QStringLiteral("Folyamatban lévő tranzakció"));
        // Starts as false, so if the question ends in an error instead of an answer, the window
        // stays open and the change is kept.
        bool yes = false;
        platform::ui::runAction([&] { yes = platform::ui::askQuestion(text, caption) == DialogButton::Yes; });
        if (!yes) return;
        // Cancelled before the base class closes the window, so FormClose finds nothing left to
        // drop.
        q.cancel();
    }
    LumaroForm::done(result);
}

void TTetel_Kepek_DlgForm::FormClose()
{
    // Closed any other way: the pending change is dropped, never written.
    TZQuery& q = *Tetel_KepekZQuery;
    if (editing(q)) q.cancel();
}

} // namespace items
