/*
 * Builds the register window of printed forms: a master list with tabs for a form's basic data,
 * its page tiles and its variables. The current row of the editor's query drives the tabs: kovet
 * compares its key with m_kovetett and rereads pages and variables only when they differ, so
 * setting m_kovetett to -1 forces a reread. Basic data is bound to the query, while page and
 * variable changes are written separately, after a check of the user's rights. At most one changed
 * variable row waits, in m_modositottSor, and it is written before the window moves on.
 */
#include "printing/forms/window/nyomtatvany_edit_form.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/lang_service.h"
#include "data/ini_funct_nyomtatvany.h"
#include "data/ini_funct_office.h"
#include "masters/memo_editor_form.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"
#include "printing/forms/nyomtatvany_torzs.h"

using master::Right;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::guarded;

namespace printing::forms {

namespace {

const QString kNaplo = QStringLiteral("NYOMTATVANY");
const QString kBelsoKod = QStringLiteral("Belső nyomtatványok kódjai nem módosíthatók!");

// Gives a column as text, flags included; callers turn a flag back with toInt, which makes 0 of an
// empty text.
QString mezo(const Dataset& q, const char* nev) { return q.fieldByName(QLatin1String(nev)).asString(); }

// The variable grid's columns.
enum MezoOszlop { OszlopNev, OszlopValtozonev, OszlopTipus, OszlopAlapertelmezett, OszlopValaszthatok };

// The variable types as the entry window knows them.
const QStringList kTipusok = {QStringLiteral("SZÖVEG"),  QStringLiteral("VALÓS SZÁM"), QStringLiteral("EGÉSZ SZÁM"),
                              QStringLiteral("DÁTUM"),   QStringLiteral("LAP"),        QStringLiteral("R.SZÖVEG"),
                              QStringLiteral("ÚJ SOR")};

// Cell editors of the variable grid: no longer than the column takes, and
// the type offered from its list and kept upper-case.
class MezoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The combo is editable, so a type may also be typed. The limit of 10 characters just fits
        // the longest names offered, such as "VALÓS SZÁM".
        if (index.column() == OszlopTipus) {
            auto* c = new QComboBox(parent);
            c->setEditable(true);
            c->addItems(kTipusok);
            c->lineEdit()->setMaxLength(10);
            return c;
        }
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        // The base class chooses the editor by the cell's data, so the limit is set only when it
        // is a line edit.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(index.column() == OszlopAlapertelmezett ? 200 : 120);
        return w;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // In an editable combo this shows a stored type even when it is not in the list.
            c->setCurrentText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // Typed text is cleaned before it reaches the cell: "lap " is stored as "LAP".
            model->setData(index, c->currentText().trimmed().toUpper());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

// ---- a page's tile --------------------------------------------------------------------

OldalCsempe::OldalCsempe(int lapKod, int lap, const QString& megjegyzes, QWidget* parent)
    : QFrame(parent), LapKod(lapKod), m_lap(lap), m_megjegyzes(megjegyzes)
{
    // The page's key makes the tile's object name differ from the others, for example Oldal_12;
    // the two fields inside have the same names in every tile.
    setObjectName(QStringLiteral("Oldal_%1").arg(lapKod));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);
    Lap = new QSpinBox(this);
    Lap->setObjectName(QStringLiteral("Lap"));
    // The range comes before the value, because a spin box starts with a maximum of 99 and would
    // cut page number 120 down to it.
    Lap->setRange(1, 32767);
    Lap->setSuffix(QStringLiteral(". oldal"));
    Lap->setValue(lap);
    Megjegyzes = new QLineEdit(megjegyzes, this);
    Megjegyzes->setObjectName(QStringLiteral("Megjegyzes"));
    Megjegyzes->setMaxLength(40);
    l->addWidget(Lap);
    l->addWidget(Megjegyzes);
    // editingFinished comes on Enter and again when the field loses focus, so kesz can run twice
    // for one change and has to recognise the second call.
    connect(Lap, &QSpinBox::editingFinished, this, &OldalCsempe::kesz);
    connect(Megjegyzes, &QLineEdit::editingFinished, this, &OldalCsempe::kesz);
}

void OldalCsempe::kesz()
{
    // Leaving a field unchanged writes nothing.
    if (Lap->value() == m_lap && Megjegyzes->text() == m_megjegyzes) return;
    // The new values are remembered before the signal goes out, so a repeated call finds no
    // difference. If the change is refused, the window rebuilds the tiles from the stored values.
    m_lap = Lap->value();
    m_megjegyzes = Megjegyzes->text();
    emit modositva(LapKod, m_lap, m_megjegyzes);
}

void OldalCsempe::jelol(bool piros)
{
    QPalette p = Lap->palette();
    // The normal colour is taken from the tile's palette, since the spin box's own may still be
    // red from the last call.
    p.setColor(QPalette::Text, piros ? QColor(Qt::red) : palette().color(QPalette::Text));
    Lap->setPalette(p);
}

void OldalCsempe::enterEvent(QEnterEvent* event)
{
    jelol(true);
    QFrame::enterEvent(event);
}

void OldalCsempe::leaveEvent(QEvent* event)
{
    jelol(false);
    QFrame::leaveEvent(event);
}

void OldalCsempe::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The tile goes on handling the event after this signal, so a receiver must not destroy it
    // meanwhile; the window therefore connects through the event queue.
    emit szovegSzerkesztes(LapKod);
    QFrame::mouseDoubleClickEvent(event);
}

