/*
 * Draws a year's room occupancy in three linked grids: dates above, rooms on the left, the chart
 * in the middle. Epites reads the year into the chart model, then refreshes the dates and the room
 * names from it. A cell change in one grid moves the others, with m_szinkron stopping the
 * selection signals from answering each other. informacio then turns the chart's current cell into
 * m_foglalas, the booking that the panel, the tooltip and the booking actions work from. After a
 * booking sheet or preview closes, the chart is read again and the cell is selected again.
 */
#include "hotel/chart/window/szobatukor_form.h"

#include <QtCore/QBuffer>
#include <QtCore/QStringListModel>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "hotel/booking/window/foglalas_muveletek.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace hotel {

namespace {

// Pixels. The date header and the chart share kOszlop, the room list and the chart share kSor, so
// equal scroll positions show equal days and rooms: 1 February is column 31 and begins at 31 * 70
// = 2170 in both grids.
constexpr int kOszlop = 70;
constexpr int kSor = 20;
constexpr int kSzobaOszlop = 350;

// A grid of fixed cells without headers, scrolled by pixels.
void racs(QTableView* t, int oszlop)
{
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    // A style's own minimum may exceed the sizes wanted here; lowering it first lets the 20-pixel
    // rows stand.
    t->horizontalHeader()->setMinimumSectionSize(1);
    t->verticalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setDefaultSectionSize(oszlop);
    t->verticalHeader()->setDefaultSectionSize(kSor);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Scroll bar values now count pixels in each grid, which is what lets the chart's value be
    // handed unchanged to the header's and the list's bars.
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next widget instead of walking through the cells.
    t->setTabKeyNavigation(false);
}

} // namespace

// Paints the whole cell itself and does not call the base class, so neither the cell's text nor a
// focus frame appears.
void SzobatukorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool kijelolt = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, kijelolt ? option.palette.color(QPalette::Highlight) : QColor(Qt::white));
    const QColor szin = kijelolt ? QColor(208, 98, 217) : QColor(Qt::red);
    // The level decides the bars. On a changeover day one stay leaves and another begins: 4 + 2 +
    // 1 = 7, giving the departure part on the left and the arrival part on the right.
    for (const QRect& r : szobatukorSavok(option.rect, index.data(SzobatukorModel::SzintSzerep).toInt()))
        painter->fillRect(r, szin);
    painter->restore();
}

// Keeps a reference to the chart model, which must outlive this one; the form makes both its
// children.
SzobatukorDatumModel::SzobatukorDatumModel(const SzobatukorModel& tabla, QObject* parent)
    : QAbstractTableModel(parent)
    , m_tabla(tabla)
{
}

// There is nothing to reload, as the dates are computed from the chart model on request. The empty
// reset makes the view ask again for the column count and the dates, so it has to come after the
// chart model has read its year.
void SzobatukorDatumModel::frissites()
{
    beginResetModel();
    endResetModel();
}

int SzobatukorDatumModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

int SzobatukorDatumModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_tabla.napok(); }

// The date comes from the column number alone: column 0 is 1 January, and column 59 is 1 March in
// a common year but 29 February in a leap year.
QVariant SzobatukorDatumModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const QDate d = m_tabla.datum(index.column());
    switch (role) {
    case Qt::DisplayRole: return d.toString(QStringLiteral("yyyy.MM.dd."));
    case Qt::ForegroundRole:
        return d.dayOfWeek() == Qt::Saturday ? QColor(Qt::red) : d.dayOfWeek() == Qt::Sunday ? QColor(Qt::blue) : QColor(Qt::black);
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return {};
    }
}

} // namespace hotel

