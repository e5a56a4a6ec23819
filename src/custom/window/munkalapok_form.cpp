#include "custom/window/munkalapok_form.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/kereso_mezok.h"
#include "data/ini_funct_print.h"
#include "data/windows/register_window.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

namespace custom {

using platform::ui::DatasetModel;
using platform::ui::GridColumn;
using dmwindows::racsOszlop;

namespace {

const std::initializer_list<dmwindows::AkcioLeiras> kAkciok = {
    {"Munkalap", "Munkalap megjelenítés"},
    {"RaktarbizonylatNezet", "Raktárbizonylat megjelenítés"},
    {"FobizonylatNezet", "Főbizonylat megjelenítés"},
    {"Listazas", "Listázás"},
    {"Frissit", "Frissítés"},
    {"OszlopKarbantartas", "Táblázat oszlopainak karbantartása"},
    {"OszlopMentes", "Táblázat oszlopbeállításainak mentése"},
    {"OszlopKarbantartas2", "Táblázat oszlopainak karbantartása"},
    {"OszlopMentes2", "Táblázat oszlopbeállításainak mentése"},
    {"Segitseg", "Segítség"},
    {"Kilepes", "Kilépés"},
};

const QString kMegjelenitesHiba = QStringLiteral("Bizonylat megjelenítési hiba");

} // namespace

TEGYEDI_56_Munkalap_WQTM_Form::TEGYEDI_56_Munkalap_WQTM_Form(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_lista(dm)
    , m_munkalap(std::make_unique<TQuickRep_EGYEDI_56_QR_Munkalap>(dm))
{
    setObjectName(QStringLiteral("EGYEDI_56_Munkalap_WQTM_Form"));
    setWindowTitle(QStringLiteral("Munkalapok"));
    auto* root = new QVBoxLayout(this);
    buildActions();
    auto* eszkozok = new QToolBar(this);
    for (const char* n : {"Munkalap", "RaktarbizonylatNezet", "FobizonylatNezet", "Listazas", "Frissit", "Segitseg", "Kilepes"})
        eszkozok->addAction(action(QLatin1String(n)));
    root->addWidget(eszkozok);
    auto* cim = new QLabel(QStringLiteral("Munkalapok"), this);
    cim->setObjectName(QStringLiteral("Panel_cim"));
    QFont f = cim->font();
    f.setBold(true);
    cim->setFont(f);
    root->addWidget(cim);
    buildFilters(root);
    buildGrids();
    auto* osztas = new QSplitter(Qt::Vertical, this);
    osztas->addWidget(DBGridMAIN);
    osztas->addWidget(DBGridTetel);
    root->addWidget(osztas, 1);
    m_lista.SorValtozott = [this] { sorAllapot(); };
    resize(900, 600);
    FormCreate();
}

TEGYEDI_56_Munkalap_WQTM_Form::~TEGYEDI_56_Munkalap_WQTM_Form() = default;

void TEGYEDI_56_Munkalap_WQTM_Form::buildActions()
{
    dmwindows::akciok(this, kAkciok, m_actions);
    const auto sajat = [this](const char* name, std::function<void()> f) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, platform::ui::guarded(std::move(f)));
    };
    sajat("Frissit", [this] { frissit(); });
    sajat("Kilepes", [this] { reject(); });
    sajat("Segitseg", [] {});
    sajat("RaktarbizonylatNezet", [this] {
        if (!vanKijelolt()) return;
        IniFunct::PrintBizonylat({.kod = m_lista.kod(), .kind = IniFunct::PrintKind::Preview,
                                  .role = IniFunct::PrintRole::StockMovement});
    });
    sajat("FobizonylatNezet", [this] {
        if (!vanKijelolt()) return;
        IniFunct::PrintBizonylat({.kod = m_lista.kod(), .kind = IniFunct::PrintKind::Preview,
                                  .role = IniFunct::PrintRole::Document});
    });
    sajat("Munkalap", [this] {
        if (m_lista.kod() == 0) {
            platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), kMegjelenitesHiba);
            return;
        }
        m_munkalap->BizonylatKod = m_lista.kod();
        m_munkalap->Preview();
    });
    sajat("Listazas", [this] { listazas(); });
}

