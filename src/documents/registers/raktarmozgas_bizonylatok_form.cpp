#include "documents/registers/raktarmozgas_bizonylatok_form.h"

#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_print.h"
#include "data/message_box.h"
#include "data/windows/register_window.h"
#include "data/windows/ini_funct_forms.h"
#include "documents/registers/bizonylat_muveletek.h"
#include "documents/registers/egysegar_ellenorzo_ablak_form.h"
#include "documents/registers/raktarmozgas_listazas.h"
#include "documents/registers/raktarmozgas_bizonylatok_mn_csere_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

namespace documents::registers {

using platform::ui::DatasetModel;
using platform::ui::GridColumn;
using dmwindows::racsOszlop;

namespace {

const std::initializer_list<dmwindows::AkcioLeiras> kRmAkciok = {
    {"RaktarbizonylatNezet", "Bizonylat megjelenítés"},
    {"FobizonylatNezet", "Főbizonylat megjelenítés"},
    {"BizonylatSztorno", "Bizonylat sztornózás"},
    {"Listazas", "Listázás"},
    {"mn_valtas", "Mozgásnem csere a bizonylaton"},
    {"egysegarellenorzoablak", "Egységár ellenőrző ablak"},
    {"CimkeRogzites", "Címke rögzítése a bizonylat összes tételéről az előkészítés tárba"},
    {"BizonylatJavitas", "Bizonylat javítása (új bizonylat az eredeti helyett)"},
    {"BizonylatMasolas", "Bizonylat másolás (új bizonylat az eredeti alapján)"},
    {"Tetel_torzs", "Tétel törzs ablakban a termék"},
    {"polcrendszer", "Tételhez kapcsolódó polcadatok"},
    {"OszlopKarbantartas", "Oszlopok karbantartása"},
    {"OszlopMentes", "Oszlopok mentése"},
    {"OszlopKarbantartas2", "Oszlopok karbantartása"},
    {"OszlopMentes2", "Oszlopok mentése"},
    {"Frissit", "Frissítés"},
    {"Kilepes", "Kilépés"},
    {"Segitseg", "Segítség"},
};

} // namespace

Traktarmozgas_bizonylatok_Form::Traktarmozgas_bizonylatok_Form(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_lista(dm)
{
    setObjectName(QStringLiteral("raktarmozgas_bizonylatok_Form"));
    setWindowTitle(QStringLiteral("Raktármozgás bizonylatok"));
    auto* root = new QVBoxLayout(this);
    buildActions();
    auto* eszkozok = new QToolBar(this);
    for (const char* n : {"RaktarbizonylatNezet", "FobizonylatNezet", "Listazas", "BizonylatSztorno", "Frissit",
                          "Segitseg", "Kilepes"})
        eszkozok->addAction(action(QLatin1String(n)));
    root->addWidget(eszkozok);
    auto* cim = new QLabel(QStringLiteral("Raktármozgás bizonylatok"), this);
    QFont f = cim->font();
    f.setBold(true);
    cim->setFont(f);
    root->addWidget(cim);
    auto* szurok = new QGridLayout;
    buildFilters(szurok);
    root->addLayout(szurok);
    buildGrids();
    auto* osztas = new QSplitter(Qt::Vertical, this);
    osztas->addWidget(DBGridMAIN);
    osztas->addWidget(DBGridTetel);
    root->addWidget(osztas, 1);
    installEventFilter(this);
    m_lista.SorValtozott = [this] { sorAllapot(); };
    mozgasnemCsereAblak = [this, &dm](int kod) {
        Traktarmozgas_bizonylatok_mn_csereForm w(dm, this);
        w.setBizKod(kod);
        return w.exec() == QDialog::Accepted;
    };
    egysegarEllenorzoAblak = [this, &dm](int kod) {
        Tegysegar_ellenorzo_ablakForm w(dm, this);
        w.setBizKod(kod);
        w.exec();
    };
    FormCreate();
}

void Traktarmozgas_bizonylatok_Form::buildActions()
{
    dmwindows::akciok(this, kRmAkciok, m_actions);
    const auto sajat = [this](const char* name, std::function<void()> f) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, platform::ui::guarded(std::move(f)));
    };
    sajat("Frissit", [this] { frissit(); });
    sajat("Kilepes", [this] { reject(); });
    sajat("Segitseg", [] {});
    sajat("RaktarbizonylatNezet", [this] {
        if (m_lista.kod() == 0 || m_lista.fej("raktar_mozgas_bizonylat").toString().isEmpty()) {
            platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"),
                                      QStringLiteral("Bizonylat megjelenítési hiba"));
            return;
        }
        IniFunct::PrintBizonylat({.kod = m_lista.kod(), .kind = IniFunct::PrintKind::Preview,
                                  .role = IniFunct::PrintRole::StockMovement});
    });
    sajat("FobizonylatNezet", [this] {
        if (m_lista.kod() == 0) return;
        IniFunct::PrintBizonylat({.kod = m_lista.kod(), .kind = IniFunct::PrintKind::Preview,
                                  .role = IniFunct::PrintRole::Document});
    });
    sajat("BizonylatSztorno", [this] {
        QAction* a = action(QStringLiteral("BizonylatSztorno"));
        a->setEnabled(false);
        const int uj = m_lista.BizonylatSztorno();
        // A refusal keeps it off until the row changes.
        if (uj != 0) sorAllapot();
    });
    sajat("Listazas", [this] {
        if (m_lista.FrissitesJel) frissit();
        // The grids stay still while the engine walks the rows.
        m_lista.raktar_mozgas_fej_ZReadOnlyQuery.disableControls();
        m_lista.raktar_mozgas_ZReadOnlyQuery.disableControls();
        const auto vissza = qScopeGuard([this] {
            m_lista.raktar_mozgas_fej_ZReadOnlyQuery.enableControls();
            m_lista.raktar_mozgas_ZReadOnlyQuery.enableControls();
        });
        RaktarListazas(m_lista);
    });
    sajat("mn_valtas", [this] {
        if (m_lista.kod() == 0 || !mozgasnemCsereAblak) return;
        if (mozgasnemCsereAblak(m_lista.kod())) frissit();
    });
    sajat("egysegarellenorzoablak", [this] {
        if (m_lista.kod() == 0 || m_lista.fej("bizonylat_fajta").toInt() != 1) return;
        if (egysegarEllenorzoAblak) egysegarEllenorzoAblak(m_lista.kod());
    });
    sajat("CimkeRogzites", [this] { m_lista.CimkeRogzites(); });
    sajat("BizonylatJavitas", [this] {
        m_lista.BizonylatMasolas(true);
        szuroMutatas();
    });
    sajat("BizonylatMasolas", [this] {
        m_lista.BizonylatMasolas(false);
        szuroMutatas();
    });
    sajat("Tetel_torzs", [this] {
        FoBizonylatKornyezet env = kornyezet();
        Tetel_torzs(env);
    });
    sajat("polcrendszer", [this] {
        FoBizonylatKornyezet env = kornyezet();
        const QVariant sor = env.tetel(QStringLiteral("kod"));
        env.tetelKod = sor.isValid() && !sor.isNull() ? sor.toInt() : 0;
        FoBizonylatMuveletFuttat(QStringLiteral("polcrendszer"), env);
    });
}

