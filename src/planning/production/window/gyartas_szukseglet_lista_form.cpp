/*
 * Collects the conditions of a production requirement list, computes its rows through
 * GyartasSzuksegletLista, and shows them both in a table and in a printed report. The user chooses
 * either a product with a quantity or a component; m_termek and m_beepulo hold the codes, with 0
 * for none, and allapot locks the side that is not in use. Each show reloads the warehouses and
 * the captions of the name lines and clears both choices. NyomtatasExecute then takes one filter,
 * checks it, fills m_sorok and the table, and jelentes prints from m_sorok.
 */
#include "planning/production/window/gyartas_szukseglet_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/windows/action_bar.h"
#include "data/windows/master_editor.h"
#include "data/pick_contract.h"
#include "planning/production/gyartas_inditas.h"
#include "planning/production/gyartas_kozos.h"
#include "planning/orders/window/rendeles_racs.h"
#include "planning/production/gyartas_torzs.h"
#include "planning/production/window/termek_valasztas.h"
#include "platform/db/result.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::production {

namespace {

// Goes to the item picker as its tetelTipusSzuro preset. It is not compared with tetel_tipus;
// beepuloValasztas checks the type of the picked item separately.
constexpr int kAlapanyagSzuro = 5;

} // namespace

TGyartas_szukseglet_listaForm::TGyartas_szukseglet_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : DmForm(dm, parent)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("Gyartas_szukseglet_listaForm"));
    setWindowTitle(QStringLiteral("Gyártás szükséglet lista"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(dmwindows::actionToolBar(
        this, {{Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), [this] { NyomtatasExecute(); }},
               {Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { close(); }}}));

    auto* form = new QFormLayout;
    root->addLayout(form);
    // Builds one picker row and stores the two widgets in the members passed by reference. The
    // field is read-only, so its text comes from setTermek or setBeepulo and stays in step with
    // the stored code. The event filter gives it its F2 and Delete keys.
    auto valaszto = [&](QLineEdit*& e, QToolButton*& b, const char* en, const char* bn, const QString& label) {
        auto* sor = new QHBoxLayout;
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(en));
        e->setReadOnly(true);
        e->installEventFilter(this);
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(bn));
        b->setText(QStringLiteral("Tétel törzs"));
        sor->addWidget(e, 1);
        sor->addWidget(b);
        form->addRow(label, sor);
    };
    valaszto(Edit_kesztermek_kod, SpeedButton_kesztermek_kod, "Edit_kesztermek_kod", "SpeedButton_kesztermek_kod",
             QStringLiteral("Félkész-/késztermék:"));
    RxSpinEdit_gyart = new QDoubleSpinBox(this);
    RxSpinEdit_gyart->setObjectName(QStringLiteral("RxSpinEdit_gyart"));
    // The range starts at 0 and has two decimals, the same precision with which szuro() hands the
    // quantity on.
    RxSpinEdit_gyart->setRange(0, 999999999);
    RxSpinEdit_gyart->setDecimals(2);
    form->addRow(QStringLiteral("Gyártandó mennyiség:"), RxSpinEdit_gyart);
    valaszto(Edit_beepulo_kod, SpeedButton_beepulo_kod, "Edit_beepulo_kod", "SpeedButton_beepulo_kod",
             QStringLiteral("Beépülő tétel:"));
    connect(SpeedButton_kesztermek_kod, &QToolButton::clicked, this, platform::ui::guarded([this] { termekValasztas(); }));
    connect(SpeedButton_beepulo_kod, &QToolButton::clicked, this, platform::ui::guarded([this] { beepuloValasztas(); }));
    Edit_raktar_kod = new QComboBox(this);
    Edit_raktar_kod->setObjectName(QStringLiteral("Edit_raktar_kod"));
    form->addRow(QStringLiteral("Beépülő forrás raktára:"), Edit_raktar_kod);

    auto* sorrend = new QGroupBox(QStringLiteral(" Lista sorrend "), this);
    auto* sl = new QHBoxLayout(sorrend);
    // The button ids 0 to 3 are passed on by szuro() as the sort order, and jelentes uses them to
    // find the caption again, so the order of the captions matters.
    RadioGroup_sorrend = new QButtonGroup(this);
    const QStringList feliratok{QStringLiteral("Megnevezés"), QStringLiteral("2. sor"), QStringLiteral("3. sor"),
                                QStringLiteral("4. sor")};
    for (int i = 0; i < feliratok.size(); ++i) {
        auto* rb = new QRadioButton(feliratok.at(i), sorrend);
        rb->setObjectName(QStringLiteral("RadioGroup_sorrend_%1").arg(i));
        RadioGroup_sorrend->addButton(rb, i);
        sl->addWidget(rb);
    }
    root->addWidget(sorrend);

    Lista = new QTableWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setColumnCount(8);
    // The unit stands between the third and the fourth name line, so the extra name lines are in
    // columns 2, 3 and 5. FormShow and NyomtatasExecute depend on these positions.
    Lista->setHorizontalHeaderLabels({QStringLiteral("Kész- / Félkésztermék"), QStringLiteral("Név"), QStringLiteral("2. sor"),
                                      QStringLiteral("3. sor"), QStringLiteral("Me.e."), QStringLiteral("4. sor"),
                                      QStringLiteral("Mennyiség"), QStringLiteral("Készlet")});
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(Lista);
    FormCreate();
}