// Describes the register to the master window. It is called while the base class is still being
// constructed, so it must not rely on members of this window.
master::MasterProfile TNyomtatvanyEditForm::Profile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("NyomtatvanyEditForm");
    p.caption = QStringLiteral("Nyomtatványok");
    p.queryName = QStringLiteral("Doc_fejZQuery");
    p.sql = NyomtatvanyTorzs::RegiszterSql();
    p.orderLine = 10;
    p.table = QStringLiteral("doc_fej");
    p.rightsKey = QStringLiteral("nyomtatvanyedit");
    p.logCategory = kNaplo;
    p.logFields = {QStringLiteral("azonosito"), QStringLiteral("nev")};
    // A new form passes this check untouched, because the newRecord hook fills in "névtelen" as
    // its name.
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    // One default among the letterheads and one among the other forms: the
    // previous one loses the flag in the write's own transaction (the
    // database allows one of each kind).
    p.defaultRow = master::DefaultRowKind::PerGroup;
    p.defaultGroupField = QStringLiteral("fejlec");
    p.reportNumber = 25;
    p.reportTitle = QStringLiteral("Nyomtatványok");
    p.reportSubtitle = QStringLiteral("/ részletezés /");
    p.reportColumns = {{QStringLiteral("Kód"), QStringLiteral("azonosito")},
                       {QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Leírás"), QStringLiteral("leiras")}};
    p.helpPage = 213;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("besorolas"), QStringLiteral("Név:")},
                 {QStringLiteral("leiras"), QStringLiteral("Leírás:"), true, true},
                 {QStringLiteral("azonosito"), QStringLiteral("Kód:")}};
    p.firstField = QStringLiteral("nev");
    p.columns = master::gridColumns({{QStringLiteral("azonosito"), QStringLiteral("Kód")},
                                     {QStringLiteral("nev"), QStringLiteral("Név")},
                                     {QStringLiteral("leiras"), QStringLiteral("Leírás")}});
    return p;
}