TEGYEDI_57_szobatukorForm::TEGYEDI_57_szobatukorForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("EGYEDI_57_szobatukorForm"));
    setWindowTitle(QStringLiteral("Szobatükör"));
    // The chart model comes first because the date model is built on a reference to it.
    m_tabla = new hotel::SzobatukorModel(mainConnectionOf(dm), this);
    m_datumok = new hotel::SzobatukorDatumModel(*m_tabla, this);
    m_szobak = new QStringListModel(this);

    auto* fo = new QVBoxLayout(this);
    IniFunct::AddPanelFej(this, fo, windowTitle());

    // "Év:", the back button above the room list's right edge, forward at the right end.
    auto* sav = new QHBoxLayout;
    auto* bal = new QWidget(this);
    // The same 350 + 2 = 352 pixels is used here, as the gap before the date header and as the
    // room list's width. Change them together, or the dates no longer stand above their chart
    // columns.
    bal->setFixedWidth(hotel::kSzobaOszlop + 2);
    auto* bl = new QHBoxLayout(bal);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new QLabel(QStringLiteral("Év:"), bal));
    SpinEdit_ev = new QSpinBox(bal);
    SpinEdit_ev->setObjectName(QStringLiteral("SpinEdit_ev"));
    SpinEdit_ev->setRange(1, 9999);
    // The same date source later picks today's column, so the starting year and the selected day
    // agree.
    SpinEdit_ev->setValue(auditOf(dm).GetDate().year());
    bl->addWidget(SpinEdit_ev);
    bl->addStretch(1);
    hatra = new QToolButton(bal);
    hatra->setObjectName(QStringLiteral("hatra"));
    hatra->setArrowType(Qt::LeftArrow);
    bl->addWidget(hatra);
    sav->addWidget(bal);
    sav->addStretch(1);
    elore = new QToolButton(this);
    elore->setObjectName(QStringLiteral("elore"));
    elore->setArrowType(Qt::RightArrow);
    sav->addWidget(elore);
    fo->addLayout(sav);

    // The date header over the chart, the room list beside it.
    auto* fejSor = new QHBoxLayout;
    fejSor->setSpacing(0);
    fejSor->addSpacing(hotel::kSzobaOszlop + 2);
    StringGrid_datum = new QTableView(this);
    StringGrid_datum->setObjectName(QStringLiteral("StringGrid_datum"));
    hotel::racs(StringGrid_datum, hotel::kOszlop);
    StringGrid_datum->setModel(m_datumok);
    StringGrid_datum->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid_datum->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Exactly one row plus the frame above and below it: 22 pixels with a frame of 1.
    StringGrid_datum->setFixedHeight(hotel::kSor + 2 * StringGrid_datum->frameWidth());
    fejSor->addWidget(StringGrid_datum, 1);
    fo->addLayout(fejSor);

    auto* kozep = new QHBoxLayout;
    kozep->setSpacing(0);
    StringGrid_szobak = new QTableView(this);
    StringGrid_szobak->setObjectName(QStringLiteral("StringGrid_szobak"));
    hotel::racs(StringGrid_szobak, hotel::kSzobaOszlop);
    StringGrid_szobak->setModel(m_szobak);
    StringGrid_szobak->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid_szobak->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid_szobak->setFixedWidth(hotel::kSzobaOszlop + 2);
    QFont vastag = StringGrid_szobak->font();
    vastag.setBold(true);
    StringGrid_szobak->setFont(vastag);
    kozep->addWidget(StringGrid_szobak);
    StringGrid_tabla = new QTableView(this);
    StringGrid_tabla->setObjectName(QStringLiteral("StringGrid_tabla"));
    hotel::racs(StringGrid_tabla, hotel::kOszlop);
    StringGrid_tabla->setModel(m_tabla);
    // The view does not take ownership of a delegate; the parent given here is what deletes it.
    StringGrid_tabla->setItemDelegate(new hotel::SzobatukorDelegate(StringGrid_tabla));
    // Hidden, the bar still holds the scroll position and signals its changes, and the date header
    // follows those.
    StringGrid_tabla->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid_tabla->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Makes the grid emit customContextMenuRequested, which kontextMenu answers, instead of
    // handling the menu itself.
    StringGrid_tabla->setContextMenuPolicy(Qt::CustomContextMenu);
    kozep->addWidget(StringGrid_tabla, 1);
    fo->addLayout(kozep, 1);
    // The header and the list scroll with the chart.
    connect(StringGrid_tabla->horizontalScrollBar(), &QScrollBar::valueChanged, StringGrid_datum->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(StringGrid_tabla->verticalScrollBar(), &QScrollBar::valueChanged, StringGrid_szobak->verticalScrollBar(),
            &QScrollBar::setValue);

    // "Foglalási információ:"
    auto* info = new QGroupBox(QStringLiteral("Foglalási információ:"), this);
    info->setObjectName(QStringLiteral("GroupBox_info"));
    auto* il = new QFormLayout(info);
    // Takes the member pointer by reference and fills it, adding the row at once, so the order of
    // the calls below is the order in the panel.
    const auto mezo = [&](QLineEdit*& e, const char* nev, const QString& felirat) {
        e = new QLineEdit(info);
        e->setObjectName(QLatin1String(nev));
        e->setReadOnly(true);
        il->addRow(felirat, e);
    };
    mezo(Edit_nev, "Edit_nev", QStringLiteral("Név:"));
    mezo(Edit_cim, "Edit_cim", QStringLiteral("Cím:"));
    mezo(Edit_kapcsolat, "Edit_kapcsolat", QStringLiteral("Kapcsolattartó:"));
    mezo(Edit_elerhetoseg, "Edit_elerhetoseg", QStringLiteral("Elérhetőség:"));
    mezo(Edit_szobak, "Edit_szobak", QStringLiteral("Szobák:"));
    mezo(Edit_foglap, "Edit_foglap", QStringLiteral("Fogl.lap:"));
    mezo(Edit_hivszam, "Edit_hivszam", QStringLiteral("Hiv.szám:"));
    fo->addWidget(info);

    auto* eszkoz = new QToolBar(this);
    eszkoz->setObjectName(QStringLiteral("ToolBar1"));
    const auto akcio = [&](QAction*& a, const char* nev, const QString& szoveg, std::function<void()> fn) {
        addWindowAction(a, nev, szoveg);
        connect(a, &QAction::triggered, this, platform::ui::guarded(std::move(fn)));
    };
    akcio(Nyomtatas, "Nyomtatas", QStringLiteral("Nyomtatás"), [this] { NyomtatasExecute(); });
    akcio(Uj, "Uj", QStringLiteral("Új foglalási lap rögzítése"), [this] { UjExecute(); });
    akcio(Szamlazas, "Szamlazas", QStringLiteral("Számlázás"), [this] { SzamlazasExecute(); });
    akcio(Megnyitas, "Megnyitas", QStringLiteral("Foglalási lap megnyitás"), [this] { MegnyitasExecute(); });
    akcio(Elonezet, "Elonezet", QStringLiteral("Foglalási lap előnézet"), [this] { ElonezetExecute(); });
    akcio(Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { reject(); });
    akcio(Segitseg, "Segitseg", QStringLiteral("Segítség"), [] { IniFunct::ShowHelpPage(284); });
    akcio(Frissites, "Frissites", QStringLiteral("Frissítés"), [this] { Epites(); });
    eszkoz->addAction(Nyomtatas);
    eszkoz->addAction(Uj);
    eszkoz->addAction(Szamlazas);
    // The empty stretching widget pushes the three actions added after it to the right end of the
    // toolbar.
    auto* ures = new QWidget(eszkoz);
    ures->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    eszkoz->addWidget(ures);
    eszkoz->addAction(Kilepes);
    eszkoz->addAction(Segitseg);
    eszkoz->addAction(Frissites);
    fo->addWidget(eszkoz);

    // The menu holds the same QAction objects as the toolbar, so enabling or disabling Szamlazas
    // shows in both places.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Megnyitas);
    PopupMenu1->addAction(Elonezet);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Szamlazas);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Kilepes);
    // These three need a booking, and none is selected yet; informacio switches them from now on.
    for (QAction* a : {Megnyitas, Elonezet, Szamlazas}) a->setEnabled(false);

    // setModel gives a view a new selection model, so these connections must come after the
    // setModel calls above. Setting another model later would leave them on the old one.
    connect(StringGrid_tabla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            platform::ui::guarded([this](const QModelIndex& i) { tablaValtozas(i); }));
    connect(StringGrid_datum->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { datumValasztas(i.column()); });
    connect(StringGrid_szobak->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { szobaValasztas(i.row()); });
    connect(StringGrid_tabla, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { kontextMenu(p); });
    connect(hatra, &QToolButton::clicked, this, [this] { HatraExecute(); });
    connect(elore, &QToolButton::clicked, this, [this] { EloreExecute(); });
    // Every change of the year while the window is shown shows it anew.
    connect(SpinEdit_ev, &QSpinBox::valueChanged, this, platform::ui::guarded([this] {
                if (m_mutatva) megjelenites();
            }));
    setWindowState(windowState() | Qt::WindowMaximized);
    FormCreate();
}