// Runs at each show and starts a fresh query: quantity 1, no product, no component and an empty
// table. Only the warehouse chosen earlier is carried over.
void TGyartas_szukseglet_listaForm::FormShow()
{
    // Read before clear() empties the box. On the first show there is no current item, and the
    // value is 0.
    const int elozo = Edit_raktar_kod->currentData().toInt();
    Edit_raktar_kod->clear();
    // The blank entry carries code 0, no warehouse, and stays at index 0 as the fallback of the
    // selection below.
    Edit_raktar_kod->addItem(QString(), 0);
    const SzuksegletListaAlap alap = szuksegletListaAlap(m_conn, IniFunct::MainTable.UserId);
    for (const SzuksegletListaAlap::Raktar& r : alap.raktarak) Edit_raktar_kod->addItem(r.nev, r.kod);
    int raktar = elozo;
    // The user's own warehouse is only a default. With no earlier choice and sajatRaktar 12 the
    // list opens on 12; with an earlier choice of 5 it stays on 5.
    if (raktar == 0 && alap.sajatRaktar != 0) raktar = alap.sajatRaktar;
    // findData gives -1 for a warehouse that is no longer in the list, and qMax turns that into
    // the blank entry.
    Edit_raktar_kod->setCurrentIndex(qMax(0, Edit_raktar_kod->findData(raktar)));
    // A user bound to a warehouse sees the selected one but cannot change it.
    Edit_raktar_kod->setEnabled(!alap.raktarKotott);
    // The extra name lines are titled as the firm names them.
    m_nevsorok = {alap.nevsorok[0], alap.nevsorok[1], alap.nevsorok[2]};
    // Button 0 keeps its fixed caption, so name line i belongs to button i + 1.
    for (int i = 0; i < 3; ++i) RadioGroup_sorrend->button(i + 1)->setText(m_nevsorok.at(i));
    Lista->setHorizontalHeaderItem(2, new QTableWidgetItem(m_nevsorok.at(0)));
    Lista->setHorizontalHeaderItem(3, new QTableWidgetItem(m_nevsorok.at(1)));
    // Column 4 holds the unit, so the third caption goes to column 5.
    Lista->setHorizontalHeaderItem(5, new QTableWidgetItem(m_nevsorok.at(2)));
    RadioGroup_sorrend->button(0)->setChecked(true);
    RxSpinEdit_gyart->setValue(1);
    // Both codes are cleared, and the allapot call of the second setter, seeing two zeros, opens
    // both pickers again.
    setTermek(0);
    setBeepulo(0);
    Lista->setRowCount(0);
}

// Derives the enabled widgets from the two codes alone, so it must run after each change of
// either. With m_termek 12 and m_beepulo 0 the component side is locked and the quantity is open;
// with both 0 both pickers are open and the quantity is locked.
void TGyartas_szukseglet_listaForm::allapot()
{
    // The product and the component exclude each other.
    Edit_beepulo_kod->setEnabled(m_termek == 0);
    SpeedButton_beepulo_kod->setEnabled(m_termek == 0);
    Edit_kesztermek_kod->setEnabled(m_beepulo == 0);
    SpeedButton_kesztermek_kod->setEnabled(m_beepulo == 0);
    RxSpinEdit_gyart->setEnabled(m_termek != 0);
}

// Stores the code, shows its name and refreshes the locks; 0 clears the choice without a name
// lookup. The type of the item is not checked here but in the pickers, before the call.
void TGyartas_szukseglet_listaForm::setTermek(int kod)
{
    m_termek = kod;
    Edit_kesztermek_kod->setText(kod ? planning::production::tetelNev(m_dm, kod) : QString());
    allapot();
}

void TGyartas_szukseglet_listaForm::setBeepulo(int kod)
{
    m_beepulo = kod;
    Edit_beepulo_kod->setText(kod ? planning::production::tetelNev(m_dm, kod) : QString());
    allapot();
}

