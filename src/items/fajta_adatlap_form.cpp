#include "items/fajta_adatlap_form.h"

#include <cmath>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "items/fajta_helpers.h"
#include "data/ini_funct_images.h"
#include "data/temp_folder.h"
#include "data/z_query.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::DatasetState;
using platform::ui::guarded;

using fajta::editing;
using fajta::langText;

namespace {

// An override cursor for a scope.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

Tfajta_adatlapForm::Tfajta_adatlapForm(QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(parent)
    , m_conn(conn ? conn : &TDM::instance().ZConnection)
{
    setObjectName(QStringLiteral("fajta_adatlapForm"));
    setWindowTitle(QStringLiteral("Fajta webáruház beállításai"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Tetel_fajta_KepekZQuery = new TZQuery(m_conn, this);
    Tetel_fajta_KepekZQuery->setName(QStringLiteral("Tetel_fajta_KepekZQuery"));
    // Opened by the dialog on the category shown, not with the window.
    Tetel_fajta_KepekZQuery->setTag(-1);
    Tetel_fajta_KepekZQuery->sql().setLines({QStringLiteral("select *"), QStringLiteral("  from tetel_fajtak"),
                                             QStringLiteral("  where kod = :kod")});
    Tetel_fajta_KepekZQuery->setUpdateTable(QStringLiteral("tetel_fajtak"));
    Tetel_fajta_KepekZQuery->setKeyFields({QStringLiteral("kod")});

    addWindowAction(Betoltes, "Betoltes", QStringLiteral("Betöltés"));
    addWindowAction(Mentes, "Mentes", QStringLiteral("Mentés"));
    addWindowAction(Torles, "Torles", QStringLiteral("Törlés"));
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));

    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(Rogzites);
    bar->addAction(Kilepes);
    root->addWidget(bar);
    auto* form = new QFormLayout;
    DBEdit_nev = new QLineEdit(this);
    DBEdit_nev->setObjectName(QStringLiteral("DBEdit_nev"));
    DBEdit_nev->setReadOnly(true);
    DBEdit_webbolt_nev = new QLineEdit(this);
    DBEdit_webbolt_nev->setObjectName(QStringLiteral("DBEdit_webbolt_nev"));
    DBMemo_leiras = new QPlainTextEdit(this);
    DBMemo_leiras->setObjectName(QStringLiteral("DBMemo_leiras"));
    form->addRow(QStringLiteral("Fajta megnevezése:"), DBEdit_nev);
    form->addRow(QStringLiteral("Fajta neve a webáruházban:"), DBEdit_webbolt_nev);
    form->addRow(QStringLiteral("Fajta termék leírása:"), DBMemo_leiras);
    root->addLayout(form);

    auto* picBar = new QToolBar(this);
    picBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    picBar->addAction(Betoltes);
    picBar->addAction(Mentes);
    picBar->addAction(Torles);
    KerethezIgazitas = new QCheckBox(QStringLiteral("Kerethez igazítás"), this);
    KerethezIgazitas->setObjectName(QStringLiteral("KerethezIgazitas"));
    picBar->addWidget(KerethezIgazitas);
    root->addWidget(picBar);
    KepPanel = new QScrollArea(this);
    KepPanel->setObjectName(QStringLiteral("KepPanel"));
    KepPanel->setAlignment(Qt::AlignCenter);
    Kep = new QLabel(KepPanel);
    Kep->setObjectName(QStringLiteral("Kep"));
    KepPanel->setWidget(Kep);
    KepPanel->setMinimumSize(300, 220);
    root->addWidget(KepPanel, 1);

    BetoltendoFajl = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Képfájl betöltés"), QString(),
                                            QStringLiteral("JPEG (*.jpg)"));
    };
    MentendoFajl = [this] {
        QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Képfájl mentés"), QString(),
                                                    QStringLiteral("JPEG (*.jpg)"));
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".JPG");
        return path;
    };

    connect(Betoltes, &QAction::triggered, this, guarded([this] {
                const QString path = BetoltendoFajl ? BetoltendoFajl() : QString();
                if (!path.isEmpty()) KepBetoltes(path);
            }));
    connect(Mentes, &QAction::triggered, this, guarded([this] {
                const QString path = MentendoFajl ? MentendoFajl() : QString();
                if (!path.isEmpty()) KepMentes(path);
            }));
    connect(Torles, &QAction::triggered, this, guarded([this] { KepTorles(); }));
    connect(Rogzites, &QAction::triggered, this, guarded([this] {
                if (RogzitesExecute()) accept();
            }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    connect(KerethezIgazitas, &QCheckBox::toggled, this, [this] { showPicture(); });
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
    QPixmap pix;
    if (q.isActive() && !q.isEmpty()) pix.loadFromData(q.fieldByName(QStringLiteral("kep")).asBytes());
    if (pix.isNull()) {
        Kep->clear();
        Kep->resize(0, 0);
        return;
    }
    if (KerethezIgazitas->isChecked()) {
        KepPanel->setWidgetResizable(true);
        Kep->setScaledContents(true);
    } else {
        KepPanel->setWidgetResizable(false);
        Kep->setScaledContents(false);
        Kep->resize(pix.size());
    }
    Kep->setPixmap(pix);
}

void Tfajta_adatlapForm::updateRogzites()
{
    if (editing(*Tetel_fajta_KepekZQuery)) Rogzites->setEnabled(true);
}

QSize Tfajta_adatlapForm::BelyegkepMeret()
{
    QSize size(150, 150);
    try {
        // The webshop settings belong to a customer's module: without its
        // table the thumbnails are 150 x 150.
        const platform::db::Result t
            = m_conn->exec(QStringLiteral("SELECT to_regclass('_59_webaruhaz_beallitas') IS NOT NULL"));
        if (t.rowCount() == 0 || !t.asBool(0, 0)) return size;
        const platform::db::Result r = m_conn->exec(QStringLiteral(
            "SELECT belyegkep_meret_vizszintes::text, belyegkep_meret_fuggoleges::text"
            "  FROM _59_webaruhaz_beallitas ORDER BY kod LIMIT 1"));
        if (r.rowCount() == 0) return size;
        bool ok = false;
        const int w = r.asString(0, 0).trimmed().toInt(&ok);
        if (ok && w > 0) size.setWidth(w);
        const int h = r.asString(0, 1).trimmed().toInt(&ok);
        if (ok && h > 0) size.setHeight(h);
    } catch (const std::exception&) {
        return QSize(150, 150);
    }
    return size;
}

bool Tfajta_adatlapForm::KepBetoltes(const QString& path)
{
    // Something that is no picture changes nothing.
    if (!IniFunct::IsReadablePicture(path)) throw IniFunct::EJpegError(path);
    const platform::db::Result s
        = m_conn->exec(QStringLiteral("SELECT tetel_kep_max_meret, tetel_kep_atmeretezes FROM _setup_main LIMIT 1"));
    const qint64 limit = s.rowCount() && !s.isNull(0, 0) ? s.asInteger(0, 0) * 1024 : 0;
    const int atmeretezes = s.rowCount() && !s.isNull(0, 1) ? int(s.asInteger(0, 1)) : 0;
    QString file = path;
    qint64 size = QFileInfo(file).size();
    if (size > limit && atmeretezes > 0) {
        const QString shrunk = IniFunct::GetTempDir() + QStringLiteral("atmeretezett.jpg");
        QFile::remove(shrunk);
        const int height = int(std::lround(atmeretezes * 2.0 / 3.0));
        if (IniFunct::ResizeJpegFile(file, shrunk, atmeretezes, height)) {
            file = shrunk;
            size = QFileInfo(file).size();
        }
    }
    if (size > limit) {
        platform::ui::showMessage(
            QStringLiteral("A betöltendő fájl mérete nagyobb a beállítások oldalon megadott maximális fájlméretnél!"),
            QStringLiteral("Túl nagy fájl hiba..."));
        return false;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw IniFunct::EJpegError(path);
    const QByteArray bytes = in.readAll();
    WaitCursor wait;
    TZQuery& q = *Tetel_fajta_KepekZQuery;
    if (!q.isActive() || q.isEmpty()) return false;
    if (!editing(q)) q.edit();
    q.fieldByName(QStringLiteral("kep")).setValue(bytes);
    const QSize thumb = BelyegkepMeret();
    const QString kicsi = IniFunct::GetTempDir() + QStringLiteral("kicsi.jpg");
    QFile::remove(kicsi);
    bool made = false;
    try {
        made = IniFunct::ResizeJpegFile(file, kicsi, thumb.width(), thumb.height());
    } catch (const IniFunct::EJpegError&) {
        made = false;
    }
    if (made) {
        QFile small(kicsi);
        if (small.open(QIODevice::ReadOnly)) q.fieldByName(QStringLiteral("kep_kicsi")).setValue(small.readAll());
    }
    showPicture();
    updateRogzites();
    return true;
}

bool Tfajta_adatlapForm::KepMentes(const QString& path)
{
    const TZQuery& q = *Tetel_fajta_KepekZQuery;
    if (!q.isActive() || q.isEmpty()) return false;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::UserError(QStringLiteral("A fájl nem írható: ") + path);
    out.write(q.fieldByName(QStringLiteral("kep")).asBytes());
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
    if (m_level && editing(*m_level)) m_level->post();
    if (editing(*Tetel_fajta_KepekZQuery)) Tetel_fajta_KepekZQuery->post();
    return true;
}

void Tfajta_adatlapForm::done(int result)
{
    if (result != Accepted && m_level && editing(*m_level)) {
        bool may = true;
        if (!platform::ui::runAction([&] { may = BezarasEngedelyezett ? BezarasEngedelyezett() : true; }))
            may = false;
        if (!may) return;
    }
    LumaroForm::done(result);
}
