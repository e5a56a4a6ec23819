/*
 * Builds three windows over letter data: an editor for form letters, one for envelope layouts and
 * one for writing a single letter. The first two are set up by a profile and hooks handed to their
 * base class, and add bound edit rows, menu actions and an event filter for double-clicks.
 * Previewing and printing go through std::function members set from outside, which the handlers
 * test before calling. The third window keeps its letter in m_level: showing the window or undoing
 * starts it afresh, a click in the view opens the editor, and filing comes before printing.
 */
#include "crm/letters/window/letter_forms.h"

#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextDocument>
#include <QtGui/QPixmap>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "crm/letters/envelope_print.h"
#include "crm/letters/letter_masters.h"
#include "data/windows/picker_row.h"
#include "platform/core/user_error.h"
#include "data/ini_funct_process.h"
#include "platform/rtf/rtf.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/button_frame.h"
#include "platform/widgets/field_binder.h"

namespace {

// An editable choice bound to a field: a pick from the list writes it as
// typing would.
QComboBox* boundCombo(master::MasterEditor& ed, QWidget* parent, const QString& field, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(field);
    c->setEditable(true);
    // Without NoInsert, Enter in the edit line would add the typed text to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    QLineEdit* le = c->lineEdit();
    platform::ui::bindLineEdit(le, &ed.query(), field);
    // A line edit sends textEdited for typing only, not for text the combo sets after a pick. The
    // two signals are therefore sent by hand, in the order typing gives them, so the binding sees
    // a pick as an edit followed by its end.
    QObject::connect(c, &QComboBox::activated, le, [le] {
        emit le->textEdited(le->text());
        emit le->editingFinished();
    });
    return c;
}

} // namespace

// ---- form letters ---------------------------------------------------------------

TKorlevelForm::TKorlevelForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, crm::korlevelProfile(), crm::korlevelHooks(), parent, conn)
{
    addLineRow(QStringLiteral("Név:"), FirstField, "FirstField", "nev");
    addLineRow(QStringLiteral("Leírás:"), LeirasEdit, "LeirasEdit", "leiras");
    LevelTorzseButton = new QPushButton(QStringLiteral("Levél törzse"), this);
    LevelTorzseButton->setObjectName(QStringLiteral("LevelTorzseButton"));
    addEditRow(QString(), LevelTorzseButton, QStringLiteral("level"));
    LevelTorzse = new QAction(QStringLiteral("Levél törzse"), this);
    LevelTorzse->setObjectName(QStringLiteral("LevelTorzse"));
    Minta = new QAction(QStringLiteral("Minta megjelenítése"), this);
    Minta->setObjectName(QStringLiteral("Minta"));
    PopupMenu->addAction(LevelTorzse);
    PopupMenu->addAction(Minta);
    // The button only triggers the menu action, so both ways run the one handler connected to
    // LevelTorzse.
    connect(LevelTorzseButton, &QPushButton::clicked, LevelTorzse, &QAction::trigger);
    connect(LevelTorzse, &QAction::triggered, this, platform::ui::guarded([this] { crm::korlevelSzerkesztes(editor()); }));
    connect(Minta, &QAction::triggered, this, platform::ui::guarded([this] {
                auto& q = editor().query();
                // With no current row there is no kod to read, and with no callback nothing can
                // show the sample; in both cases the action does nothing.
                if (!q.isActive() || q.isEmpty() || !mintaMegjelenites) return;
                mintaMegjelenites(int(q.fieldByName(QStringLiteral("kod")).asInteger()));
            }));
    // Outside pick mode a double-click shows the sample.
    DBGridMAIN->viewport()->installEventFilter(this);
}

bool TKorlevelForm::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse events of an item view arrive at its viewport, so that is the object compared. The
    // double-click goes through Minta, sharing its checks, and is consumed here; in pick mode it
    // passes on to the base class untouched.
    if (watched == DBGridMAIN->viewport() && event->type() == QEvent::MouseButtonDblClick && !editor().KivalasztoMod) {
        Minta->trigger();
        return true;
    }
    return masters::MasterWindow::eventFilter(watched, event);
}

// ---- envelope layouts ---------------------------------------------------------