// Sets the editor's hooks first, then builds the tabs, and connects the query's signals last:
// kovet and gombokAllapota use widgets of all three tabs, which must exist by the time a signal
// arrives.
TNyomtatvanyEditForm::TNyomtatvanyEditForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), {}, parent, conn)
    , m_dm(dm)
{
    master::MasterEditor& ed = editor();
    Dataset& q = ed.query();
    auto& h = ed.hooks();
    h.beforeOpen = [this](master::MasterEditor& e, platform::db::Query& query) {
        // Pick mode lists the forms in use of the asked kind only.
        const bool pick = e.KivalasztoMod;
        query.sql().setLine(7, pick ? QStringLiteral(" and fejlec = :fejlecszuro") : QString());
        query.sql().setLine(8, pick ? QStringLiteral(" and hasznalatban = 1") : QString());
        if (pick) query.setParam(QStringLiteral("fejlecszuro"), FejlecSzuro);
    };
    h.newRecord = [](master::MasterEditor& e) {
        Dataset& row = e.query();
        // A new form starts in use and with a letterhead on its first page, but is itself neither
        // a letterhead, nor a default, nor A5.
        row.fieldByName(QStringLiteral("nev")).setValue(QStringLiteral("névtelen"));
        row.fieldByName(QStringLiteral("alapertelmezett")).setValue(0);
        row.fieldByName(QStringLiteral("hasznalatban")).setValue(1);
        row.fieldByName(QStringLiteral("fejlec_kapcsolodik")).setValue(1);
        row.fieldByName(QStringLiteral("fejlec")).setValue(0);
        row.fieldByName(QStringLiteral("a5_meretu")).setValue(0);
        row.fieldByName(QStringLiteral("leiras")).setValue(QString());
    };
    // A code that counts as internal is never given to a form, and an
    // internal form keeps its code.
    h.checks = [](master::MasterEditor& e) {
        const platform::db::Field& kod = e.query().fieldByName(QStringLiteral("azonosito"));
        const bool uj = e.query().state() == DatasetState::Insert;
        // A row being inserted has no earlier code, so the comparison below is with an empty text
        // and a new form left without a code passes.
        const QString regi = uj ? QString() : kod.oldValue().toString();
        // An unchanged code is accepted before the internal check, which is what lets an internal
        // form be saved with a new name.
        if (kod.asString() == regi) return;
        if (!NyomtatvanyTorzs::KodModosithato(kod.asString()) || BelsoNyomtatvany(regi)) {
            platform::ui::showMessage(kBelsoKod);
            // Returning would let the write go on, so the refusal leaves by an exception after its
            // message.
            throw platform::db::SilentAbort();
        }
    };
    // The values of the picked row that accompany its key; Valasztas leaves them in
    // ValasztottAdatok. Flags are given as numbers.
    h.pickExtras = [](master::MasterEditor& e) {
        const Dataset& r = e.query();
        return QVariantMap{{QStringLiteral("nev"), mezo(r, "nev")},
                           {QStringLiteral("azonosito"), mezo(r, "azonosito")},
                           {QStringLiteral("fejlec_kapcsolodik"), mezo(r, "fejlec_kapcsolodik").toInt()},
                           {QStringLiteral("fejlec"), mezo(r, "fejlec").toInt()},
                           {QStringLiteral("alapertelmezett"), mezo(r, "alapertelmezett").toInt()},
                           {QStringLiteral("hasznalatban"), mezo(r, "hasznalatban").toInt()}};
    };

    // A new form may start from the default forms: the question follows the
    // insert, whichever road started it.
    disconnect(Ujtetel, &QAction::triggered, this, nullptr);
    // With the earlier connection still in place, one trigger would start two inserts: that one
    // and the one in UjNyomtatvany.
    connect(Ujtetel, &QAction::triggered, this, guarded([this] { UjNyomtatvany(); }));
    DBGridMAIN->installEventFilter(this);

    addWindowAction(Teszt, "Teszt", QStringLiteral("Teszt"));
    // The toolbar is looked up by its object name; if there is none, the action is still reachable
    // from the popup menu.
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ActionToolBar1"))) bar->addAction(Teszt);
    PopupMenu->addAction(Teszt);
    connect(Teszt, &QAction::triggered, this, guarded([this] { TesztNyomtatas(); }));
    connect(DBGridMAIN, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) {
                // In pick mode a double click must not start a test print.
                if (!editor().KivalasztoMod) TesztNyomtatas();
            }));

    // -- "Alap adatok" -----------------------------------------------------------------
    Check_Hasznalatban = new QCheckBox(QStringLiteral("Használatban"), this);
    Check_Hasznalatban->setObjectName(QStringLiteral("Check_Hasznalatban"));
    platform::ui::bindCheckBox(Check_Hasznalatban, &q, QStringLiteral("hasznalatban"));
    addEditRow(QString(), Check_Hasznalatban, QStringLiteral("hasznalatban"));

    Lapok = new QTabWidget(this);
    Lapok->setObjectName(QStringLiteral("Lapok"));
    auto* alap = new QWidget(Lapok);
    auto* al = new QVBoxLayout(alap);
    // Makes a line edit, stores it in the member passed by reference and ties it to a field of the
    // query, so typing edits the current form's row.
    const auto sor = [&](QLineEdit*& e, const char* nev, const char* field) {
        e = new QLineEdit(alap);
        e->setObjectName(QLatin1String(nev));
        platform::ui::bindLineEdit(e, &q, QLatin1String(field));
        al->addWidget(e);
    };
    const auto jelolo = [&](QCheckBox*& c, const char* nev, const QString& felirat, const char* field) {
        c = new QCheckBox(felirat, alap);
        c->setObjectName(QLatin1String(nev));
        platform::ui::bindCheckBox(c, &q, QLatin1String(field));
        al->addWidget(c);
    };
    sor(Edit_Nev, "FirstField", "nev");
    Edit_Nev->setPlaceholderText(QStringLiteral("Név:"));
    sor(Edit_Kod, "Edit_Kod", "azonosito");
    Edit_Kod->setPlaceholderText(QStringLiteral("Kód:"));
    sor(Edit_Leiras, "Edit_Leiras", "leiras");
    Edit_Leiras->setPlaceholderText(QStringLiteral("Leírás:"));
    jelolo(Check_Fejlec, "Check_Fejlec", QStringLiteral("EZ fejléc nyomtatvány"), "fejlec");
    jelolo(Check_FejlecKapcsolodik, "Check_FejlecKapcsolodik", QStringLiteral("Első lapon fejléc legyen"),
           "fejlec_kapcsolodik");
    jelolo(Check_Alapertelmezett, "Check_Alapertelmezett", QStringLiteral("Alapértelmezett"), "alapertelmezett");
    jelolo(Check_A5, "Check_A5", QStringLiteral("A5 méretű (felezett)"), "a5_meretu");
    // Adding the button to this layout moves it into the first tab, so it is seen only together
    // with the basic data it belongs to. It may be null.
    if (RogzitesButton) al->addWidget(RogzitesButton);
    al->addStretch(1);
    Lapok->addTab(alap, QStringLiteral("Alap adatok"));

    // -- "Oldalak" ----------------------------------------------------------------------
    auto* oldalLap = new QWidget(Lapok);
    auto* ol = new QVBoxLayout(oldalLap);
    Oldalak = new QListWidget(oldalLap);
    Oldalak->setObjectName(QStringLiteral("Oldalak"));
    Oldalak->setViewMode(QListView::IconMode);
    Oldalak->setFlow(QListView::LeftToRight);
    Oldalak->setWrapping(true);
    Oldalak->setResizeMode(QListView::Adjust);
    Oldalak->setGridSize(QSize(150, 72));
    ol->addWidget(Oldalak, 1);
    auto* ob = new QHBoxLayout;
    const auto gomb = [this](QToolButton*& b, QWidget* host, const char* nev, const QString& felirat) {
        b = new QToolButton(host);
        b->setObjectName(QLatin1String(nev));
        b->setText(felirat);
        b->setToolTip(felirat);
    };
    gomb(UjOldal, oldalLap, "UjOldal", QStringLiteral("Új oldal"));
    gomb(OldalTorles, oldalLap, "OldalTorles", QStringLiteral("Oldal törlése"));
    ob->addWidget(UjOldal);
    ob->addWidget(OldalTorles);
    ob->addStretch(1);
    ol->addLayout(ob);
    Lapok->addTab(oldalLap, QStringLiteral("Oldalak"));
    connect(UjOldal, &QToolButton::clicked, this, guarded([this] { OldalHozzaadas(); }));
    connect(OldalTorles, &QToolButton::clicked, this, guarded([this] { OldalTorlese(); }));

    // -- "Definált mezők" -----------------------------------------------------------------
    auto* mezoLap = new QWidget(Lapok);
    auto* ml = new QVBoxLayout(mezoLap);
    // The five columns follow the order of MezoOszlop, and mezokOlvasasa fills them by the same
    // indices; a new column has to be added in all of these places.
    Mezok = new QTableWidget(0, 5, mezoLap);
    Mezok->setObjectName(QStringLiteral("Mezok"));
    Mezok->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("Változónév"), QStringLiteral("Típus"),
                                      QStringLiteral("Alapértelmezett"), QStringLiteral("Választhatók")});
    Mezok->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    // A view does not own its delegate, so the grid is made its parent to have it deleted with the
    // grid.
    Mezok->setItemDelegate(new MezoDelegate(Mezok));
    Mezok->setSelectionBehavior(QAbstractItemView::SelectRows);
    Mezok->setSelectionMode(QAbstractItemView::SingleSelection);
    Mezok->verticalHeader()->hide();
    ml->addWidget(Mezok, 1);
    auto* mb = new QHBoxLayout;
    gomb(UjMezo, mezoLap, "UjMezo", QStringLiteral("Új mező"));
    gomb(MezoTorles, mezoLap, "MezoTorles", QStringLiteral("Mező törlése"));
    gomb(MezoFel, mezoLap, "MezoFel", QStringLiteral("Fel"));
    gomb(MezoLe, mezoLap, "MezoLe", QStringLiteral("Le"));
    gomb(MezoRogzites, mezoLap, "MezoRogzites", QStringLiteral("Rögzítés"));
    gomb(MezoMegse, mezoLap, "MezoMegse", QStringLiteral("Mégse"));
    for (QToolButton* b : {UjMezo, MezoTorles, MezoRogzites, MezoMegse, MezoFel, MezoLe}) mb->addWidget(b);
    mb->addStretch(1);
    ml->addLayout(mb);
    Lapok->addTab(mezoLap, QStringLiteral("Definált mezők"));
    connect(UjMezo, &QToolButton::clicked, this, guarded([this] { MezoHozzaadas(); }));
    connect(MezoTorles, &QToolButton::clicked, this, guarded([this] { MezoTorlese(); }));
    connect(MezoFel, &QToolButton::clicked, this, guarded([this] { MezoMozgatas(true); }));
    connect(MezoLe, &QToolButton::clicked, this, guarded([this] { MezoMozgatas(false); }));
    connect(MezoRogzites, &QToolButton::clicked, this, guarded([this] { MezoRogzit(); }));
    connect(MezoMegse, &QToolButton::clicked, this, guarded([this] { MezoElvet(); }));
    connect(Mezok, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // The grid also reports cells set by code; without the flag, loading a form would mark its
        // rows as changed by the user.
        if (!m_mezoToltes) mezoValtozott(it->row());
    });
    // A row with changes is written when the grid leaves it.
    connect(Mezok, &QTableWidget::currentCellChanged, this, guarded([this](int sor, int, int elozo, int) {
                // Moving within a row keeps the change waiting: from column 0 to 1 of row 2
                // nothing is written, from row 2 to row 3 it is.
                if (m_modositottSor >= 0 && elozo == m_modositottSor && sor != elozo) MezoRogzit();
                gombokAllapota();
            }));
    connect(Mezok, &QTableWidget::cellDoubleClicked, this, guarded([this](int sor, int oszlop) {
                // The cells of this column cannot be edited in place, so a double click opens the
                // list of choices instead.
                if (oszlop == OszlopValaszthatok) Valaszthatok(sor);
            }));

    if (auto* also = qobject_cast<QVBoxLayout*>(Panel_Also->layout())) also->insertWidget(1, Lapok, 1);

    // The pages and variables follow the current form.
    connect(&q, &Dataset::currentChanged, this, guarded([this](int) { kovet(); }));
    connect(&q, &Dataset::rowsReset, this, guarded([this] { kovet(); }));
    connect(&q, &Dataset::stateChanged, this, guarded([this](DatasetState st) {
                // Back in browsing, an edit or insert has ended and the key alone does not tell
                // whether the contents are the same; forgetting it makes kovet read them again.
                if (st == DatasetState::Browse) m_kovetett = -1;
                kovet();
            }));
}