void Traktarmozgas_bizonylatok_Form::buildFilters(QGridLayout* g)
{
    const auto edit = [this](QLineEdit*& e, const char* name, bool csakOlvas) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(csakOlvas);
        e->installEventFilter(this);
        return e;
    };
    const auto gomb = [this](QToolButton*& b, const char* name, const QString& hint) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(hint);
        return b;
    };
    g->addWidget(new QLabel(QStringLiteral("Partner:"), this), 0, 0);
    g->addWidget(edit(Edit_partner_nev, "Edit_partner_nev", true), 0, 1);
    g->addWidget(gomb(SpeedButton_Partner, "SpeedButton_Partner", QStringLiteral("Partner")), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Mozgásnem:"), this), 1, 0);
    g->addWidget(edit(Edit_Mozgasnem_kod, "Edit_Mozgasnem_kod", true), 1, 1);
    g->addWidget(gomb(SpeedButton_mozgasnem, "SpeedButton_mozgasnem", QStringLiteral("Mozgásnem")), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Forrás raktár:"), this), 2, 0);
    g->addWidget(edit(Edit_Forrasraktar_kod, "Edit_Forrasraktar_kod", true), 2, 1);
    g->addWidget(gomb(SpeedButton_forrasraktar, "SpeedButton_forrasraktar", QStringLiteral("Forrás raktár")), 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Cél raktár:"), this), 3, 0);
    g->addWidget(edit(Edit_Celraktar_kod, "Edit_Celraktar_kod", true), 3, 1);
    g->addWidget(gomb(SpeedButton_celraktar, "SpeedButton_celraktar", QStringLiteral("Cél raktár")), 3, 2);

    g->addWidget(new QLabel(QStringLiteral("Rk. Biz.szám:"), this), 0, 3);
    auto* szam = new QHBoxLayout;
    szam->addWidget(edit(Edit_bizonylatszam_betujel, "Edit_bizonylatszam_betujel", false));
    Edit_bizonylatszam_betujel->setToolTip(QStringLiteral("Bizonylatszám előtt megjelenő betűjel"));
    RxSpinEdit_ev = new QSpinBox(this);
    RxSpinEdit_ev->setObjectName(QStringLiteral("RxSpinEdit_ev"));
    RxSpinEdit_ev->setRange(1900, 9999);
    RxSpinEdit_ev->setToolTip(QStringLiteral("Bizonylatszámban megtalálható évszám"));
    RxSpinEdit_ev->installEventFilter(this);
    szam->addWidget(RxSpinEdit_ev);
    szam->addWidget(edit(Edit_bizonylatszam, "Edit_bizonylatszam", false));
    g->addLayout(szam, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Bizonylatszám:"), this), 1, 3);
    g->addWidget(edit(Edit_bizonylat, "Edit_bizonylat", false), 1, 4);
    auto* datumok = new QHBoxLayout;
    for (QDateEdit** d : {&DateTimePicker1, &DateTimePicker2}) {
        *d = new QDateEdit(this);
        (*d)->setCalendarPopup(true);
        (*d)->installEventFilter(this);
        datumok->addWidget(*d);
        connect(*d, &QDateEdit::dateChanged, this, [this] { frissitesJel(); });
    }
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    g->addLayout(datumok, 2, 4);
    auto* fajtak = new QHBoxLayout;
    auto* csoport = new QButtonGroup(this);
    const auto radio = [&](QRadioButton*& r, const char* name, const QString& caption) {
        r = new QRadioButton(caption, this);
        r->setObjectName(QLatin1String(name));
        csoport->addButton(r);
        fajtak->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) frissitesJel();
        });
    };
    radio(RadioButton_datum, "RadioButton_datum", QStringLiteral("Készlet könyvelés dátuma"));
    radio(RadioButton_kelte, "RadioButton_kelte", QStringLiteral("Bizonylat kelte"));
    radio(RadioButton_telj_datum, "RadioButton_telj_datum", QStringLiteral("Teljesítés dátuma"));
    g->addLayout(fajtak, 3, 4);
    g->addWidget(gomb(SpeedButton8, "SpeedButton8", QStringLiteral("Szűrési feltételek törlése")), 0, 5);

    connect(SpeedButton_Partner, &QToolButton::clicked, this, platform::ui::guarded([this] {
        m_lista.valasztas().SpeedButton_PartnerClick(Edit_partner_nev->text());
        szuroMutatas();
    }));
    connect(SpeedButton_mozgasnem, &QToolButton::clicked, this, platform::ui::guarded([this] {
        m_lista.valasztas().SpeedButton_mozgasnemClick();
        szuroMutatas();
    }));
    connect(SpeedButton_forrasraktar, &QToolButton::clicked, this, platform::ui::guarded([this] {
        m_lista.valasztas().SpeedButton_forrasraktarClick();
        szuroMutatas();
    }));
    connect(SpeedButton_celraktar, &QToolButton::clicked, this, platform::ui::guarded([this] {
        m_lista.valasztas().SpeedButton_celraktarClick();
        szuroMutatas();
    }));
    connect(SpeedButton8, &QToolButton::clicked, this, platform::ui::guarded([this] {
        szuroOlvasas();
        m_lista.SzuroTorles();
        szuroMutatas();
    }));
}

