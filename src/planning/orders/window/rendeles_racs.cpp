/*
 * Builds the widgets, pickers and the list report that order windows put together. Grids read
 * their dataset through SzinesModel, which asks a colour rule for the text of a row; filter edits
 * turn key presses into callbacks that change a code held by the caller. The pickers write to that
 * code only after a successful choice, so a cancelled pick leaves the filter alone. The report is
 * described by a ListaNyomtatas and laid out in pixels, with band heights converted to
 * millimetres, before it goes to the list-report runner.
 */
#include "planning/orders/window/rendeles_racs.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableView>

#include "data/ini_funct_settings.h"
#include "data/ini_funct_names.h"
#include "data/pick_code.h"
#include "data/pick_contract.h"
#include "data/windows/master_editor.h"
#include "data/windows/rules/list_report_run.h"
#include "data/windows/progress_form.h"
#include "planning/orders/foglalasok.h"
#include "planning/orders/rendeles_adatok.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/read_only_grid.h"

namespace pick {
// Sales agents.
struct UzletkotoTag;
using UzletkotoPicker = PickSlot<UzletkotoTag>;
} // namespace pick

namespace planning::orders {

using platform::Decimal;

namespace {

// A value that already holds a Decimal is taken as it is; the exact type test keeps out types that
// could merely be converted. Anything else is parsed from its text, and text that does not parse,
// such as that of a missing field, gives a default Decimal.
Decimal decimalOf(const QVariant& v)
{
    if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    return Decimal::parse(v.toString()).value_or(Decimal());
}

} // namespace

// Equality is tested first, so 0 ordered and 0 fulfilled is grey, not red. With 10 ordered, 10
// fulfilled gives grey, 0 gives red and 4 gives maroon; 12 is maroon as well, since the test is
// for difference and not for less.
QColor teljesulesSzin(const SorErtek& sor, const char* mennyiseg, const char* teljesult)
{
    const Decimal m = decimalOf(sor(mennyiseg));
    const Decimal t = decimalOf(sor(teljesult));
    if (m == t) return QColor(Qt::gray);
    return t.isZero() ? QColor(Qt::red) : QColor(128, 0, 0);
}

SzinesModel::SzinesModel(platform::db::Dataset* ds, Szabaly szabaly, QObject* parent)
    : DatasetModel(ds, parent)
    , m_szabaly(std::move(szabaly))
{
}

QVariant SzinesModel::data(const QModelIndex& index, int role) const
{
    // Only the text colour is decided here; other roles, and grids built without a rule, get the
    // base model's answer.
    if (role != Qt::ForegroundRole || !m_szabaly || !index.isValid()) return DatasetModel::data(index, role);
    auto* ds = dataset();
    // A closed dataset or a row past its end yields an empty value, which leaves the view to its
    // default colour.
    if (!ds || !ds->isActive() || index.row() >= ds->recordCount()) return {};
    const int row = index.row();
    // The rule gets a reader bound to the painted row, which need not be the dataset's current
    // one. An unknown field name reads as an empty value instead of failing.
    return m_szabaly([ds, row](const char* mezo) -> QVariant {
        const platform::db::Field* f = ds->findField(QString::fromLatin1(mezo));
        return f ? ds->valueAt(row, f->index()) : QVariant();
    });
}

QTableView* rendelesRacs(QWidget* parent, const QString& name, platform::db::Dataset* ds,
                         const std::vector<std::pair<QString, QString>>& oszlopok, SzinesModel::Szabaly szin)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    // A view does not own its model in Qt; making the view the model's parent is what deletes the
    // two together.
    platform::ui::setReadOnlyGrid(view, new SzinesModel(ds, std::move(szin), view), oszlopok);
    return view;
}

namespace {

// Event filter behind szuroEdit: it maps F2, Delete and the two Enter keys to callbacks and
// swallows the key press when one has run. Other keys, and keys whose callback is empty, go on to
// the edit, so a filter without a refresh callback simply does not react to Enter.
class SzuroBillentyuk : public QObject {
public:
    SzuroBillentyuk(QObject* parent, std::function<void()> valaszt, std::function<void()> torol, std::function<void()> frissit)
        : QObject(parent)
        , m_valaszt(std::move(valaszt))
        , m_torol(std::move(torol))
        , m_frissit(std::move(frissit))
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main Enter key and Key_Enter the one on the number pad; both refresh.
        const std::function<void()>* f = key == Qt::Key_F2 ? &m_valaszt
                                         : key == Qt::Key_Delete ? &m_torol
                                         : (key == Qt::Key_Return || key == Qt::Key_Enter) ? &m_frissit
                                                                                             : nullptr;
        if (!f || !*f) return QObject::eventFilter(o, e);
        platform::ui::runAction([f] { (*f)(); });
        return true;
    }

private:
    std::function<void()> m_valaszt, m_torol, m_frissit;
};

} // namespace