// Key of the current form, or 0 when the query is closed or empty or a new row is not yet saved.
// Callers take 0 as no form, since pages and variables need a stored form to belong to.
int TNyomtatvanyEditForm::AktualisKod() const
{
    const Dataset& q = editor().query();
    if (!q.isActive() || q.isEmpty() || q.state() == DatasetState::Insert) return 0;
    return int(q.fieldByName(QStringLiteral("kod")).asInteger());
}

// Names the form in log entries as code and name, for example "A12; Szerződés".
QString TNyomtatvanyEditForm::formaNeve() const
{
    const Dataset& q = editor().query();
    return mezo(q, "azonosito") + QStringLiteral("; ") + mezo(q, "nev");
}

// Checks a right and tells the user itself when it is missing, so callers simply stop. They test
// it last, after making sure there is something to work on, so that the message does not appear
// for an action that could not happen anyway.
bool TNyomtatvanyEditForm::jog(Right right)
{
    if (editor().hasRight(right)) return true;
    QString szoveg;
    langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), szoveg,
                                QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    platform::ui::showMessage(szoveg);
    return false;
}

void TNyomtatvanyEditForm::kovet()
{
    const int kod = AktualisKod();
    // During an insert the key is 0, so a new row does not count as internal and its fields stay
    // open.
    const bool belso = kod && BelsoNyomtatvany(mezo(editor().query(), "azonosito"));
    // An internal form keeps its code, description, kind and flags; its
    // name and pages may change.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_Kod, Edit_Leiras, Check_Hasznalatban, Check_Fejlec,
                                                       Check_Alapertelmezett})
        w->setEnabled(!belso);
    // Index 2 is the tab of the variables, so the order in which the constructor adds the tabs
    // matters here. An internal form's variables are locked as a whole, and a user standing on
    // that tab is taken to the first one.
    Lapok->widget(2)->setEnabled(!belso);
    if (belso && Lapok->currentIndex() == 2) Lapok->setCurrentIndex(0);
    // The enabling above comes before this return, so it is refreshed even when the form is the
    // same; only the costlier rereading is skipped.
    if (kod == m_kovetett) return;
    // Moving to another form leaves the variable row being edited.
    if (m_modositottSor >= 0) MezoRogzit();
    // Noted before the two reads, so that a signal leading back here meanwhile finds the form
    // already followed.
    m_kovetett = kod;
    oldalakOlvasasa(kod);
    mezokOlvasasa(kod);
}