void TGyartas_szukseglet_listaForm::termekValasztas()
{
    // A cancelled or refused pick comes back as 0 and leaves the earlier product in place; only
    // Delete or a new show clears it.
    if (const int kod = kesztermekValasztas(m_termek)) setTermek(kod);
}

// Picks the component, starting from the current one. The code is stored only after the type
// check, so a cancelled or refused pick changes nothing.
void TGyartas_szukseglet_listaForm::beepuloValasztas()
{
    pick::PickRequest r;
    r.KeresettKod = m_beepulo;
    r.presets.insert(QStringLiteral("tetelTipusSzuro"), kAlapanyagSzuro);
    const pick::PickResult e = pick::TetelPicker::pick(r);
    if (!e.picked()) return;
    const int tipus = e.extras.value(QStringLiteral("tetel_tipus")).toInt();
    // Types 3 and 4 are accepted. A result without tetel_tipus reads as 0 and is refused with the
    // same message.
    if (tipus != 3 && tipus != 4) {
        platform::ui::showMessage(QStringLiteral("Csak félkész vagy anyag besorolású tétel választható!"));
        return;
    }
    setBeepulo(e.KivalasztottKod.toInt());
}

// Reads the widgets into a plain value, so that the check, the query and the report work from the
// same conditions.
SzuksegletListaSzuro TGyartas_szukseglet_listaForm::szuro() const
{
    SzuksegletListaSzuro s;
    s.raktar = Edit_raktar_kod->currentData().toInt();
    s.kesztermek = m_termek;
    s.beepulo = m_beepulo;
    // The double goes through text with two fixed decimals, so binary fractions do not reach the
    // Decimal: 2.5 becomes "2.50".
    s.gyartando = *Decimal::parse(QString::number(RxSpinEdit_gyart->value(), 'f', 2));
    // checkedId is -1 when no button is checked, and that falls back to sort order 0.
    s.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    return s;
}

void TGyartas_szukseglet_listaForm::NyomtatasExecute()
{
    const SzuksegletListaSzuro s = szuro();
    // A refused filter returns before anything is replaced, so the table and m_sorok still hold
    // the previous list.
    if (const QString hiba = GyartasSzuksegletLista::ellenoriz(s); !hiba.isEmpty()) {
        platform::ui::showMessage(hiba);
        Edit_raktar_kod->setFocus();
        return;
    }
    // Stored in the member before printing, because jelentes and sorok() read the rows from there.
    m_sorok = GyartasSzuksegletLista(m_conn).sorok(s);
    Lista->setRowCount(int(m_sorok.size()));
    for (int i = 0; i < m_sorok.size(); ++i) {
        const SzuksegletListaSor& r = m_sorok.at(i);
        // The order has to follow the column titles, with the unit before the fourth name line;
        // the colouring below relies on the need being at index 6.
        const QStringList t{r.k_sor, r.b_nev, r.b_sor2, r.b_sor3, r.b_mee, r.b_sor4, r.sz_mennyiseg.toHungarian(2),
                            r.b_szabad_mennyiseg.toHungarian(2)};
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QTableWidgetItem(t.at(c));
            // The need is red where the free stock does not cover it.
            if (c == 6) it->setForeground(r.piros() ? QColor(Qt::red) : QColor(Qt::black));
            Lista->setItem(i, c, it);
        }
    }
    jelentes(s);
}