// Sets the flag that lets a change of the year rebuild the chart. Before this the year's changes
// are ignored, since the first build happens here.
void TEGYEDI_57_szobatukorForm::FormShow()
{
    m_mutatva = true;
    megjelenites();
}

void TEGYEDI_57_szobatukorForm::megjelenites()
{
    Epites();
    // Today's column (the chart follows), then the panel of the chart's cell.
    const int ma = m_tabla->oszlop(auditOf(m_dm).GetDate());
    // In a year other than the current one oszlop gives -1, and the cell restored by Epites stays
    // selected.
    if (ma >= 0) StringGrid_datum->setCurrentIndex(m_datumok->index(0, ma));
    StringGrid_tabla->setFocus();
    // Called directly because a move that starts in the date header changes the chart's cell under
    // m_szinkron, where tablaValtozas returns before it reads the panel.
    informacio();
}

// Reads the year in the spin box again and puts the selection back on the same row and column
// numbers. It is the refresh action and also runs after the booking sheet or preview.
void TEGYEDI_57_szobatukorForm::Epites()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor gives the cursor back on every way out, also when reading the year throws.
    struct Kurzor {
        ~Kurzor() { QGuiApplication::restoreOverrideCursor(); }
    } kurzor;
    // Taken before the rebuild and used afterwards just for its two numbers. 31 December of a leap
    // year is column 365, which a common year of 365 columns lacks, so that cell is not restored.
    const QModelIndex volt = StringGrid_tabla->currentIndex();
    // Selection signals raised during the rebuild must not move the other grids while some models
    // show the new year and others the old. The chart model is read first because the dates and
    // the room names come from it.
    m_szinkron = true;
    m_tabla->epites(SpinEdit_ev->value());
    m_datumok->frissites();
    QStringList szobak;
    for (const hotel::SzobatukorSzoba& sz : m_tabla->szobak()) szobak << sz.felirat;
    m_szobak->setStringList(szobak);
    m_szinkron = false;
    // The remembered cell where it still exists.
    if (volt.isValid() && volt.row() < m_tabla->rowCount() && volt.column() < m_tabla->columnCount())
        CellaValasztas(volt.row(), volt.column());
}