void TEGYEDI_56_Munkalap_WQTM_Form::buildFilters(QBoxLayout* into)
{
    auto* sor = new QHBoxLayout;
    into->addLayout(sor);
    auto* bal = new QFormLayout;
    sor->addLayout(bal);
    SpeedButton_mozgasnem = analyses::keresoSor(this, bal, Edit_Mozgasnem_kod, QStringLiteral("Edit_Mozgasnem_kod"),
                                                QStringLiteral("SpeedButton_mozgasnem"), QStringLiteral("Mozgásnem:"), [this] {
                                                    m_lista.valasztas().SpeedButton_mozgasnemClick();
                                                    szuroMutatas();
                                                });
    SpeedButton_forrasraktar = analyses::keresoSor(this, bal, Edit_Forrasraktar_kod, QStringLiteral("Edit_Forrasraktar_kod"),
                                                   QStringLiteral("SpeedButton_forrasraktar"), QStringLiteral("Forrás raktár:"),
                                                   [this] {
                                                       m_lista.valasztas().SpeedButton_forrasraktarClick();
                                                       szuroMutatas();
                                                   });
    SpeedButton_celraktar = analyses::keresoSor(this, bal, Edit_Celraktar_kod, QStringLiteral("Edit_Celraktar_kod"),
                                                QStringLiteral("SpeedButton_celraktar"), QStringLiteral("Cél raktár:"), [this] {
                                                    m_lista.valasztas().SpeedButton_celraktarClick();
                                                    szuroMutatas();
                                                });
    SpeedButton_Partner = analyses::keresoSor(this, bal, Edit_partner_nev, QStringLiteral("Edit_partner_nev"),
                                              QStringLiteral("SpeedButton_Partner"), QStringLiteral("Partner:"), [this] {
                                                  m_lista.valasztas().SpeedButton_PartnerClick(Edit_partner_nev->text());
                                                  szuroMutatas();
                                              });
    auto* jobb = new QFormLayout;
    sor->addLayout(jobb);
    auto* datumok = new QHBoxLayout;
    for (QDateEdit** d : {&DateTimePicker1, &DateTimePicker2}) {
        *d = new QDateEdit(this);
        (*d)->setObjectName(d == &DateTimePicker1 ? QStringLiteral("DateTimePicker1") : QStringLiteral("DateTimePicker2"));
        (*d)->setCalendarPopup(true);
        (*d)->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        (*d)->installEventFilter(this);
        connect(*d, &QDateEdit::dateChanged, this, [this] { frissitesJel(); });
        datumok->addWidget(*d);
    }
    jobb->addRow(QStringLiteral("Készlet könyvelés dátuma:"), datumok);
    auto* szam = new QHBoxLayout;
    RxSpinEdit_ev = new QSpinBox(this);
    RxSpinEdit_ev->setObjectName(QStringLiteral("RxSpinEdit_ev"));
    RxSpinEdit_ev->setRange(1900, 9999);
    RxSpinEdit_ev->installEventFilter(this);
    connect(RxSpinEdit_ev, &QSpinBox::valueChanged, this, [this] { frissitesJel(); });
    szam->addWidget(RxSpinEdit_ev);
    Edit_bizonylatszam = new QLineEdit(this);
    Edit_bizonylatszam->setObjectName(QStringLiteral("Edit_bizonylatszam"));
    Edit_bizonylatszam->installEventFilter(this);
    connect(Edit_bizonylatszam, &QLineEdit::textEdited, this, [this] { frissitesJel(); });
    szam->addWidget(Edit_bizonylatszam);
    jobb->addRow(QStringLiteral("Rk. Biz.szám:"), szam);
    SpeedButton8 = new QToolButton(this);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setText(QStringLiteral("Szűrési feltételek törlése"));
    SpeedButton8->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    jobb->addRow(SpeedButton8);
    connect(SpeedButton8, &QToolButton::clicked, this, platform::ui::guarded([this] {
        szuroOlvasas();
        m_lista.SzuroTorles();
        szuroMutatas();
    }));
}