// Prints the rows already in m_sorok without querying them again, so the paper matches the table.
// The filter is used only for the subtitle and the condition line.
void TGyartas_szukseglet_listaForm::jelentes(const SzuksegletListaSzuro& s)
{
    using namespace platform::report;
    MemoryDataSource forras({QStringLiteral("k_kod"), QStringLiteral("k_sor"), QStringLiteral("b_nev"), QStringLiteral("b_sor2"),
                             QStringLiteral("b_sor3"), QStringLiteral("b_mee"), QStringLiteral("b_sor4"),
                             QStringLiteral("sz_mennyiseg"), QStringLiteral("b_szabad_mennyiseg"), QStringLiteral("piros")});
    // The values stand in the order of the field names given to forras. The last field, piros, has
    // no column of its own and serves the colouring in the band hook.
    for (const SzuksegletListaSor& r : m_sorok)
        forras.addRow({r.k_kod, r.k_sor, r.b_nev, r.b_sor2, r.b_sor3, r.b_mee, r.b_sor4, QVariant::fromValue(r.sz_mennyiseg),
                       QVariant::fromValue(r.b_szabad_mennyiseg), r.piros()});

    orders::ListaNyomtatas l;
    l.reportNev = QStringLiteral("Gyartas_szukseglet_listaQuickRep");
    l.cim = QStringLiteral("Gyártás szükséglet lista");
    // The subtitle takes the caption from the button, so it shows the name line as FormShow titled
    // it.
    const QAbstractButton* sorrend = RadioGroup_sorrend->button(s.sorrend);
    l.alcim = GyartasSzuksegletLista::alcim(sorrend ? sorrend->text() : QString());
    // Each call receives the line built so far and returns the extended one, so the order of the
    // calls is the order of the conditions.
    l.szuroSor = IniFunct::AddFilterLabelText(l.szuroSor, QStringLiteral("Beépülő forrás raktára:: ") + Edit_raktar_kod->currentText());
    l.szuroSor = IniFunct::AddFilterLabelText(l.szuroSor, QStringLiteral("Gyártandó mennyiség: ") + s.gyartando.toHungarian(2));
    // Without a product the label is kept with an empty value.
    l.szuroSor = IniFunct::AddFilterLabelText(l.szuroSor, QStringLiteral("Kész- / Félkésztermék: ")
                                                              + (s.kesztermek ? Edit_kesztermek_kod->text() : QString()));
    const QString maszk = QStringLiteral("### ### ##0.00");
    // value() gives an empty title when m_nevsorok has not been filled yet, where at() would go
    // out of range.
    l.oszlopok = {{QStringLiteral("Név"), QStringLiteral("b_nev"), 180, {}},
                  {m_nevsorok.value(0), QStringLiteral("b_sor2"), 90, {}},
                  {m_nevsorok.value(1), QStringLiteral("b_sor3"), 90, {}},
                  {QStringLiteral("Me.e."), QStringLiteral("b_mee"), 40, {}},
                  {m_nevsorok.value(2), QStringLiteral("b_sor4"), 90, {}},
                  {QStringLiteral("Mennyiség"), QStringLiteral("sz_mennyiseg"), 80, maszk},
                  {QStringLiteral("Készlet"), QStringLiteral("b_szabad_mennyiseg"), 80, maszk}};
    l.mezoNevuAdatok = true;
    // One group per product, headed by its name lines.
    l.csoportMezo = QStringLiteral("k_kod");
    l.csoportSzoveg = QStringLiteral("k_sor");
    l.csoportNev = QStringLiteral("QRGroup_termek");
    l.csoportVezerlo = QStringLiteral("QRDBText_k_sor");
    // Counts component rows, not products: one product with three components gives "sor: 3".
    l.osszegek = {QStringLiteral("sor: ") + QString::number(forras.rowCount())};
    l.osszegNev = QStringLiteral("QRExpr_sorok");
    l.osszegFelkover = false;
    l.reportSzam = 99;
    // The need is red where the free stock does not cover it.
    l.savok = [&forras](Report&, Band& reszlet) {
        // Runs for the row about to be printed and reads piros from the current row of forras.
        // Black is set explicitly, because a control coloured red for one row would otherwise keep
        // that colour for the next.
        reszlet.beforePrint = [&forras](Band& b, bool&) {
            if (Control* c = b.control(QStringLiteral("QRDBText_sz_mennyiseg")))
                c->color = forras.value(QStringLiteral("piros")).toBool() ? QColor(Qt::red) : QColor(Qt::black);
        };
    };
    // The hook holds a reference to the local forras, so printing has to finish within this call,
    // and the engine must step through this same source.
    orders::listaNyomtatas(m_conn, l, forras);
}

// Gives the two read-only fields their keys: F2 opens the picker and Delete clears the choice.
// Handled keys return true and do not reach the field; the others go on to the base class.
bool TGyartas_szukseglet_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The enabled check keeps the exclusion of allapot valid for the keyboard too: a locked
        // field neither picks nor clears.
        if (watched == Edit_kesztermek_kod && Edit_kesztermek_kod->isEnabled()) {
            // guarded returns a callable, which is invoked at once, so the key runs the picker
            // through the same wrapper as the button.
            if (key == Qt::Key_F2) platform::ui::guarded([this] { termekValasztas(); })();
            if (key == Qt::Key_Delete) setTermek(0);
            if (key == Qt::Key_F2 || key == Qt::Key_Delete) return true;
        }
        if (watched == Edit_beepulo_kod && Edit_beepulo_kod->isEnabled()) {
            if (key == Qt::Key_F2) platform::ui::guarded([this] { beepuloValasztas(); })();
            if (key == Qt::Key_Delete) setBeepulo(0);
            if (key == Qt::Key_F2 || key == Qt::Key_Delete) return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace planning::production