void TNyomtatvanyEditForm::oldalakOlvasasa(int fejKod)
{
    // This drops the tiles along with their items, so it must not run while a tile is still
    // sending a signal; changes made in a tile go through ujraOldalak instead.
    Oldalak->clear();
    if (!fejKod) return gombokAllapota();
    for (const NyomtatvanyTorzs::Lap& l : NyomtatvanyTorzs::Lapok(editor().connection(), fejKod)) {
        const int lapKod = l.kod;
        auto* it = new QListWidgetItem(Oldalak);
        // The item carries the page's key in UserRole and its number in the next role; Csempe and
        // OldalTorlese read them back from there.
        it->setData(Qt::UserRole, lapKod);
        it->setData(Qt::UserRole + 1, l.lap);
        auto* csempe = new OldalCsempe(lapKod, l.lap, l.megjegyzes);
        // Six pixels less than the grid each way, so 144 by 66 in a cell of 150 by 72, which
        // leaves a gap between tiles.
        it->setSizeHint(Oldalak->gridSize() - QSize(6, 6));
        // The list takes ownership of the tile here, which is why it was created without a parent.
        Oldalak->setItemWidget(it, csempe);
        // The list is rebuilt after the tile's own signal has returned.
        connect(csempe, &OldalCsempe::modositva, this,
                guarded([this](int k, int lap, const QString& m) { OldalModositas(k, lap, m); }), Qt::QueuedConnection);
        connect(csempe, &OldalCsempe::szovegSzerkesztes, this, guarded([this](int k) { OldalSzoveg(k); }),
                Qt::QueuedConnection);
        // Working in a tile makes its page the current one (for deleting).
        const auto aktiv = [this, it] { Oldalak->setCurrentItem(it); };
        // The field is the context of its connection to the application object, so the connection
        // ends when the field is destroyed.
        for (QWidget* w : std::initializer_list<QWidget*>{csempe->Lap, csempe->Megjegyzes})
            connect(qApp, &QApplication::focusChanged, w, [w, aktiv](QWidget*, QWidget* most) {
                // Focus can also land on a widget inside the field, hence the ancestor test; the
                // pointer is null when no widget has the focus.
                if (most == w || (most && w->isAncestorOf(most))) aktiv();
            });
    }
    gombokAllapota();
}

// Rereads the pages once control is back in the event loop. The key is remembered, and if the user
// has moved to another form by then nothing is done, as kovet reads the pages of the new one.
void TNyomtatvanyEditForm::ujraOldalak()
{
    const int kod = AktualisKod();
    QTimer::singleShot(0, this, [this, kod] {
        if (AktualisKod() == kod) oldalakOlvasasa(kod);
    });
}

// Finds a page's tile by the page's key; null when the page is not in the list.
OldalCsempe* TNyomtatvanyEditForm::Csempe(int lapKod) const
{
    for (int i = 0; i < Oldalak->count(); ++i)
        if (Oldalak->item(i)->data(Qt::UserRole).toInt() == lapKod)
            return qobject_cast<OldalCsempe*>(Oldalak->itemWidget(Oldalak->item(i)));
    return nullptr;
}

void TNyomtatvanyEditForm::OldalModositas(int lapKod, int lap, const QString& megjegyzes)
{
    const int kod = AktualisKod();
    if (!kod) return;
    if (jog(Right::Edit))
        NyomtatvanyTorzs::LapModositas(editor().connection(), kod, lapKod, lap, megjegyzes);
    // Pages are listed by number: a new number moves the tile; a refused
    // change shows the stored values again.
    ujraOldalak();
}