void TEGYEDI_56_Munkalap_WQTM_Form::buildGrids()
{
    DBGridMAIN = dmwindows::racs(this, "DBGridMAIN");
    DBGridMAIN->installEventFilter(this);
    m_fejModel = new DatasetModel(&m_lista.raktar_mozgas_fej_ZReadOnlyQuery, this);
    std::vector<GridColumn> fej;
    for (const documents::registers::RaktarFejOszlop& o : documents::registers::RaktarFejOszlopok())
        fej.push_back(racsOszlop(o.mezo, QString::fromUtf8(o.cim)));
    m_fejModel->setColumns(fej);
    dmwindows::modelBe(DBGridMAIN, m_fejModel);
    dmwindows::fejRendezes(
        this, DBGridMAIN, m_fejModel,
        [this](const QString& mezo) {
            szuroOlvasas();
            return m_lista.Rendezes(mezo);
        },
        [this] { return m_lista.Szuro.RendezesIrany == 1; }, [this] { szuroMutatas(); });
    connect(DBGridMAIN, &QTableView::doubleClicked, action(QStringLiteral("RaktarbizonylatNezet")), &QAction::trigger);
    m_fejMenu = dmwindows::racsMenu(this, DBGridMAIN, m_actions,
                                    {"Munkalap", "RaktarbizonylatNezet", "FobizonylatNezet", "Listazas",
                                     "OszlopKarbantartas", "OszlopMentes", "Kilepes"});

    DBGridTetel = dmwindows::racs(this, "DBGridTetel");
    DBGridTetel->installEventFilter(this);
    m_tetelModel = new DatasetModel(&m_lista.raktar_mozgas_ZReadOnlyQuery, this);
    m_tetelModel->setColumns({
        racsOszlop("lang_0000040e", QStringLiteral("Név")),
        racsOszlop("mennyiseg", QStringLiteral("Mennyiség")),
        racsOszlop("mee", QStringLiteral("Mee.")),
        racsOszlop("netto_arbevetel", QStringLiteral("Árbevétel")),
        racsOszlop("sor2", QStringLiteral("Megnevezés II.")),
        racsOszlop("sor3", QStringLiteral("Megnevezés III.")),
        racsOszlop("afa_kulcs_szazalek", QStringLiteral("ÁFA")),
        racsOszlop("netto_osszeg", QStringLiteral("Nettó")),
        racsOszlop("brutto_osszeg", QStringLiteral("Bruttó")),
        racsOszlop("netto_osszeg_huf", QStringLiteral("Nettó HUF")),
        racsOszlop("brutto_osszeg_huf", QStringLiteral("Bruttó HUF")),
        racsOszlop("forras_raktar_ujkeszlet", QStringLiteral("Forrás raktár újkészlet")),
        racsOszlop("cel_raktar_ujkeszlet", QStringLiteral("Cél raktár újkészlet")),
        racsOszlop("sor4", QStringLiteral("sor4")),
        racsOszlop("forras_raktar", QStringLiteral("Forrás raktár")),
        racsOszlop("cel_raktar", QStringLiteral("Cél raktár")),
    });
    dmwindows::modelBe(DBGridTetel, m_tetelModel);
    m_tetelMenu = dmwindows::racsMenu(this, DBGridTetel, m_actions, {"OszlopKarbantartas2", "OszlopMentes2", "Kilepes"});
    AddLayoutGrid(DBGridMAIN);
    AddLayoutGrid(DBGridTetel);
    // The column actions of both grids, now that they stand.
    dmwindows::oszlopAkciok(this, m_actions, DBGridMAIN, DBGridTetel,
                            [this](QTableView* grid) { IniFunct::SaveGridLayout(formDataModule(), FormName(), grid); });
}