TBoritekForm::TBoritekForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, crm::boritekProfile(), crm::boritekHooks(), parent, conn)
{
    auto& ed = editor();
    FirstField = dmwindows::boundLineEdit(ed, this, QStringLiteral("nev"), QStringLiteral("FirstField"));
    addEditRow(QStringLiteral("Boríték név:"), FirstField, QStringLiteral("nev"));
    auto* meret = new QWidget(this);
    auto* meretRow = new QHBoxLayout(meret);
    meretRow->setContentsMargins(0, 0, 0, 0);
    meretRow->addWidget(new QLabel(QStringLiteral("Magasság:"), meret));
    meretRow->addWidget(dmwindows::boundLineEdit(ed, meret, QStringLiteral("height"), QStringLiteral("HeightEdit")));
    meretRow->addWidget(new QLabel(QStringLiteral("Szélesség:"), meret));
    meretRow->addWidget(dmwindows::boundLineEdit(ed, meret, QStringLiteral("width"), QStringLiteral("WidthEdit")));
    addEditRow(QString(), meret, QStringLiteral("height"));

    const QStringList fonts = IniFunct::GetFontNames();
    QStringList sizes;
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) sizes << QString::number(s);
    // Builds one address block as a single edit row. Field names are the prefix plus a suffix:
    // "felado" gives felado_left, felado_top, felado_height, felado_width, felado_font_name and
    // felado_font_size, so the query must have all six for each prefix. The combos are returned
    // through references to the member pointers.
    auto blokkSor = [&](const QString& cim, const QString& elotag, QComboBox*& font, QComboBox*& size) {
        auto* w = new QWidget(this);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        const std::pair<const char*, const char*> mezok[] = {
            {"X:", "_left"}, {"Y:", "_top"}, {"Magasság:", "_height"}, {"Szélesség:", "_width"}};
        for (const auto& [label, suffix] : mezok) {
            row->addWidget(new QLabel(QString::fromUtf8(label), w));
            row->addWidget(dmwindows::boundLineEdit(ed, w, elotag + QLatin1String(suffix), elotag + QLatin1String(suffix)));
        }
        row->addWidget(new QLabel(QStringLiteral("Betű:"), w));
        font = boundCombo(ed, w, elotag + QStringLiteral("_font_name"), fonts);
        row->addWidget(font, 2);
        row->addWidget(new QLabel(QStringLiteral("Méret:"), w));
        size = boundCombo(ed, w, elotag + QStringLiteral("_font_size"), sizes);
        row->addWidget(size);
        addEditRow(cim, w, elotag + QStringLiteral("_left"));
    };
    blokkSor(QStringLiteral("Feladó:"), QStringLiteral("felado"), FeladoFont, FeladoSize);
    blokkSor(QStringLiteral("Címzett:"), QStringLiteral("cimzett"), CimzettFont, CimzettSize);
    auto* logoSor = new QWidget(this);
    auto* logoRow = new QHBoxLayout(logoSor);
    logoRow->setContentsMargins(0, 0, 0, 0);
    LogoVisible = platform::ui::namedCheckBox(logoSor, "LogoVisible", QStringLiteral("Logó:"));
    platform::ui::bindCheckBox(LogoVisible, &ed.query(), QStringLiteral("logo_visible"));
    logoRow->addWidget(LogoVisible);
    const std::pair<const char*, const char*> logoMezok[] = {
        {"X:", "logo_left"}, {"Y:", "logo_top"}, {"Magasság:", "logo_height"}, {"Szélesség:", "logo_width"}};
    for (const auto& [label, field] : logoMezok) {
        logoRow->addWidget(new QLabel(QString::fromUtf8(label), logoSor));
        auto* e = dmwindows::boundLineEdit(ed, logoSor, QLatin1String(field), QLatin1String(field));
        // Collected so that showLogo can enable or disable the four position and size boxes
        // together.
        LogoFields << e;
        logoRow->addWidget(e);
    }
    addEditRow(QString(), logoSor, QStringLiteral("logo_visible"));
    auto* logoPanel = new QWidget(this);
    auto* logoCol = new QVBoxLayout(logoPanel);
    logoCol->setContentsMargins(0, 0, 0, 0);
    logoCol->addWidget(new QLabel(QStringLiteral("Logó képe:"), logoPanel));
    LogoKep = new QLabel(logoPanel);
    LogoKep->setObjectName(QStringLiteral("LogoKep"));
    // The frame keeps its size whatever the picture measures; showLogo decides whether the picture
    // is scaled to fill it.
    LogoKep->setFixedSize(160, 80);
    LogoKep->setFrameShape(QFrame::Box);
    // QLabel has no double-click signal, so eventFilter watches the label to start loading a
    // picture.
    LogoKep->installEventFilter(this);
    logoCol->addWidget(LogoKep);
    LogoStretch = platform::ui::namedCheckBox(logoPanel, "LogoStretch", QStringLiteral("Logót a kerethez igazítja."));
    platform::ui::bindCheckBox(LogoStretch, &ed.query(), QStringLiteral("logo_stretch"));
    logoCol->addWidget(LogoStretch);
    addEditRow(QString(), logoPanel, QStringLiteral("logo"));
    auto* post = new QPushButton(QStringLiteral("Rögzítés"), this);
    connect(post, &QPushButton::clicked, Rogzites, &QAction::trigger);
    addEditRow(QString(), post, QStringLiteral("nev"));

    ElonyomasPanel = new QFrame(this);
    ElonyomasPanel->setObjectName(QStringLiteral("ElonyomasPanel"));
    ElonyomasPanel->setFrameShape(QFrame::Panel);
    auto* panelRow = new QHBoxLayout(ElonyomasPanel);
    panelRow->addWidget(new QLabel(QStringLiteral("Feladó előnyomása"), ElonyomasPanel));
    panelRow->addWidget(new QLabel(QStringLiteral("Példányszám:"), ElonyomasPanel));
    Peldanyszam = new QSpinBox(ElonyomasPanel);
    Peldanyszam->setObjectName(QStringLiteral("Peldanyszam"));
    // Zero is allowed and prints nothing, since the loop in eloNyomtat then makes no pass.
    Peldanyszam->setRange(0, 999);
    panelRow->addWidget(Peldanyszam);
    ElonyomasNyomtatas = new QPushButton(QStringLiteral("Nyomtatás"), ElonyomasPanel);
    ElonyomasNyomtatas->setObjectName(QStringLiteral("ElonyomasNyomtatas"));
    panelRow->addWidget(ElonyomasNyomtatas);
    auto* bezar = new QPushButton(QStringLiteral("X"), ElonyomasPanel);
    panelRow->addWidget(bezar);
    addEditRow(QString(), ElonyomasPanel, QStringLiteral("nev"));
    // Hidden until FeladoElonyomasa is triggered; FormShow hides it again each time.
    ElonyomasPanel->hide();

    TesztNyomtatas = new QAction(QStringLiteral("Teszt boríték nyomtatás"), this);
    TesztNyomtatas->setObjectName(QStringLiteral("TesztNyomtatas"));
    FeladoElonyomasa = new QAction(QStringLiteral("Feladó előnyomása"), this);
    FeladoElonyomasa->setObjectName(QStringLiteral("FeladoElonyomasa"));
    FeladoElonyomasa->setToolTip(QStringLiteral("Ablakos boríték céges feliratozása"));
    PopupMenu->addAction(TesztNyomtatas);
    PopupMenu->addAction(FeladoElonyomasa);
    addAction(FeladoElonyomasa);

    // A default that callers can replace, as the member is public; loadLogo takes an empty path as
    // nothing chosen.
    chooseLogo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Képfájl betöltés"), QString(),
                                            QStringLiteral("Bitmaps (*.bmp)"));
    };
    connect(TesztNyomtatas, &QAction::triggered, this, platform::ui::guarded([this] {
                auto& q = editor().query();
                // Same conditions as in eloNyomtat: a current row for the kod and a callback to
                // print with. The difference is the partner, here the one tesztBoritekPartner
                // gives, there 0 for the sender only.
                if (!q.isActive() || q.isEmpty() || !nyomtat) return;
                nyomtat(int(q.fieldByName(QStringLiteral("kod")).asInteger()),
                        crm::tesztBoritekPartner(editor().connection()));
            }));
    connect(FeladoElonyomasa, &QAction::triggered, this, [this] {
        // The count goes back to 1 at each opening, so a large number from an earlier run is not
        // printed again by mistake.
        Peldanyszam->setValue(1);
        ElonyomasPanel->show();
        Peldanyszam->setFocus();
    });
    // Kept in a variable because both the print button and the end of typing in the count box
    // start it. The panel is hidden before printing, which also makes the visibility test below
    // fail while the copies are being made.
    auto elonyomas = platform::ui::guarded([this] {
        ElonyomasPanel->hide();
        eloNyomtat(Peldanyszam->value());
    });
    connect(ElonyomasNyomtatas, &QPushButton::clicked, this, elonyomas);
    // editingFinished comes on Enter and also when the box loses focus. By the time of a focus
    // loss hasFocus() is false, so only Enter prints; tabbing away or moving to the close button
    // does not. The visibility test keeps a hidden panel from printing.
    connect(Peldanyszam, &QAbstractSpinBox::editingFinished, this, [this, elonyomas] {
        if (Peldanyszam->hasFocus() && ElonyomasPanel->isVisible()) elonyomas();
    });
    connect(bezar, &QPushButton::clicked, ElonyomasPanel, &QWidget::hide);
    // The logo's picture and the state of its boxes are worked out from the record, so a change of
    // row, of a field or of the record's content has to run showLogo again.
    connect(&ed.query(), &platform::db::Dataset::currentChanged, this, [this] { showLogo(); });
    connect(&ed.query(), &platform::db::Dataset::rowChanged, this, [this] { showLogo(); });
    connect(&ed.query(), &platform::db::Dataset::fieldChanged, this, [this] { showLogo(); });
    connect(LogoVisible, &QCheckBox::toggled, this, [this] { showLogo(); });
}