void Traktarmozgas_bizonylatok_Form::buildGrids()
{
    DBGridMAIN = dmwindows::racs(this, "DBGridMAIN");
    DBGridMAIN->installEventFilter(this);
    m_fejModel = new DatasetModel(&m_lista.raktar_mozgas_fej_ZReadOnlyQuery, this);
    // The columns the work-sheet list shows too, then this list's own.
    std::vector<GridColumn> fej;
    for (const RaktarFejOszlop& o : RaktarFejOszlopok()) fej.push_back(racsOszlop(o.mezo, QString::fromUtf8(o.cim)));
    fej.insert(fej.end(), {
        racsOszlop("netto_osszeg", QStringLiteral("Deviza beszerzési összeg")),
        racsOszlop("c_userid", QStringLiteral("c_userid")),
        racsOszlop("c_date", QStringLiteral("c_date")),
        racsOszlop("c_time", QStringLiteral("c_time")),
        racsOszlop("netto_arbevetel_vegosszeg_huf", QStringLiteral("Nettó árbevétel (HUF)")),
        racsOszlop("brutto_arbevetel_vegosszeg_huf", QStringLiteral("Bruttó árbevétel (HUF)")),
    });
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
                                    {"RaktarbizonylatNezet", "FobizonylatNezet", "BizonylatSztorno", "mn_valtas",
                                     "egysegarellenorzoablak", "CimkeRogzites", "BizonylatJavitas",
                                     "BizonylatMasolas", "Listazas", "OszlopKarbantartas", "OszlopMentes"});

    DBGridTetel = dmwindows::racs(this, "DBGridTetel");
    m_tetelModel = new DatasetModel(&m_lista.raktar_mozgas_ZReadOnlyQuery, this);
    m_tetelModel->setColumns({
        racsOszlop("lang_0000040e", QStringLiteral("Név")),
        racsOszlop("mennyiseg", QStringLiteral("Mennyiség")),
        racsOszlop("mee", QStringLiteral("Mee.")),
        racsOszlop("sor2", QStringLiteral("Megnevezés II.")),
        racsOszlop("sor3", QStringLiteral("Megnevezés III.")),
        racsOszlop("sor4", QStringLiteral("sor4")),
        racsOszlop("afa_kulcs_szazalek", QStringLiteral("ÁFA")),
        racsOszlop("netto_osszeg", QStringLiteral("Nettó")),
        racsOszlop("brutto_osszeg", QStringLiteral("Bruttó")),
        racsOszlop("netto_osszeg_huf", QStringLiteral("Nettó HUF")),
        racsOszlop("brutto_osszeg_huf", QStringLiteral("Bruttó HUF")),
        racsOszlop("forras_raktar_ujkeszlet", QStringLiteral("Forrás raktár újkészlet")),
        racsOszlop("cel_raktar_ujkeszlet", QStringLiteral("Cél raktár újkészlet")),
        racsOszlop("forras_raktar", QStringLiteral("Forrás raktár")),
        racsOszlop("cel_raktar", QStringLiteral("Cél raktár")),
        racsOszlop("netto_deviza", QStringLiteral("Deviza beszerzésiár")),
        racsOszlop("egyed_info_txt", QStringLiteral("Egyed információ")),
    });
    dmwindows::modelBe(DBGridTetel, m_tetelModel);
    m_tetelMenu = dmwindows::racsMenu(this, DBGridTetel, m_actions,
                                      {"Tetel_torzs", "polcrendszer", "OszlopKarbantartas2", "OszlopMentes2"});
    AddLayoutGrid(DBGridMAIN);
    AddLayoutGrid(DBGridTetel);
    // The column actions of both grids, now that they stand.
    dmwindows::oszlopAkciok(this, m_actions, DBGridMAIN, DBGridTetel,
                            [this](QTableView* grid) { IniFunct::SaveGridLayout(formDataModule(), FormName(), grid); });
}