QLineEdit* szuroEdit(QWidget* parent, const QString& name, std::function<void()> valaszt, std::function<void()> torol,
                     std::function<void()> frissit)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // The filter is a child of the edit it watches, so it needs no other owner. Being read-only
    // stops typing, but key presses still reach the filter.
    e->installEventFilter(new SzuroBillentyuk(e, std::move(valaszt), std::move(torol), std::move(frissit)));
    return e;
}

// The chosen code goes into `uj` first, and `kod` is written only after the stock check. A
// cancelled pick and a refused item therefore both return false with the old code intact, and
// kodSzuro then marks nothing as stale.
bool keszletesTetelValaszt(platform::db::Connection& conn, int& kod)
{
    pick::PickRequest req;
    req.KeresettKod = kod;
    const pick::PickResult r = pick::TetelPicker::pick(req);
    if (!r.picked()) return false;
    const int uj = r.KivalasztottKod.toInt();
    if (!keszletesTetel(conn, uj)) {
        platform::ui::showMessage(QStringLiteral("A kiválasztott tétel nem készletkezet típusú."), QStringLiteral("Tétel hiba"));
        return false;
    }
    kod = uj;
    return true;
}

bool uzletkotoValaszt(int& kod) { return pick::kodValaszt<pick::UzletkotoPicker>(kod); }

QToolButton* foglalasFrissitoGomb(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("SpeedButton4"));
    b->setToolTip(QStringLiteral("Foglalás frissítés indítás!"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogApplyButton));
    return b;
}

void rendelesTablaAktualizalas(platform::db::Connection& conn, int tetelKod)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TProgress_Form& p = Progress_Form();
    p.SetHeading(QStringLiteral("Rendeléstábla aktualizálása ..."));
    p.show();
    // Declared after the window is shown, so its destructor undoes both steps in reverse: the
    // progress window is hidden, then the cursor restored. This also happens when the rebuild
    // throws.
    struct Vissza {
        TProgress_Form& p;
        ~Vissza()
        {
            p.hide();
            QApplication::restoreOverrideCursor();
        }
    } vissza{p};
    rendelesRendezes(conn, tetelKod);
}

void listaNyomtatas(platform::db::Connection& conn, const ListaNyomtatas& l, platform::db::Dataset& ds)
{
    // The wrapper lives on the stack and serves just the one delegated call; the other overload
    // does the actual layout.
    platform::report::DatasetSource source(ds);
    listaNyomtatas(conn, l, source);
}

void listaNyomtatas(platform::db::Connection& conn, const ListaNyomtatas& l, platform::report::DataSource& forras)
{
    using namespace platform::report;
    // Without a registered runner nothing could show the report, so the call ends quietly before
    // building anything.
    if (!master::listReportRunner()) return;
    Report r(l.reportNev);
    r.setPaper(PaperSize::A4);
    r.setOrientation(l.fekvo ? Orientation::Landscape : Orientation::Portrait);
    // The printable width in pixels, read after paper and orientation are set because a landscape
    // page is wider. The title, group, total and footer all span it.
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), pxToMm(64));
    master::addListTitle(head, w, l.cim, l.alcim, l.szuroSor);

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), pxToMm(20));
    if (!l.csoportMezo.isEmpty()) {
        Band& g = r.addGroup(l.csoportMezo, l.csoportNev, pxToMm(20));
        Control& gc = g.addDataText(l.csoportVezerlo, l.csoportSzoveg.isEmpty() ? l.csoportMezo : l.csoportSzoveg, {}, {});
        gc.setPixelGeometry(0, 2, w, 16);
        gc.font = reportFont(9, true);
    }
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), pxToMm(18));
    double x = 0;
    int tag = 0;
    // Heading and data text share x, width and tag, which keeps them aligned and paired. A gap of
    // 2 pixels follows each column: widths 180, 250 and 70 start at 0, 182 and 434. Nothing checks
    // the sum against the page width, so the caller must choose widths that fit.
    for (const NyomtatottOszlop& c : l.oszlopok) {
        ++tag;
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(tag), c.cim, {});
        h.setPixelGeometry(x, 0, c.szelesseg, 18);
        h.font = reportFont(8, true);
        h.tag = tag;
        const QString nev = l.mezoNevuAdatok ? QStringLiteral("QRDBText_") + c.mezo : QStringLiteral("QRDBText%1").arg(tag);
        Control& d = detail.addDataText(nev, c.mezo, {}, c.maszk);
        d.setPixelGeometry(x, 0, c.szelesseg, 16);
        d.font = reportFont(8);
        d.tag = tag;
        // A mask marks an amount here; a field without one keeps its default alignment. With
        // numbered names even masked columns keep it.
        if (l.mezoNevuAdatok && !c.maszk.isEmpty()) d.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        x += c.szelesseg + 2;
    }
    // Runs once the columns are in `detail`, but before the footer and the summary band exist, so
    // the hook cannot reach those two.
    if (l.savok) l.savok(r, detail);
    master::addListFooter(r, pxToMm(w));
    // Stays null when there are no totals, and is handed to the runner like that.
    Band* summary = nullptr;
    if (!l.osszegek.isEmpty()) {
        summary = &r.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), pxToMm(18));
        Control& total = summary->addControl(ControlKind::ExprMemo, l.osszegNev, {});
        total.setPixelGeometry(0, 0, w, 16);
        if (l.osszegFelkover) total.font = reportFont(8, true);
        // The texts are copied into the lambda, so the expression does not depend on `l` still
        // existing when it is evaluated.
        total.expression = [osszegek = l.osszegek] { return osszegek.join(QStringLiteral("   ")); };
    }
    // Looked up by name and filled only if the report has such a label.
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos"))) o->caption = IniFunct::GetTulajdonosLine(conn);
    master::runListReport(r, forras, l.reportSzam, &header, &detail, summary);
}