void TEGYEDI_57_szobatukorForm::CellaValasztas(int sor, int oszlop)
{
    const QModelIndex i = m_tabla->index(sor, oszlop);
    if (!i.isValid()) return;
    // Setting the cell that is already current emits no signal, so the handler is called directly
    // to have the panel read again.
    if (StringGrid_tabla->currentIndex() == i) tablaValtozas(i);
    else StringGrid_tabla->setCurrentIndex(i);
}

// The chart's cell leads: its column is selected in the date header and its row in the room list,
// then the panel is read.
void TEGYEDI_57_szobatukorForm::tablaValtozas(const QModelIndex& index)
{
    if (m_szinkron || !index.isValid()) return;
    // Without the flag the two selections below would enter datumValasztas and szobaValasztas,
    // which would set the chart's cell in turn.
    m_szinkron = true;
    const QModelIndex d = m_datumok->index(0, index.column());
    StringGrid_datum->setCurrentIndex(d);
    StringGrid_datum->scrollTo(d);
    const QModelIndex sz = m_szobak->index(index.row(), 0);
    StringGrid_szobak->setCurrentIndex(sz);
    StringGrid_szobak->scrollTo(sz);
    m_szinkron = false;
    informacio();
}

void TEGYEDI_57_szobatukorForm::datumValasztas(int oszlop)
{
    if (m_szinkron || oszlop < 0) return;
    m_szinkron = true;
    // With no current cell the row is -1, and the first room is taken. With no rooms at all the
    // index below is invalid and just the header scrolls.
    const int sor = std::max(StringGrid_tabla->currentIndex().row(), 0);
    const QModelIndex i = m_tabla->index(sor, oszlop);
    if (i.isValid()) {
        StringGrid_tabla->setCurrentIndex(i);
        StringGrid_tabla->scrollTo(i);
    }
    StringGrid_datum->scrollTo(m_datumok->index(0, oszlop));
    m_szinkron = false;
}

// The counterpart of datumValasztas: keeps the chart's column and changes the row, taking the
// first day when no cell is current.
void TEGYEDI_57_szobatukorForm::szobaValasztas(int sor)
{
    if (m_szinkron || sor < 0) return;
    m_szinkron = true;
    const int oszlop = std::max(StringGrid_tabla->currentIndex().column(), 0);
    const QModelIndex i = m_tabla->index(sor, oszlop);
    if (i.isValid()) {
        StringGrid_tabla->setCurrentIndex(i);
        StringGrid_tabla->scrollTo(i);
    }
    m_szinkron = false;
}