FoBizonylatKornyezet Traktarmozgas_bizonylatok_Form::kornyezet()
{
    FoBizonylatKornyezet env;
    env.dm = &m_lista.dm();
    env.kod = m_lista.kod();
    env.parent = this;
    env.fej = [this](const QString& f) { return m_lista.fej(f.toLatin1().constData()); };
    env.tetel = [this](const QString& f) -> QVariant {
        auto& t = m_lista.raktar_mozgas_ZReadOnlyQuery;
        if (!t.isActive() || t.isEmpty()) return {};
        const platform::db::Field* fd = t.findField(f);
        return fd ? fd->value() : QVariant();
    };
    env.frissit = [this] { frissit(); };
    return env;
}

void Traktarmozgas_bizonylatok_Form::FormShow()
{
    m_mutatas = true;
    RadioButton_datum->setChecked(true);
    DateTimePicker1->setDate(m_lista.Szuro.datum1);
    DateTimePicker2->setDate(m_lista.Szuro.datum2);
    RxSpinEdit_ev->setValue(m_lista.Szuro.ev);
    m_mutatas = false;
    setCursor(Qt::WaitCursor);
    platform::ui::runAction([this] {
        szuroOlvasas();
        m_lista.FormShow();
    });
    unsetCursor();
    const bool kizarolagos = m_lista.Szuro.kizarolagos;
    for (QWidget* w : {static_cast<QWidget*>(Edit_Forrasraktar_kod), static_cast<QWidget*>(Edit_Celraktar_kod),
                       static_cast<QWidget*>(SpeedButton_forrasraktar), static_cast<QWidget*>(SpeedButton_celraktar)})
        w->setEnabled(!kizarolagos);
    const QStringList cimek = m_lista.tetelNevsorCimek();
    const QString s2 = cimek.value(0), s3 = cimek.value(1), s4 = cimek.value(2);
    std::vector<GridColumn> tc = m_tetelModel->columns();
    for (GridColumn& c : tc) {
        if (c.fieldName == QLatin1String("sor2") && !s2.isEmpty()) c.title = s2;
        if (c.fieldName == QLatin1String("sor3") && !s3.isEmpty()) c.title = s3;
        if (c.fieldName == QLatin1String("sor4") && !s4.isEmpty()) c.title = s4;
    }
    m_tetelModel->setColumns(tc);
    szuroMutatas();
}

