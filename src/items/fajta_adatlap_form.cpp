/*
 * Runs the dialog that edits one category's webshop data through two datasets: the caller's level
 * query, bound to the text fields, and an own query for the picture and its thumbnail. Bind
 * chooses the level and has to come before the dialog is shown, because each show reopens the
 * picture query on that level's current row. Loading or clearing a picture only changes the edit
 * buffer of the picture query. Rogzites posts both datasets, while any other way of closing first
 * asks about a pending change in the level query.
 */
#include "items/fajta_adatlap_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/ini_funct_images.h"
#include "data/windows/wait_cursor.h"
#include "data/z_query.h"
#include "items/fajta_helpers.h"
#include "items/kep_keret.h"
#include "items/rules/item_reads.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::DatasetState;
using platform::ui::guarded;

using fajta::editing;
using fajta::langText;

Tfajta_adatlapForm::Tfajta_adatlapForm(TDM& dm, QWidget* parent, platform::db::Connection& conn)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(&conn)
{
    setObjectName(QStringLiteral("fajta_adatlapForm"));
    setWindowTitle(QStringLiteral("Fajta webáruház beállításai"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Tetel_fajta_KepekZQuery = new TZQuery(m_conn, this);
    Tetel_fajta_KepekZQuery->setName(QStringLiteral("Tetel_fajta_KepekZQuery"));
    // Opened by the dialog on the category shown, not with the window.
    Tetel_fajta_KepekZQuery->setTag(-1);
    Tetel_fajta_KepekZQuery->sql().setLines(items::tetelFajtaSql());
    Tetel_fajta_KepekZQuery->setUpdateTable(QStringLiteral("tetel_fajtak"));
    Tetel_fajta_KepekZQuery->setKeyFields({QStringLiteral("kod")});

    addWindowAction(Betoltes, "Betoltes", QStringLiteral("Betöltés"));
    addWindowAction(Mentes, "Mentes", QStringLiteral("Mentés"));
    addWindowAction(Torles, "Torles", QStringLiteral("Törlés"));
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));

    auto* root = new QVBoxLayout(this);
    const fajta::AdatlapFej fej = fajta::adatlapFej(this, root, Rogzites, Kilepes);
    QFormLayout* form = fej.form;
    DBEdit_nev = fej.nev;
    DBEdit_webbolt_nev = new QLineEdit(this);
    DBEdit_webbolt_nev->setObjectName(QStringLiteral("DBEdit_webbolt_nev"));
    DBMemo_leiras = new QPlainTextEdit(this);
    DBMemo_leiras->setObjectName(QStringLiteral("DBMemo_leiras"));
    form->addRow(QStringLiteral("Fajta neve a webáruházban:"), DBEdit_webbolt_nev);
    form->addRow(QStringLiteral("Fajta termék leírása:"), DBMemo_leiras);
    root->addLayout(form);

    const items::KepKeret keret = items::buildKepKeret(
        this, root, Betoltes, Mentes, Torles, BetoltendoFajl, MentendoFajl, [this](const QString& p) { KepBetoltes(p); },
        [this](const QString& p) { KepMentes(p); }, [this] { KepTorles(); }, [this] { showPicture(); });
    KerethezIgazitas = keret.KerethezIgazitas;
    KepPanel = keret.KepPanel;
    Kep = keret.Kep;

    // If a post throws, accept() is not reached and the dialog stays open.
    connect(Rogzites, &QAction::triggered, this, guarded([this] {
                if (RogzitesExecute()) accept();
            }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    // Starts disabled: this class only ever enables it, and the category window's FreshActions
    // sets it both ways.
    Rogzites->setEnabled(false);
    FormCreate();
}

void Tfajta_adatlapForm::Bind(TZQuery* level)
{
    m_level = level;
    platform::ui::bindLineEdit(DBEdit_nev, level, QStringLiteral("lang_0000040e"));
    platform::ui::bindLineEdit(DBEdit_webbolt_nev, level, QStringLiteral("webboltban_nev"));
    platform::ui::bindMemo(DBMemo_leiras, level, QStringLiteral("leiras"));
}

void Tfajta_adatlapForm::KepekNyitas()
{
    TZQuery& q = *Tetel_fajta_KepekZQuery;
    if (editing(q)) q.cancel();
    q.close();
    // Without a bound, open and filled level the code stays 0; the query is opened with it all the
    // same, so the picture area is redrawn in that case too.
    int kod = 0;
    if (m_level && m_level->isActive() && !m_level->isEmpty())
        kod = int(m_level->fieldByName(QStringLiteral("kod")).asInteger());
    q.setParam(QStringLiteral("kod"), kod);
    q.open();
    showPicture();
    updateRogzites();
}

void Tfajta_adatlapForm::FormShow()
{
    // A picture loaded but not saved last time is dropped here.
    platform::ui::runAction([this] { KepekNyitas(); });
}

void Tfajta_adatlapForm::showPicture()
{
    const TZQuery& q = *Tetel_fajta_KepekZQuery;
    // A closed or empty query yields an empty array, so no earlier category's picture is passed
    // on.
    const QByteArray kep = q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("kep")).asBytes() : QByteArray();
    items::mutatKep({KerethezIgazitas, KepPanel, Kep}, kep);
}

void Tfajta_adatlapForm::updateRogzites()
{
    // Only switches on: an idle picture query says nothing about the level query, whose pending
    // edit may have enabled the action.
    if (editing(*Tetel_fajta_KepekZQuery)) Rogzites->setEnabled(true);
}

QSize Tfajta_adatlapForm::BelyegkepMeret()
{
    return IniFunct::ReadThumbnailSize(*m_conn);
}

bool Tfajta_adatlapForm::KepBetoltes(const QString& path)
{
    const std::optional<IniFunct::LoadedPicture> loaded = items::kepfajlBeolvasas(path, *m_conn);
    if (!loaded) return false;
    dmwindows::WaitCursor wait;
    TZQuery& q = *Tetel_fajta_KepekZQuery;
    if (!q.isActive() || q.isEmpty()) return false;
    if (!editing(q)) q.edit();
    q.fieldByName(QStringLiteral("kep")).setValue(loaded->picture);
    // Without a new thumbnail the stored one is kept rather than blanked.
    if (!loaded->thumbnail.isEmpty()) q.fieldByName(QStringLiteral("kep_kicsi")).setValue(loaded->thumbnail);
    showPicture();
    updateRogzites();
    return true;
}

bool Tfajta_adatlapForm::KepMentes(const QString& path)
{
    const TZQuery& q = *Tetel_fajta_KepekZQuery;
    if (!q.isActive() || q.isEmpty()) return false;
    // The bytes come from the current row's field, so a picture loaded but not yet posted is the
    // one written out.
    items::kepfajlIras(path, q.fieldByName(QStringLiteral("kep")).asBytes());
    return true;
}

void Tfajta_adatlapForm::KepTorles()
{
    TZQuery& q = *Tetel_fajta_KepekZQuery;
    if (!q.isActive() || q.isEmpty()) return;
    if (!editing(q)) q.edit();
    q.fieldByName(QStringLiteral("kep")).setNull();
    showPicture();
    updateRogzites();
}

bool Tfajta_adatlapForm::RogzitesExecute()
{
    // Two separate posts, the category row first: if it throws, the picture post is not reached.
    // Failure leaves as an exception, so the result is never false.
    if (m_level && editing(*m_level)) m_level->post();
    if (editing(*Tetel_fajta_KepekZQuery)) Tetel_fajta_KepekZQuery->post();
    return true;
}

void Tfajta_adatlapForm::done(int result)
{
    // accept() and reject() both end here. The question is asked only for a pending change in the
    // level query; a pending picture alone lets the dialog close.
    if (result != Accepted && m_level && editing(*m_level)) {
        bool may = true;
        // Without a callback closing is allowed; a callback that fails counts as a refusal.
        if (!platform::ui::runAction([&] { may = BezarasEngedelyezett ? BezarasEngedelyezett() : true; }))
            may = false;
        // Leaving out the base call keeps the dialog open.
        if (!may) return;
    }
    LumaroForm::done(result);
}