// Edits the text of one page in an external editor, through a query of its own on the editor's
// connection, so the register's current row is not touched.
void TNyomtatvanyEditForm::OldalSzoveg(int lapKod)
{
    const int kod = AktualisKod();
    if (!kod || !jog(Right::Edit)) return;
    platform::db::Query lap(&editor().connection());
    NyomtatvanyTorzs::LapSzovegNyit(lap, kod, lapKod);
    // No row was found for this page of this form, so there is nothing to edit.
    if (lap.isEmpty()) return;
    const QString cim = mezo(editor().query(), "azonosito") + QStringLiteral(" - ") + mezo(editor().query(), "nev")
                        + QStringLiteral(" nyomtatvány");
    // Only the result 2 posts the text; with any other the query is closed and nothing is written.
    if (IniFunct::EditRtfInWordPad(cim, lap.fieldByName(QStringLiteral("rtf"))) == 2) lap.post();
    lap.close();
}

// Fills the variable grid for a form and selects the variable whose key is kivalasztott, or the
// first row when that key is not found. A waiting change is dropped, so callers write or discard
// it first.
void TNyomtatvanyEditForm::mezokOlvasasa(int fejKod, int kivalasztott)
{
    m_mezoToltes = true;
    // Cleared before the rows are removed: removing them can move the current cell, and the
    // handler of that signal would otherwise try to write a row that is going away.
    m_modositottSor = -1;
    // Kept apart from AktualisKod because the query may already stand on another form when a
    // change of these rows is written.
    m_mezoFej = fejKod;
    Mezok->setRowCount(0);
    if (fejKod) {
        const std::vector<NyomtatvanyTorzs::Valtozo> valtozok = NyomtatvanyTorzs::Valtozok(editor().connection(), fejKod);
        const int sorDb = int(valtozok.size());
        Mezok->setRowCount(sorDb);
        for (int i = 0; i < sorDb; ++i) {
            const NyomtatvanyTorzs::Valtozo& v = valtozok[size_t(i)];
            for (int c = 0; c < 5; ++c) Mezok->setItem(i, c, new QTableWidgetItem(v.szovegek.value(c)));
            // The variable's key travels with the first cell; selecting, saving, moving and
            // deleting take it from there.
            Mezok->item(i, 0)->setData(Qt::UserRole, v.kod);
            // The choices are edited in the memo editor only.
            QTableWidgetItem* valaszthatok = Mezok->item(i, OszlopValaszthatok);
            QString sorok = v.szovegek.value(4);
            sorok.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // The cell holds the choices twice: one per line in UserRole, which is what gets
            // saved, and joined by commas for display. "A\r\nB" is kept as "A\nB" and shown as "A,
            // B". The shown text could not be split back if a choice contained a comma.
            valaszthatok->setData(Qt::UserRole, sorok);
            valaszthatok->setText(QString(sorok).replace(u'\n', QStringLiteral(", ")));
            valaszthatok->setFlags(valaszthatok->flags() & ~Qt::ItemIsEditable);
        }
        m_mezoToltes = false;
        for (int i = 0; i < sorDb; ++i)
            if (valtozok[size_t(i)].kod == kivalasztott) Mezok->setCurrentCell(i, 0);
        // Reached with no current row when no key matched, as after a deletion, where kivalasztott
        // names no variable.
        if (Mezok->rowCount() && Mezok->currentRow() < 0) Mezok->setCurrentCell(0, 0);
    }
    m_mezoToltes = false;
    gombokAllapota();
}

void TNyomtatvanyEditForm::mezoValtozott(int sor)
{
    // An item that is not in the grid reports row -1.
    if (sor < 0) return;
    if (QTableWidgetItem* t = Mezok->item(sor, OszlopTipus); t && t->text() != t->text().toUpper()) {
        // Setting the text raises the same signal again; the flag keeps it from calling back into
        // this method.
        m_mezoToltes = true;
        t->setText(t->text().toUpper());
        m_mezoToltes = false;
    }
    m_modositottSor = sor;
    gombokAllapota();
}

// Writes the waiting variable row, if there is one. True means the caller may go on, also when
// nothing was waiting; false means the right to edit is missing and the change is being discarded.
bool TNyomtatvanyEditForm::MezoRogzit()
{
    const int sor = m_modositottSor;
    // The form the rows were read for, not the current one. When the user goes from form 5 to form
    // 8 with a change waiting, AktualisKod already gives 8 here while the row belongs to 5.
    const int kod = m_mezoFej;
    if (sor < 0 || sor >= Mezok->rowCount() || !kod) {
        m_modositottSor = -1;
        return true;
    }
    if (!jog(Right::Edit)) {
        MezoElvet();
        return false;
    }
    const auto szoveg = [this, sor](int oszlop) { return Mezok->item(sor, oszlop)->text(); };
    // The choices come from the cell's data rather than its text, which is only the comma-joined
    // display.
    NyomtatvanyTorzs::ValtozoModositas(editor().connection(), kod, Mezok->item(sor, 0)->data(Qt::UserRole).toInt(),
                                       {szoveg(OszlopNev), szoveg(OszlopValtozonev), szoveg(OszlopTipus),
                                        szoveg(OszlopAlapertelmezett),
                                        Mezok->item(sor, OszlopValaszthatok)->data(Qt::UserRole).toString()});
    // Cleared after the write, so an exception from it leaves the row marked and the change can be
    // saved again.
    m_modositottSor = -1;
    gombokAllapota();
    return true;
}