void TBoritekForm::FormShow()
{
    // The base class goes first; what follows then sets the state this window starts in: no panel,
    // focus in the grid and the logo of the current row.
    master::MasterForm::FormShow();
    ElonyomasPanel->hide();
    DBGridMAIN->setFocus();
    showLogo();
}

// Returns how many copies the callback reported as printed, not how many were asked for. A failed
// copy does not stop the loop: with copies 3 and the second one failing, the result is 2. Without
// a row or a callback it is 0.
int TBoritekForm::eloNyomtat(int copies)
{
    auto& q = editor().query();
    if (!q.isActive() || q.isEmpty() || !nyomtat) return 0;
    const int kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
    int kesz = 0;
    for (int i = 0; i < copies; ++i)
        if (nyomtat(kod, 0)) ++kesz;
    return kesz;
}

// Replaces the logo of the current record by way of boritekLogo. The first call, with empty bytes,
// comes before the chooser, so its effect on the record remains when no file is chosen or the file
// cannot be opened; only a file that opens leads to the second call and the direct refresh.
void TBoritekForm::loadLogo()
{
    // The switch first, even when no picture is chosen after.
    crm::boritekLogo(editor(), QByteArray());
    const QString file = chooseLogo ? chooseLogo() : QString();
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return;
    crm::boritekLogo(editor(), f.readAll());
    showLogo();
}