void TEGYEDI_56_Munkalap_WQTM_Form::FormShow()
{
    m_mutatas = true;
    DateTimePicker1->setDate(m_lista.Szuro.datum1);
    DateTimePicker2->setDate(m_lista.Szuro.datum2);
    RxSpinEdit_ev->setValue(m_lista.Szuro.ev);
    Edit_bizonylatszam->clear();
    m_mutatas = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::ui::runAction([this] {
        szuroOlvasas();
        m_lista.FormShow();
    });
    QApplication::restoreOverrideCursor();
    const bool kotott = m_lista.Szuro.kizarolagos;
    for (QWidget* w : {static_cast<QWidget*>(Edit_Forrasraktar_kod), static_cast<QWidget*>(Edit_Celraktar_kod),
                       static_cast<QWidget*>(SpeedButton_forrasraktar), static_cast<QWidget*>(SpeedButton_celraktar)})
        w->setEnabled(!kotott);
    // The firm's own titles of the item's name lines.
    const QStringList cimek = m_lista.tetelNevsorCimek();
    std::vector<GridColumn> tc = m_tetelModel->columns();
    for (GridColumn& c : tc)
        for (int i = 0; i < 3; ++i)
            if (c.fieldName == QStringLiteral("sor%1").arg(i + 2) && !cimek.value(i).isEmpty()) c.title = cimek.value(i);
    m_tetelModel->setColumns(tc);
    const int oszlop = [this] {
        for (int i = 0; i < m_fejModel->columnCount(); ++i)
            if (const GridColumn* c = m_fejModel->columnAt(i); c && c->fieldName == QLatin1String("raktar_mozgas_bizonylat"))
                return i;
        return -1;
    }();
    if (oszlop >= 0) {
        DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
        DBGridMAIN->horizontalHeader()->setSortIndicator(oszlop, Qt::AscendingOrder);
    }
    szuroMutatas();
}

void TEGYEDI_56_Munkalap_WQTM_Form::szuroOlvasas()
{
    MunkalapSzuro& s = m_lista.Szuro;
    s.ev = RxSpinEdit_ev->value();
    s.raktarSzam = Edit_bizonylatszam->text().trimmed();
    s.datum1 = DateTimePicker1->date();
    s.datum2 = DateTimePicker2->date();
}

void TEGYEDI_56_Munkalap_WQTM_Form::szuroMutatas()
{
    m_mutatas = true;
    const MunkalapSzuro& s = m_lista.Szuro;
    const documents::registers::RaktarSzuroNevek nevek = documents::registers::RaktarSzuroNevei(m_lista.dm(), s);
    Edit_partner_nev->setText(nevek.partner);
    Edit_Mozgasnem_kod->setText(nevek.mozgasnem);
    Edit_Forrasraktar_kod->setText(nevek.forras);
    Edit_Celraktar_kod->setText(nevek.cel);
    Edit_bizonylatszam->setText(s.raktarSzam);
    DateTimePicker1->setDate(s.datum1);
    DateTimePicker2->setDate(s.datum2);
    RxSpinEdit_ev->setValue(s.ev);
    SpeedButton_forrasraktar->setEnabled(m_lista.valasztas().forrasRaktarValaszthato());
    SpeedButton_celraktar->setEnabled(m_lista.valasztas().celRaktarValaszthato());
    m_mutatas = false;
    action(QStringLiteral("Frissit"))->setText(m_lista.FrissitesJel ? QStringLiteral("Frissítés *") : QStringLiteral("Frissítés"));
    sorAllapot();
}