// Discards the waiting change by reading the stored rows again, keeping the selection on the same
// variable.
void TNyomtatvanyEditForm::MezoElvet()
{
    if (m_modositottSor < 0) return;
    const int sor = Mezok->currentRow();
    // The selection is remembered by key, because row numbers may not be the same after the
    // reread.
    const int kivalasztott = sor >= 0 && Mezok->item(sor, 0) ? Mezok->item(sor, 0)->data(Qt::UserRole).toInt() : 0;
    // Rebuilt after the grid's own signal has returned.
    m_modositottSor = -1;
    const int kod = AktualisKod();
    QTimer::singleShot(0, this, [this, kod, kivalasztott] {
        if (AktualisKod() == kod) mezokOlvasasa(kod, kivalasztott);
    });
}

void TNyomtatvanyEditForm::Valaszthatok(int sor)
{
    if (sor < 0 || sor >= Mezok->rowCount() || !AktualisKod()) return;
    QTableWidgetItem* it = Mezok->item(sor, OszlopValaszthatok);
    QStringList sorok = it->data(Qt::UserRole).toString().split(u'\n', Qt::SkipEmptyParts);
    if (!TMemo_editorForm::edit(sorok, QStringLiteral("Választható sorok listája"), this)) return;
    const QString szoveg = sorok.join(u'\n');
    // Accepting the editor without a change leaves the row unmarked, so nothing is written for it.
    if (szoveg == it->data(Qt::UserRole).toString()) return;
    // The stored lines and the shown text must change together, since MezoRogzit saves the former
    // and the user sees the latter.
    it->setData(Qt::UserRole, szoveg);
    it->setText(QString(szoveg).replace(u'\n', QStringLiteral(", "))); // notes the row as changed
}

// Sets the buttons of both the pages and the variables from the current form, the selection and
// the waiting change. It has to be called after a change to any of these.
void TNyomtatvanyEditForm::gombokAllapota()
{
    const bool van = AktualisKod() != 0;
    UjOldal->setEnabled(van);
    OldalTorles->setEnabled(van && Oldalak->count() > 0);
    UjMezo->setEnabled(van);
    const int sor = Mezok->currentRow();
    MezoTorles->setEnabled(van && sor >= 0);
    MezoRogzites->setEnabled(van && m_modositottSor >= 0);
    MezoMegse->setEnabled(van && m_modositottSor >= 0);
    // Rows are listed by position: the first has none above, the last none below.
    MezoFel->setEnabled(van && sor > 0);
    // With three rows the last has index 2, which is not below 2, so it cannot move down.
    MezoLe->setEnabled(van && sor >= 0 && sor < Mezok->rowCount() - 1);
}

// Begins an ordinary insert, then offers to build the form from the default one instead. Answering
// anything but yes leaves the begun row open for typing.
void TNyomtatvanyEditForm::UjNyomtatvany()
{
    master::MasterEditor& ed = editor();
    ed.Ujtetel();
    // The question makes sense only if the insert really began and there is a user to answer it.
    if (!ed.isInserting() || !ed.interactive()) return;
    if (platform::ui::askQuestion(
            QStringLiteral("Az alapértelmezett nyomtatványból szeretne kiindulni a nyomtatvány létrehozásakor?"))
        != platform::ui::DialogButton::Yes)
        return;
    // The form, its pages and its variables are written together by the
    // register: the row begun here gives way to it.
    ed.query().cancel();
    // The register writes the new form itself and not through the editor, so the right is checked
    // here.
    if (!jog(Right::Insert)) return;
    const int kod = NyomtatvanyTorzs(m_dm).UjAlapertelmezettbol();
    // The entry is also made by hand. The part before the semicolon is the code, here empty, and
    // the part after it the name.
    auditOf(m_dm).AddLogItem(kNaplo, QStringLiteral("Új tétel rögzítve: ; névtelen"));
    ed.Frissit();
    // The refreshed list does not stand on the new form by itself; its key is used to find it.
    ed.query().locate(QStringLiteral("kod"), kod);
    // Forces the pages and variables to be read even if the move above has already made this key
    // the followed one.
    m_kovetett = -1;
    kovet();
    platform::ui::showMessage(QStringLiteral("Nyomtatvány importálása megtörtént."));
}

void TNyomtatvanyEditForm::OldalHozzaadas()
{
    const int kod = AktualisKod();
    if (!kod || !jog(Right::Insert)) return;
    const int lapKod = NyomtatvanyTorzs(m_dm).UjLap(kod);
    // UjLap returns only the key of the new page, so its number for the log is looked up
    // separately.
    const QString lap = NyomtatvanyTorzs(m_dm).LapSzam(lapKod);
    auditOf(m_dm).AddLogItem(kNaplo, QStringLiteral("Új tétel rögzítve: ") + formaNeve() + QStringLiteral("; ") + lap);
    // Rebuilding at once is fine here, because the call comes from a button outside the list and
    // not from a tile.
    oldalakOlvasasa(kod);
}

void TNyomtatvanyEditForm::OldalTorlese()
{
    const int kod = AktualisKod();
    // Besides a click on the list, entering a tile's field also makes its page current, so the
    // page last worked in is the one deleted.
    QListWidgetItem* it = Oldalak->currentItem();
    if (!kod || !it || !jog(Right::Delete)) return;
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?")) != platform::ui::DialogButton::Yes) return;
    NyomtatvanyTorzs::LapTorles(editor().connection(), kod, it->data(Qt::UserRole).toInt());
    // The log names the page by its number, which is read from the item; this must happen before
    // the list is rebuilt and the item is gone.
    auditOf(m_dm).AddLogItem(kNaplo, QStringLiteral("Törölve: ") + formaNeve() + QStringLiteral("; ")
                                           + QString::number(it->data(Qt::UserRole + 1).toInt()));
    oldalakOlvasasa(kod);
}