void TEGYEDI_57_szobatukorForm::informacio()
{
    // Emptied first, so that the early return below leaves nothing of the previous booking in the
    // panel or the tooltip.
    for (QLineEdit* e : {Edit_nev, Edit_cim, Edit_kapcsolat, Edit_elerhetoseg, Edit_szobak, Edit_foglap, Edit_hivszam}) e->clear();
    StringGrid_tabla->setToolTip(QString());
    const QModelIndex i = StringGrid_tabla->currentIndex();
    m_foglalas = i.isValid() ? m_tabla->cella(i.row(), i.column()).foglalas : 0;
    // Depends on the key and not on the text read below: a booking without partner leaves the
    // panel empty but can still be opened.
    for (QAction* a : {Megnyitas, Elonezet, Szamlazas}) a->setEnabled(m_foglalas != 0);
    const hotel::FoglalasInfo info = hotel::foglalasInfo(mainConnectionOf(m_dm), m_foglalas);
    if (info.nev.isEmpty() && info.bizonylatszam.isEmpty()) return;
    Edit_nev->setText(info.nev);
    Edit_cim->setText(info.cim);
    Edit_kapcsolat->setText(info.kapcsolat);
    Edit_elerhetoseg->setText(info.elerhetoseg);
    Edit_szobak->setText(info.szobak);
    Edit_foglap->setText(info.bizonylatszam);
    Edit_hivszam->setText(info.hivszam);
    StringGrid_tabla->setToolTip(info.tipp());
}

void TEGYEDI_57_szobatukorForm::kontextMenu(const QPoint& pos)
{
    // The menu acts on the cell under the mouse; a press outside any cell is ignored.
    const QModelIndex i = StringGrid_tabla->indexAt(pos);
    if (!i.isValid()) return;
    // Selecting before the menu opens sets m_foglalas and the enabled state of the actions for the
    // cell under the mouse.
    CellaValasztas(i.row(), i.column());
    // The position is in the viewport's coordinates, as indexAt above expects, so the viewport has
    // to convert it.
    PopupMenu1->popup(StringGrid_tabla->viewport()->mapToGlobal(pos));
}

void TEGYEDI_57_szobatukorForm::HatraExecute()
{
    // Fifteen days back, stopping at the edge of the year: from column 10 it goes to column 0.
    // Selecting the date is enough, since datumValasztas moves the chart.
    const int c = m_tabla->lepes(StringGrid_datum->currentIndex().column(), -15);
    if (c >= 0) StringGrid_datum->setCurrentIndex(m_datumok->index(0, c));
}

void TEGYEDI_57_szobatukorForm::EloreExecute()
{
    // Near the end of a common year, column 360 leads to the last column, 364.
    const int c = m_tabla->lepes(StringGrid_datum->currentIndex().column(), 15);
    if (c >= 0) StringGrid_datum->setCurrentIndex(m_datumok->index(0, c));
}

void TEGYEDI_57_szobatukorForm::MegnyitasExecute()
{
    // The check matters because key 0 asks foglalasiLapMegnyitas for a new sheet, as UjExecute
    // does.
    if (m_foglalas == 0) return;
    hotel::foglalasiLapMegnyitas(m_dm, this, m_foglalas, foglalasiLap);
    Epites();
}

void TEGYEDI_57_szobatukorForm::ElonezetExecute()
{
    // The preview takes the key of the booking's document, not that of the booking; 0 means there
    // is none to show.
    const int fejKod = hotel::foglalasDokumentum(mainConnectionOf(m_dm), m_foglalas);
    if (fejKod == 0) return;
    hotel::foglalasElonezet(m_dm, this, fejKod, elonezet);
    Epites();
}

void TEGYEDI_57_szobatukorForm::UjExecute()
{
    hotel::foglalasiLapMegnyitas(m_dm, this, 0, foglalasiLap);
    Epites();
}

void TEGYEDI_57_szobatukorForm::SzamlazasExecute()
{
    const int fejKod = hotel::foglalasDokumentum(mainConnectionOf(m_dm), m_foglalas);
    if (fejKod == 0) return;
    hotel::szamlazasAblakbol(m_dm, Szamlazas, fejKod, szamlaBefejezes);
}

void TEGYEDI_57_szobatukorForm::NyomtatasExecute()
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    // Takes the form as it stands on the screen, so the print holds the scrolled-to part of the
    // chart and not the whole year.
    grab().toImage().save(&buf, "PNG");
    // r owns both the report and its data source and must live until the showing ends;
    // nyomtatasMutat gets a reference that is valid during the call alone.
    hotel::SzobatukorRiport r = hotel::szobatukorKepRiport(png, QDateTime::currentDateTime());
    if (nyomtatasMutat) nyomtatasMutat(*r.report);
    else r.report->PreviewModal();
}