QString nevsorFelirat(platform::db::Connection& conn, int sor)
{
    const QString nev = nevsorNev(conn, sor);
    return nev.isEmpty() ? QStringLiteral("Sor%1").arg(sor) : nev;
}

QString felhasznaloBeallitas(platform::db::Connection& conn, const char* oszlop)
{
    // Calls the overload that also takes a user id; the two share a name, but the argument count
    // keeps this from calling itself.
    return orders::felhasznaloBeallitas(conn, IniFunct::MainTable.UserId, oszlop);
}

void raktarListaFeltolt(platform::db::Connection& conn, QListWidget* lista)
{
    // Filling the list and setting ticks would emit change signals for every item; they stay
    // blocked until the function returns.
    const QSignalBlocker blokk(lista);
    lista->clear();
    // A missing setting is empty text and becomes 0, so a user without an own warehouse starts
    // with no ticks.
    const int sajat = felhasznaloBeallitas(conn, "kizarolagos_raktar_kod").toInt();
    for (const RaktarSor& r : hasznaltRaktarak(conn)) {
        auto* it = new QListWidgetItem(r.nev, lista);
        it->setData(Qt::UserRole, r.kod);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(r.kod == sajat ? Qt::Checked : Qt::Unchecked);
    }
    lista->setEnabled(felhasznaloBeallitas(conn, "kizarolagos_raktar").toInt() == 0);
}

QList<int> jeloltRaktarak(const QListWidget* lista)
{
    QList<int> out;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) out << lista->item(i)->data(Qt::UserRole).toInt();
    return out;
}

// Slot j travels under the key "fajta" plus j + 1, both as a preset and in the result. A returned
// 0 never overwrites: codes 3, 5 with a result of 0, 7 become 3, 7. Clearing a level is therefore
// left to Delete in its edit.
bool fajtakValaszt(std::array<int, 6>& kodok)
{
    pick::PickRequest req;
    for (int j = 0; j < 6; ++j) req.presets.insert(QStringLiteral("fajta%1").arg(j + 1), kodok[size_t(j)]);
    const pick::PickResult r = pick::FajtaPicker::pick(req);
    if (!r.picked()) return false;
    for (int j = 0; j < 6; ++j) {
        const int k = r.extras.value(QStringLiteral("fajta%1").arg(j + 1)).toInt();
        if (k != 0) kodok[size_t(j)] = k;
    }
    return true;
}

// `kodok` is captured by reference and must outlive the edits. The check box is created but not
// added to the returned row, so the caller places both. Clearing a level leaves the box ticked.
QHBoxLayout* fajtaSzuroSor(QWidget* parent, QCheckBox*& box, std::array<QLineEdit*, 6>& edits, std::array<int, 6>& kodok,
                           std::function<void()> valtozott, std::function<void()> frissit)
{
    box = new QCheckBox(QStringLiteral("fajta szűrő:"), parent);
    box->setObjectName(QStringLiteral("CheckBox_fajta"));
    auto* sor = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        edits[size_t(i)] = szuroEdit(
            parent, QStringLiteral("Edit_Fajta%1").arg(i + 1),
            [box, &kodok, valtozott] {
                if (!fajtakValaszt(kodok)) return;
                box->setChecked(true);
                valtozott();
            },
            [i, &kodok, valtozott] {
                kodok[size_t(i)] = 0;
                valtozott();
            },
            frissit);
        sor->addWidget(edits[size_t(i)]);
    }
    return sor;
}

QListWidget* raktarLista(QWidget* parent, const QList<QAction*>& akciok, int magassag)
{
    auto* lista = new QListWidget(parent);
    lista->setObjectName(QStringLiteral("CheckListBox_raktar"));
    lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    lista->addActions(akciok);
    lista->setMaximumHeight(magassag);
    return lista;
}

QString fajtaFelirat(platform::db::Connection& conn, int kod)
{
    // Code 0 means no category and is answered without a look-up; a code whose name comes back
    // empty shows the same text.
    const QString nev = kod == 0 ? QString() : fajtaNev(conn, kod);
    return nev.isEmpty() ? QStringLiteral("< üres >") : nev;
}

} // namespace planning::orders