// Brings the logo controls in line with the current record and can be called at any time: without
// an active, non-empty query no field is read, the controls are disabled and the picture is empty.
// logo_visible governs only the enabling, so a stored picture is still shown when it is 0, beside
// greyed boxes.
void TBoritekForm::showLogo()
{
    auto& q = editor().query();
    const bool van = q.isActive() && !q.isEmpty();
    const bool lathato = van && q.fieldByName(QStringLiteral("logo_visible")).asInteger() == 1;
    for (QLineEdit* e : LogoFields) e->setEnabled(lathato);
    LogoStretch->setEnabled(lathato);
    QPixmap kep;
    // A NULL logo, or bytes that are no readable image, leaves the pixmap null, and setting a null
    // pixmap empties the label, so the picture of the row before does not linger.
    if (van && !q.fieldByName(QStringLiteral("logo")).isNull()) kep.loadFromData(q.fieldByName(QStringLiteral("logo")).asBytes());
    LogoKep->setScaledContents(van && q.fieldByName(QStringLiteral("logo_stretch")).asInteger() == 1);
    LogoKep->setPixmap(kep);
}

bool TBoritekForm::eventFilter(QObject* watched, QEvent* event)
{
    // loadLogo runs inside runAction because an event filter is called straight by Qt, outside the
    // guarded handlers the menu actions use.
    if (watched == LogoKep && event->type() == QEvent::MouseButtonDblClick) {
        platform::ui::runAction([this] { loadLogo(); });
        return true;
    }
    return master::MasterForm::eventFilter(watched, event);
}