void Traktarmozgas_bizonylatok_Form::szuroOlvasas()
{
    RaktarSzuro& s = m_lista.Szuro;
    s.betujel = Edit_bizonylatszam_betujel->text().trimmed();
    s.ev = RxSpinEdit_ev->value();
    s.raktarSzam = Edit_bizonylatszam->text().trimmed();
    s.bizonylatszam = Edit_bizonylat->text();
    s.datum1 = DateTimePicker1->date();
    s.datum2 = DateTimePicker2->date();
    s.datumFajta = RadioButton_kelte->isChecked()       ? RaktarDatumFajta::Kelte
                   : RadioButton_telj_datum->isChecked() ? RaktarDatumFajta::TeljDatum
                                                         : RaktarDatumFajta::Datum;
}

void Traktarmozgas_bizonylatok_Form::szuroMutatas()
{
    m_mutatas = true;
    const RaktarSzuro& s = m_lista.Szuro;
    const RaktarSzuroNevek nevek = RaktarSzuroNevei(m_lista.dm(), s);
    Edit_partner_nev->setText(nevek.partner);
    Edit_Mozgasnem_kod->setText(nevek.mozgasnem);
    Edit_Forrasraktar_kod->setText(nevek.forras);
    Edit_Celraktar_kod->setText(nevek.cel);
    Edit_bizonylatszam_betujel->setText(s.betujel);
    Edit_bizonylatszam->setText(s.raktarSzam);
    DateTimePicker1->setDate(s.datum1);
    DateTimePicker2->setDate(s.datum2);
    (s.datumFajta == RaktarDatumFajta::Kelte       ? RadioButton_kelte
     : s.datumFajta == RaktarDatumFajta::TeljDatum ? RadioButton_telj_datum
                                                   : RadioButton_datum)
        ->setChecked(true);
    SpeedButton_forrasraktar->setEnabled(m_lista.valasztas().forrasRaktarValaszthato());
    SpeedButton_celraktar->setEnabled(m_lista.valasztas().celRaktarValaszthato());
    m_mutatas = false;
    action(QStringLiteral("Frissit"))->setText(m_lista.FrissitesJel ? QStringLiteral("Frissítés *")
                                                                    : QStringLiteral("Frissítés"));
    sorAllapot();
}