void TNyomtatvanyEditForm::MezoHozzaadas()
{
    // Reading the grid again would lose a change still waiting, so it is written first, and a
    // refusal ends the action.
    if (!MezoRogzit()) return;
    const int kod = AktualisKod();
    if (!kod || !jog(Right::Insert)) return;
    NyomtatvanyTorzs torzs(m_dm);
    // The next free variable is determined for this form first, and the key of the inserted row is
    // then used to select it.
    const int uj = NyomtatvanyTorzs::UjValtozo(editor().connection(), kod, torzs.KovetkezoValtozo(kod));
    mezokOlvasasa(kod, uj);
}

void TNyomtatvanyEditForm::MezoTorlese()
{
    // A waiting change is saved even if it is in the row about to be deleted, because the user may
    // still answer no.
    if (!MezoRogzit()) return;
    const int kod = AktualisKod();
    const int sor = Mezok->currentRow();
    if (!kod || sor < 0 || !jog(Right::Delete)) return;
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?")) != platform::ui::DialogButton::Yes) return;
    const int mezoKod = Mezok->item(sor, 0)->data(Qt::UserRole).toInt();
    NyomtatvanyTorzs::ValtozoTorles(editor().connection(), kod, mezoKod);
    // The name is taken from the grid, so the log entry has to precede the reread.
    auditOf(m_dm).AddLogItem(QStringLiteral("NYOMTATVANY_MEZO"), QStringLiteral("Törölve: ") + Mezok->item(sor, 0)->text()
                                                                        + QStringLiteral("; ") + QString::number(mezoKod));
    mezokOlvasasa(kod);
}

// Moves the selected variable one place, up when fel is true, and selects it again by key, so that
// repeated clicks carry the same variable further.
void TNyomtatvanyEditForm::MezoMozgatas(bool fel)
{
    if (!MezoRogzit()) return;
    const int kod = AktualisKod();
    const int sor = Mezok->currentRow();
    if (!kod || sor < 0 || !jog(Right::Edit)) return;
    const int mezoKod = Mezok->item(sor, 0)->data(Qt::UserRole).toInt();
    NyomtatvanyTorzs(m_dm).ValtozoMozgat(mezoKod, fel);
    mezokOlvasasa(kod, mezoKod);
}

void TNyomtatvanyEditForm::TesztNyomtatas()
{
    const int kod = AktualisKod();
    if (!kod) return;
    const int partner = NyomtatvanyTorzs(m_dm).TesztPartner();
    // Without a partner there is no data to print with, so the test ends quietly.
    if (partner == 0) return;
    IniFunct::PrintNyomtatvany(m_dm, partner, kod);
}

// Runs the window as a picker and returns the chosen form's key, 0 when none was chosen. The
// caller sets FejlecSzuro beforehand to say whether letterheads or other forms are listed.
int TNyomtatvanyEditForm::Valasztas()
{
    ValasztottKod.clear();
    ValasztottAdatok.clear();
    Valaszt = true;
    pick::PickRequest req;
    // The last chosen form is passed as the one to look for, so a further pick can start from it.
    req.KeresettKod = m_utolsoValasztott;
    const pick::PickResult r = pickRow(req);
    Valaszt = false;
    ValasztottKod = r.KivalasztottKod;
    ValasztottAdatok = r.extras;
    // A cancelled pick keeps the earlier choice remembered.
    if (!ValasztottKod.isEmpty()) m_utolsoValasztott = ValasztottKod.toInt();
    return ValasztottKod.toInt();
}

void TNyomtatvanyEditForm::FormShow()
{
    // Reset before the base class shows the window, so that rows arriving meanwhile are read; the
    // kovet call at the end covers the case where no signal came.
    m_kovetett = -1;
    master::MasterForm::FormShow();
    const bool pick = editor().KivalasztoMod;
    Teszt->setVisible(!pick);
    // Picking starts from the filters; editing from the form's data.
    setFilterPanelOpen(pick);
    Lapok->setCurrentIndex(0);
    kovet();
}

void TNyomtatvanyEditForm::FormClose()
{
    // The waiting row is written while the editor is still open, as the rights check and the
    // connection both come from it.
    if (m_modositottSor >= 0) MezoRogzit();
    master::MasterForm::FormClose();
    Valaszt = false;
    // The kind asked for holds for one showing only; a later pick of letterheads has to set it
    // again.
    FejlecSzuro = 0;
    m_kovetett = -1;
}

// Catches the plain Insert key on the list; with a modifier such as Ctrl it goes on to the base
// class.
bool TNyomtatvanyEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // Insert on the list starts a form as the action does (with its question).
    if (watched == DBGridMAIN && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert && static_cast<QKeyEvent*>(event)->modifiers() == 0) {
        if (Ujtetel->isEnabled()) Ujtetel->trigger();
        // The key is consumed even when the action is disabled, otherwise the base class could
        // still act on it.
        return true;
    }
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace printing::forms