void TEGYEDI_56_Munkalap_WQTM_Form::frissitesJel()
{
    if (m_mutatas) return;
    m_lista.FrissitesJel = true;
    action(QStringLiteral("Frissit"))->setText(QStringLiteral("Frissítés *"));
}

void TEGYEDI_56_Munkalap_WQTM_Form::frissit()
{
    szuroOlvasas();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto vege = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    platform::ui::runAction([this] { m_lista.Frissit(); });
    szuroMutatas();
}

void TEGYEDI_56_Munkalap_WQTM_Form::sorAllapot()
{
    action(QStringLiteral("FobizonylatNezet"))->setEnabled(m_lista.fobizonylatNezheto());
}

bool TEGYEDI_56_Munkalap_WQTM_Form::vanKijelolt()
{
    if (m_lista.kod() != 0 && !m_lista.fej("raktar_mozgas_bizonylat").toString().isEmpty()) return true;
    platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), kMegjelenitesHiba);
    return false;
}

void TEGYEDI_56_Munkalap_WQTM_Form::listazas()
{
    if (m_lista.FrissitesJel) frissit();
    if (m_lista.raktar_mozgas_fej_ZReadOnlyQuery.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"), kMegjelenitesHiba);
        return;
    }
    // The grid and the line list stay still while the engine walks the rows;
    // afterwards the list has its own order back.
    auto& fej = m_lista.raktar_mozgas_fej_ZReadOnlyQuery;
    fej.disableControls();
    m_lista.TetelFrissites = false;
    const auto vissza = qScopeGuard([this, &fej] {
        fej.enableControls();
        m_lista.TetelFrissites = true;
        platform::ui::runAction([this] { m_lista.Frissit(); });
        szuroMutatas();
    });
    analyses::elonezetAtad(m_lista.report(), fej, Munkalapok::reportNumber(), m_lablec, [this] { m_lista.ListaMegnyit(); });
}

bool TEGYEDI_56_Munkalap_WQTM_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    struct Mezo {
        QObject* edit;
        QPushButton* gomb;
        std::function<void()> torles;
    };
    const Mezo mezok[] = {
        {Edit_Mozgasnem_kod, SpeedButton_mozgasnem, [this] { m_lista.valasztas().MozgasnemValasztas(0); }},
        {Edit_Forrasraktar_kod, SpeedButton_forrasraktar, [this] { m_lista.valasztas().ForrasRaktarValasztas(0); }},
        {Edit_Celraktar_kod, SpeedButton_celraktar, [this] { m_lista.valasztas().CelRaktarValasztas(0); }},
        {Edit_partner_nev, SpeedButton_Partner, [this] { m_lista.valasztas().PartnerValasztas(0); }},
    };
    for (const Mezo& m : mezok) {
        if (watched != m.edit) continue;
        if (k->key() == Qt::Key_F2) {
            if (m.gomb->isEnabled()) m.gomb->click();
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            if (m.gomb->isEnabled() || watched == Edit_Mozgasnem_kod) m.torles();
            szuroMutatas();
            return true;
        }
    }
    // Typing on the list searches the sort column.
    if (watched == DBGridMAIN) {
        const QString mezo = munkalapRendezheto(m_lista.Szuro.RendezesMezo) ? m_lista.Szuro.RendezesMezo : QStringLiteral("nev");
        if (dmwindows::gepelesKereses(this, k, &m_lista.raktar_mozgas_fej_ZReadOnlyQuery, mezo)) return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        auto* w = qobject_cast<QWidget*>(watched);
        const bool szuro = w && (w == Edit_partner_nev || w == Edit_Mozgasnem_kod || w == Edit_Forrasraktar_kod
                                 || w == Edit_Celraktar_kod || w == RxSpinEdit_ev || w == Edit_bizonylatszam
                                 || w == DateTimePicker1 || w == DateTimePicker2);
        if (szuro) {
            frissit();
            return true;
        }
        if (w && w != this && w != DBGridMAIN && w != DBGridTetel) {
            focusNextChild();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace custom