void Traktarmozgas_bizonylatok_Form::frissitesJel()
{
    if (m_mutatas) return;
    m_lista.FrissitesJel = true;
    action(QStringLiteral("Frissit"))->setText(QStringLiteral("Frissítés *"));
}

void Traktarmozgas_bizonylatok_Form::frissit()
{
    szuroOlvasas();
    setCursor(Qt::WaitCursor);
    platform::ui::runAction([this] { m_lista.Frissit(); });
    unsetCursor();
    szuroMutatas();
}

void Traktarmozgas_bizonylatok_Form::sorAllapot()
{
    const RaktarSorAllapot a = m_lista.sorAllapot();
    action(QStringLiteral("RaktarbizonylatNezet"))->setEnabled(a.bizonylatNezet);
    action(QStringLiteral("FobizonylatNezet"))->setEnabled(a.fobizonylatNezet);
    action(QStringLiteral("egysegarellenorzoablak"))->setEnabled(a.egysegarEllenorzo);
    action(QStringLiteral("BizonylatSztorno"))->setEnabled(a.sztorno);
    action(QStringLiteral("BizonylatJavitas"))->setEnabled(a.javitas);
}

bool Traktarmozgas_bizonylatok_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    struct Mezo {
        QObject* edit;
        std::function<void()> pick;
        std::function<void()> torles;
    };
    const Mezo mezok[] = {
        {Edit_partner_nev, [this] { SpeedButton_Partner->click(); }, [this] { m_lista.valasztas().PartnerValasztas(0); }},
        {Edit_Mozgasnem_kod, [this] { SpeedButton_mozgasnem->click(); }, [this] { m_lista.valasztas().MozgasnemValasztas(0); }},
        {Edit_Forrasraktar_kod, [this] { SpeedButton_forrasraktar->click(); },
         [this] { m_lista.valasztas().ForrasRaktarValasztas(0); }},
        {Edit_Celraktar_kod, [this] { SpeedButton_celraktar->click(); }, [this] { m_lista.valasztas().CelRaktarValasztas(0); }},
    };
    for (const Mezo& m : mezok) {
        if (watched != m.edit) continue;
        if (k->key() == Qt::Key_F2) {
            m.pick();
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            m.torles();
            szuroMutatas();
            return true;
        }
    }
    if (watched == DBGridMAIN) {
        const QString mezo = RaktarmozgasRendezheto(m_lista.Szuro.RendezesMezo) ? m_lista.Szuro.RendezesMezo
                                                                                 : QStringLiteral("nev");
        if (dmwindows::gepelesKereses(this, k, &m_lista.raktar_mozgas_fej_ZReadOnlyQuery, mezo)) return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        auto* w = qobject_cast<QWidget*>(watched);
        const bool szuro = w && (w == Edit_partner_nev || w == Edit_Mozgasnem_kod || w == Edit_Forrasraktar_kod
                                 || w == Edit_Celraktar_kod || w == Edit_bizonylatszam_betujel || w == RxSpinEdit_ev
                                 || w == Edit_bizonylatszam || w == Edit_bizonylat || w == DateTimePicker1
                                 || w == DateTimePicker2);
        if (szuro) {
            frissit();
            return true;
        }
        if (w && w != this) {
            focusNextChild();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

// ---- the second window -------------------------------------------------------------------

TNAV_szallitoiszamlak_Form::TNAV_szallitoiszamlak_Form(TDM& dm, QWidget* parent)
    : Traktarmozgas_bizonylatok_Form(dm, parent)
{
    // Its own name keeps its own grid layouts and rights.
    setObjectName(QStringLiteral("NAV_szallitoiszamlak_Form"));
}

} // namespace documents::registers