// ---- the individual letter ----------------------------------------------------

Tpartner_egyedilevelForm::Tpartner_egyedilevelForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_level(dm)
{
    setObjectName(QStringLiteral("partner_egyedilevelForm"));
    setWindowTitle(QStringLiteral("Egyedi levél"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    Rogzites = bar->addAction(QStringLiteral("Rögzítés"));
    Rogzites->setObjectName(QStringLiteral("Rogzites"));
    Visszavonas = bar->addAction(QStringLiteral("Visszavonás"));
    Visszavonas->setObjectName(QStringLiteral("Visszavonas"));
    Segitseg = bar->addAction(QStringLiteral("Segítség"));
    Segitseg->setEnabled(false);
    Kilepes = bar->addAction(QStringLiteral("Kilépés"));
    layout->addWidget(new QLabel(QStringLiteral("Levél tárgya:"), this));
    Targy = new QLineEdit(this);
    Targy->setObjectName(QStringLiteral("Targy"));
    // Limits typing to 100 characters; longer text is cut by the line edit itself.
    Targy->setMaxLength(100);
    layout->addWidget(Targy);
    layout->addWidget(new QLabel(QStringLiteral("Levél törzse:"), this));
    LevelNezet = new QTextBrowser(this);
    LevelNezet->setObjectName(QStringLiteral("LevelNezet"));
    // The browser is a scroll area, so clicks on its text arrive at the viewport and the filter
    // has to sit there.
    LevelNezet->viewport()->installEventFilter(this);
    layout->addWidget(LevelNezet, 1);

    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(Visszavonas, &QAction::triggered, this, platform::ui::guarded([this] { kezdes(); }));
    // The subject is copied into m_level only here, just before filing, so it has to precede
    // rogzit. The event key that rogzit returns tells the callback which letter to print; if
    // rogzit throws, nothing is printed and the window stays open.
    connect(Rogzites, &QAction::triggered, this, platform::ui::guarded([this] {
                m_level.targy = Targy->text();
                const int esemeny = m_level.rogzit();
                // The letter is filed: a print that fails leaves it filed.
                QString error;
                // Three outcomes: no callback or a successful print closes the window; a false
                // result with no reason closes it too; a false result with a reason throws, which
                // skips accept() and leaves the window open.
                if (nyomtat && !nyomtat(m_level.partnerKod, esemeny, &error) && !error.isEmpty())
                    throw platform::UserError(QStringLiteral("A levél rögzítve, de nem nyomtatható: ") + error);
                accept();
            }));
}

void Tpartner_egyedilevelForm::FormShow() { kezdes(); }

// Shared by showing and undoing. m_level is reset first because mutat draws from it; the subject
// box is cleared separately, since m_level receives its text only at filing.
void Tpartner_egyedilevelForm::kezdes()
{
    m_level.kezdes();
    Targy->clear();
    mutat();
}

// The letter is held as RTF, while the browser is given HTML, so a temporary document converts
// between them. An empty letter or RTF that cannot be read clears the view, so that no earlier
// text stays.
void Tpartner_egyedilevelForm::mutat()
{
    QTextDocument doc;
    if (!m_level.level.isEmpty() && platform::rtf::readRtf(m_level.level, doc)) LevelNezet->setHtml(doc.toHtml());
    else LevelNezet->clear();
}

bool Tpartner_egyedilevelForm::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing a mouse button over the text opens the editor, and the view is redrawn only when
    // szerkeszt returns true. The release is consumed either way and does not reach the browser.
    if (watched == LevelNezet->viewport() && event->type() == QEvent::MouseButtonRelease) {
        platform::ui::runAction([this] {
            if (m_level.szerkeszt()) mutat();
        });
        return true;
    }
    return LumaroForm::eventFilter(watched, event);
}
