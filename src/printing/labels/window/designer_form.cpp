/*
 * Builds the label layout editor: a window that shows one label with its objects on a scaled
 * sheet, plus the dialogs for object data, saving and page sizes. The model holds the layout,
 * selection, mode, tool and zoom; the widgets hand it mouse events in their own pixel coordinates
 * and then refresh from it. The model reaches back through the callbacks refreshObjects,
 * refreshDisplay and editObject. Object widgets match RD_Objects by position, and syncObjects
 * restores that match when the count changes. The property bar both shows and edits the selected
 * object, so m_filling marks the time when it is being filled by code.
 */
#include "printing/labels/window/designer_form.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_process.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "printing/labels/cimke_adatok.h"
#include "printing/labels/cimke_picker.h"
#include "platform/widgets/file_dialogs.h"

namespace printing::labels {

namespace {

// The position ties the lists together: kToolHints[i] and, later, ToolButtons[i] belong to
// kKinds[i]. A new kind needs its hint at the same place.
const QStringList kKinds = {kText, kTextField, kPic, kPicField, kBarField};
const QStringList kToolHints = {QStringLiteral("Statikus szöveg kiírás"), QStringLiteral("Adattábla mező"),
                                QStringLiteral("Statikus kép"), QStringLiteral("Adattábla mezőben tárolt kép"),
                                QStringLiteral("Adattábla mezőben tárolt vonalkód")};

// Searches the offered fields by name. The list is built anew on each call, so the labels taken
// from TetelNevsor are current.
QString displayOf(TDM& dm, const QString& field)
{
    for (const auto& [name, label] : offeredFields(dm))
        if (name == field) return label;
    return field; // a field the print table does not have shows its name
}

// A dialog's two buttons side by side: the one that stores and the one that
// leaves; the caller connects what the first does.
QHBoxLayout* buttonRow(QDialog* d, const QString& ok, const char* okName, const QString& cancel,
                       const char* cancelName, QPushButton*& okButton)
{
    // The layout has no parent yet; it gets its owner when the caller adds it to the dialog's own
    // layout. The buttons belong to the dialog from the start.
    auto* row = new QHBoxLayout;
    okButton = new QPushButton(ok, d);
    okButton->setObjectName(QLatin1String(okName));
    auto* c = new QPushButton(cancel, d);
    c->setObjectName(QLatin1String(cancelName));
    row->addWidget(okButton);
    row->addWidget(c);
    QObject::connect(c, &QPushButton::clicked, d, &QDialog::reject);
    return row;
}

// Any text other than Right or Center, an empty one included, counts as left. The vertical place
// is the top in every case.
Qt::Alignment alignmentOf(const QString& a)
{
    if (a == QLatin1String("Right")) return Qt::AlignRight | Qt::AlignTop;
    if (a == QLatin1String("Center")) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

// Gives pairs of field name and display label, in the order the field box of the object dialog
// lists them. The name is what gets stored in an object; the label is for showing.
std::vector<std::pair<QString, QString>> offeredFields(TDM& dm)
{
    std::vector<std::pair<QString, QString>> f = {
        {QStringLiteral("kod"), QStringLiteral("Kód")},
        {QStringLiteral("lang_0000040e"), QStringLiteral("Név")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Név (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Név (németül)")},
        {QStringLiteral("sor2"), TetelNevsor(dm, 2)},
        {QStringLiteral("sor3"), TetelNevsor(dm, 3)},
        {QStringLiteral("sor4"), TetelNevsor(dm, 4)},
        {QStringLiteral("nyitas"), QStringLiteral("Tétel rögzítésének dátuma")},
        {QStringLiteral("kapcsolt_fokonyviszam"), QStringLiteral("Tételhez kapcsolt főkönyviszám")},
        {QStringLiteral("vonalkod"), QStringLiteral("Vonalkód")},
        {QStringLiteral("tetel_azonosito_kod"), QStringLiteral("Tételazonosító (VTSZ / ITJ)")},
        {QStringLiteral("besorolas"), QStringLiteral("Besorolás")},
        {QStringLiteral("mennyisegi_egyseg_text"), QStringLiteral("Mennyiségi egység")},
        {QStringLiteral("egy_egyseg_sulya"), QStringLiteral("Egy egység súlya")},
        {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")},
        {QStringLiteral("deviza_nev"), QStringLiteral("Deviza")},
        {QStringLiteral("egysegar1_netto"), QStringLiteral("Nettó egységár")},
        {QStringLiteral("egysegar1_brutto"), QStringLiteral("Bruttó egységár")},
        {QStringLiteral("deviza_nev_masodlagos"), QStringLiteral("Másodlagos deviza")},
        {QStringLiteral("egysegar1_netto_masodlagos"), QStringLiteral("Nettó egységár (másodlagos devizában)")},
        {QStringLiteral("egysegar1_brutto_masodlagos"), QStringLiteral("Bruttó egységár (másodlagos devizában)")},
        {QStringLiteral("szoveges_kod"), QStringLiteral("Szöveges kód")},
    };
    // The number is part of both texts: i = 1 gives the field fajta1_text with the label "Fajta
    // 1".
    for (int i = 1; i <= 6; ++i)
        f.emplace_back(QStringLiteral("fajta%1_text").arg(i), QStringLiteral("Fajta %1").arg(i));
    // The free data texts have no display label: they show their names.
    for (int i = 1; i <= 3; ++i) f.emplace_back(QStringLiteral("adat%1").arg(i), QStringLiteral("adat%1").arg(i));
    // The labels of sor2, sor3 and sor4 come from TetelNevsor. One that is blank would be an empty
    // line in the field box, so its pair is dropped, and displayOf then falls back to the field
    // name.
    std::erase_if(f, [](const auto& p) { return p.second.trimmed().isEmpty(); });
    return f;
}

// -- the widgets of the design area ---------------------------------------------

class DesignerObject : public QWidget {
public:
    DesignerObject(TDesignerForm& form, QWidget* parent)
        : QWidget(parent)
        , m_form(form)
    {
        // Without tracking, Qt sends move events only while a button is down, and the cursor could
        // not change when the pointer merely passes over the object.
        setMouseTracking(true);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            // The menu actions work on RD_Selected and not on the widget under the pointer, so the
            // menu opens just where the two are the same.
            if (m_form.m_model.RD_Selected == index) m_form.ObjectMenu->popup(mapToGlobal(p));
        });
    }
    // The object's place in RD_Objects. syncObjects sets it right after construction; paintEvent
    // uses it without a range check, so it must be valid before the first paint.
    int index = -1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TRD_Objects_Properties& o = m_form.m_model.RD_Objects[size_t(index)];
        QPainter p(this);
        // A one pixel pen draws a frame one pixel wider and higher than its rectangle. For a
        // widget 100 wide, a rectangle 99 wide puts the right edge on pixel 99, the last visible
        // one.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (o.ObjectType == kText || o.ObjectType == kTextField) {
            p.setFont(font());
            p.setPen(o.ObjectType == kTextField ? Qt::red : Qt::black);
            p.drawText(rect(), int(alignmentOf(o.Alignment)), text);
        } else if (o.ObjectType == kPic && !o.Picture.isEmpty()) {
            // The picture is stretched to the widget's size, so its proportions follow the
            // object's width and height.
            p.drawImage(rect(), QImage::fromData(o.Picture));
        } else if (o.ObjectType == kBarField) {
            for (int x = 1; x < width() - 1; ++x) {
                p.setPen((x / 5) % 2 ? Qt::black : Qt::lightGray);
                p.drawLine(x, 1, x, height() - 2);
            }
            p.setPen(Qt::black);
            p.drawRect(r);
            QFont f(QStringLiteral("Arial"), 10, QFont::Bold);
            p.setFont(f);
            p.drawText(2, QFontMetrics(f).ascent() + 1, o.BarCodeType);
        } else {
            // A static picture without data and a picture field both end here as a crossed box;
            // the field also gets its label.
            p.setPen(Qt::black);
            p.drawRect(r);
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
            if (o.ObjectType == kPicField) {
                QFont f(QStringLiteral("Arial"));
                f.setBold(true);
                // The label grows with the zoom: at zoom 3 it is 9 pixels high. The lower limit of
                // 1 is there because Qt does not accept a pixel size of 0.
                f.setPixelSize(std::max(1, 3 * m_form.m_model.RD_Zoom));
                p.setFont(f);
                p.drawText(2, QFontMetrics(f).ascent() + 1, text);
            }
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The model decides from the point and the widget's size what the press means. The bar is
        // refilled afterwards because the selection may be a different one.
        m_form.m_model.pressOnObject(index, e->position().toPoint(), size(), e->button() == Qt::LeftButton);
        m_form.RefreshPanelProperties();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        TDesignerModel& m = m_form.m_model;
        // In modes 'x' and 'd' a move just picks the cursor, and only for the selected object. In
        // any other mode it goes to the model as a step of the drag, and the bar follows the new
        // numbers.
        if (m.RD_Mode == 'x' || m.RD_Mode == 'd') {
            if (m.RD_Selected != index) {
                unsetCursor();
                return;
            }
            switch (m.pointerOver(e->position().toPoint(), size())) {
            case Mutato::Atmeretez: setCursor(Qt::SizeFDiagCursor); break;
            case Mutato::Szelesseg: setCursor(Qt::SizeHorCursor); break;
            case Mutato::Magassag: setCursor(Qt::SizeVerCursor); break;
            case Mutato::Kez: setCursor(Qt::OpenHandCursor); break;
            }
            return;
        }
        m.moveOnObject(e->position().toPoint());
        m_form.RefreshPanelProperties();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_form.m_model.release(); }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        platform::ui::runAction([this] { m_form.m_model.doubleClickObject(index); });
        m_form.RefreshPanelProperties();
    }

public:
    // What paintEvent writes for text objects and picture fields. RefreshObjects fills it with the
    // static text or the field's label; a barcode object shows its BarCodeType instead.
    QString text;

private:
    TDesignerForm& m_form;
};

// The white area of the edited label. It is the parent of the object widgets, so their positions
// count from the label's top left corner and not from the paper's.
class DesignerLabel : public QWidget {
public:
    DesignerLabel(TDesignerForm& form, QWidget* parent)
        : QWidget(parent)
        , m_form(form)
    {
        // A child widget does not paint a background by itself; without this the paper's dotted
        // lines would show through the label.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        platform::ui::runAction([&] {
            m_form.m_model.pressOnLabel(e->position().toPoint(), e->button() == Qt::LeftButton);
        });
        // Brings the number of widgets and the checked tool button in line with whatever the model
        // holds after the press.
        m_form.syncObjects();
        m_form.RefreshPanelProperties();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { m_form.PAGEPROP->trigger(); }

private:
    TDesignerForm& m_form;
};

// The sheet around the label: it draws the margins and the other label positions, and scrolls the
// view when dragged. The edited label lies on it as a child widget.
class DesignerPaper : public QWidget {
public:
    DesignerPaper(TDesignerForm& form, QWidget* parent)
        : QWidget(parent)
        , m_form(form)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TDesignerModel& m = m_form.m_model;
        const TCimkeLap& l = m.Lap;
        QPainter p(this);
        p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
        // Left and top margins are measured from the origin, right and bottom ones back from the
        // far edges, all turned into pixels at the current zoom.
        const int left = m.pixels(l.LeftMargin), top = m.pixels(l.TopMargin);
        const int right = width() - m.pixels(l.RightMargin), bottom = height() - m.pixels(l.BottomMargin);
        p.drawLine(left, 0, left, height());
        p.drawLine(right, 0, right, height());
        p.drawLine(0, top, width(), top);
        p.drawLine(0, bottom, width(), bottom);
        // Every other label position of the sheet.
        const LapGeometria g = geometria(l);
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        for (int i = 0; i < g.rows; ++i)
            for (int j = 0; j < g.columns; ++j) {
                // The first position is where the DesignerLabel itself lies. A sheet of 3 rows and
                // 2 columns therefore gets 5 red frames.
                if (i == 0 && j == 0) continue;
                const QPointF at = labelPosition(l, i, j);
                p.drawRect(m.pixels(at.x()), m.pixels(at.y()), m.pixels(l.LabelWidth), m.pixels(l.LabelHeight));
            }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Screen coordinates are kept because they do not depend on where the paper stands in the
        // scroll area.
        m_press = e->globalPosition().toPoint();
        m_scroll = {m_form.ScrollBox->horizontalScrollBar()->value(), m_form.ScrollBox->verticalScrollBar()->value()};
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The paper is dragged by hand.
        const QPoint d = e->globalPosition().toPoint() - m_press;
        // The view moves once, on release, from the bar values saved at the press. With the bar at
        // 100, a drag of 30 pixels to the right sets it to 70; the scroll bar itself holds the
        // value within its range.
        m_form.ScrollBox->horizontalScrollBar()->setValue(m_scroll.x() - d.x());
        m_form.ScrollBox->verticalScrollBar()->setValue(m_scroll.y() - d.y());
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { m_form.PAGEPROP->trigger(); }

private:
    TDesignerForm& m_form;
    QPoint m_press, m_scroll;
};

// -- the designer ---------------------------------------------------------------

TDesignerForm::TDesignerForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("DesignerForm"));
    setWindowTitle(QStringLiteral("Címke karbantartó"));
    resize(900, 650);
    auto* v = new QVBoxLayout(this);
    auto* tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("ToolBar1"));
    v->addWidget(tb);
    // Must come before the toolbar loop and the pop-up menu below, which both use the action
    // pointers set here.
    buildActions();
    for (QAction* a : {NEWPage, LOAD, SAVE, ZOOMIN, ZOOMOUT, FULLSCR, PAGEPROP, Segitseg, Kilepes}) tb->addAction(a);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar2"));
    v->addWidget(tools);
    SpeedButton_Arrow = new QToolButton(tools);
    SpeedButton_Arrow->setObjectName(QStringLiteral("SpeedButton_Arrow"));
    SpeedButton_Arrow->setToolTip(QStringLiteral("Szerkesztő üzemmód"));
    SpeedButton_Arrow->setText(QStringLiteral("↖"));
    SpeedButton_Arrow->setCheckable(true);
    SpeedButton_Arrow->setChecked(true);
    tools->addWidget(SpeedButton_Arrow);
    // The empty kind stands for the arrow, that is, no object tool is chosen.
    connect(SpeedButton_Arrow, &QToolButton::clicked, this, [this] { selectTool(QString()); });
    for (int i = 0; i < kKinds.size(); ++i) {
        auto* b = new QToolButton(tools);
        b->setObjectName(QStringLiteral("SpeedButton_") + kKinds[i]);
        b->setToolTip(kToolHints[i]);
        b->setText(kKinds[i]);
        b->setCheckable(true);
        tools->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, k = kKinds[i]] { selectTool(k); });
        ToolButtons.push_back(b);
    }
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelProperties"));
    buildPropertyBar(bar);
    v->addWidget(bar);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    // RefreshDisplay sizes the design area itself. With a resizable widget the scroll area would
    // stretch it to the viewport.
    ScrollBox->setWidgetResizable(false);
    v->addWidget(ScrollBox, 1);
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("DesignArea"));
    ScrollBox->setWidget(area);
    m_paper = new DesignerPaper(*this, area);
    m_paper->setObjectName(QStringLiteral("Paper"));
    // Leaves a border of 10 pixels; RefreshDisplay adds 20 to the area's size to have the same on
    // the far sides. The paper stays hidden until the model reports PaperVisible.
    m_paper->move(10, 10);
    m_paper->hide();
    m_label = new DesignerLabel(*this, m_paper);
    m_label->setObjectName(QStringLiteral("LabelPanel"));

    ObjectMenu = new QMenu(this);
    ObjectMenu->setObjectName(QStringLiteral("PopupMenu1"));
    ObjectMenu->addAction(Torles);
    ObjectMenu->addAction(Tulajdonsagok);

    // The callbacks hold a plain pointer to the form, which is sound because the model is a member
    // and does not outlive it.
    m_model.refreshObjects = [this](int i) { RefreshObjects(i); };
    m_model.refreshDisplay = [this] { RefreshDisplay(); };
    m_model.editObject = [this](int i) { return ObjectData(i); };
    // Runs last, when the widgets, the actions and the callbacks all exist.
    FormCreate();
}

TDesignerForm::~TDesignerForm() = default;

QWidget* TDesignerForm::labelWidget() const { return m_label; }

// Gives null for -1, the value for no selection, and for an index past the last widget, so callers
// test the result before use.
QWidget* TDesignerForm::objectWidget(int index) const
{
    return index >= 0 && index < int(m_objects.size()) ? m_objects[size_t(index)] : nullptr;
}

void TDesignerForm::buildActions()
{
    // Creates one action and connects it so that its work runs inside runAction. The callable is
    // copied into the connection, since this helper's arguments are gone by the time the action
    // fires.
    auto act = [this](QAction*& a, const char* name, const QString& caption, auto run) {
        addWindowAction(a, name, caption);
        connect(a, &QAction::triggered, this, [run] { platform::ui::runAction(run); });
    };
    act(NEWPage, "NEWPage", QStringLiteral("Új címke létrehozás"), [this] {
        if (!m_model.confirmDiscard()) return;
        m_model.NewPage();
        setWindowTitle(m_model.caption());
        syncObjects();
    });
    act(LOAD, "LOAD", QStringLiteral("Betöltés"), [this] {
        if (!m_model.confirmDiscard()) return;
        // chooseLayout replaces the picker when it is set. A picked key that is not a number
        // becomes 0 through toInt, and 0 or less leaves the open layout untouched.
        const int kod = chooseLayout ? chooseLayout() : CimkePicker::pick().KivalasztottKod.toInt();
        if (kod <= 0) return;
        // A failed load keeps the old title, but the widgets are matched to the model in either
        // case.
        if (m_model.Load(m_conn, kod)) setWindowTitle(m_model.caption());
        syncObjects();
    });
    act(SAVE, "SAVE", QStringLiteral("Mentés"), [this] {
        // The dialog settles the name and the question of overwriting; the writing itself is done
        // by Save after it was accepted.
        TReportDesigner_CimkeSaveDialogForm d(m_conn, this);
        d.NevEdit->setText(m_model.LabelName);
        if (d.exec() != QDialog::Accepted) return;
        if (m_model.Save(m_conn, d.NevEdit->text())) setWindowTitle(m_model.caption());
        // Refills the bar so that the SAVE action follows RD_Modified as the save left it.
        RefreshPanelProperties();
    });
    act(ZOOMIN, "ZOOMIN", QStringLiteral("Kicsinyítés"), [this] { m_model.ZoomIn(); });
    act(ZOOMOUT, "ZOOMOUT", QStringLiteral("Nagyítás"), [this] { m_model.ZoomOut(); });
    act(FULLSCR, "FULLSCR", QStringLiteral("Ablakhoz igazítás"), [this] {
        const TCimkeLap& l = m_model.Lap;
        const QSize view = ScrollBox->viewport()->size();
        // Starting from the present zoom means that it stays when not even zoom 1 fits.
        int best = m_model.RD_Zoom;
        // Looks for the largest zoom from 1 to 15 at which the label with its top and left margins
        // fits into the view. With the paper at 10, a label 50 high, a top margin of 10 and a view
        // 400 high, zoom 6 needs 370 and zoom 7 needs 430, so the height allows 6. The width must
        // fit at the same zoom too.
        for (int i = 1; i <= 15; ++i)
            if (m_paper->y() + rnd(i * l.LabelHeight) + rnd(i * l.TopMargin) < view.height()
                && m_paper->x() + rnd(i * l.LabelWidth) + rnd(i * l.LeftMargin) < view.width())
                best = i;
        m_model.RD_Zoom = best;
        RefreshDisplay();
    });
    act(PAGEPROP, "PAGEPROP", QStringLiteral("Lap beállítás"), [this] { pageProperties(); });
    act(Segitseg, "Segitseg", QStringLiteral("Segítség"), [] { IniFunct::ShowHelpPage(431); });
    act(Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { close(); });
    act(Torles, "Torles", QStringLiteral("Törlés"), [this] {
        m_model.DeleteObject(m_model.RD_Selected);
        syncObjects();
    });
    act(Tulajdonsagok, "Tulajdonsagok", QStringLiteral("Tulajdonságok"),
        [this] { m_model.doubleClickObject(m_model.RD_Selected); });
}

void TDesignerForm::buildPropertyBar(QWidget* bar)
{
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    EditFontName = new QComboBox(bar);
    EditFontName->setObjectName(QStringLiteral("EditFontName"));
    EditFontName->addItems(IniFunct::GetFontNames());
    h->addWidget(EditFontName);
    EditFontSize = new QSpinBox(bar);
    EditFontSize->setObjectName(QStringLiteral("EditFontSize"));
    EditFontSize->setRange(0, 400);
    h->addWidget(EditFontSize);
    // A font toggle or a place edits its field of the selected object.
    using Props = TRD_Objects_Properties;
    // Makes one checkable button. Given a member pointer, the button writes that flag of the
    // selected object; the alignment buttons pass none, because the three share one text field and
    // are connected further down.
    auto toggle = [&](QToolButton*& b, const char* name, const QString& hint, bool Props::*field = nullptr) {
        b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        // The button shows the first letter of its hint, such as B for Bold. The two Align buttons
        // both show A, and their hints tell them apart.
        b->setText(hint.left(1));
        b->setCheckable(true);
        h->addWidget(b);
        if (field)
            connect(b, &QToolButton::toggled, this,
                    [this, field](bool on) { editSelected([&](Props& o) { o.*field = on; }); });
    };
    toggle(BoldButton, "BoldButton", QStringLiteral("Bold"), &Props::FontBold);
    toggle(ItalicButton, "ItalicButton", QStringLiteral("Italic"), &Props::FontItalic);
    toggle(UnderlineButton, "UnderlineButton", QStringLiteral("Underline"), &Props::FontUnderLine);
    toggle(StrikeOutButton, "StrikeOutButton", QStringLiteral("StrikeOut"), &Props::FontStrikeOut);
    toggle(AlignLeftButton, "AlignLeftButton", QStringLiteral("Align Left"));
    toggle(AlignCenterButton, "AlignCenterButton", QStringLiteral("Center"));
    toggle(AlignRightButton, "AlignRightButton", QStringLiteral("Align Right"));
    auto spin = [&](QDoubleSpinBox*& s, const char* name, const QString& caption, double Props::*field) {
        h->addWidget(new QLabel(caption, bar));
        s = new QDoubleSpinBox(bar);
        s->setObjectName(QLatin1String(name));
        s->setRange(-1000, 1000);
        // The box rounds what it shows. An object at 12.34 appears as 12.3 but keeps 12.34 until
        // the box is edited, because filling the bar writes nothing back.
        s->setDecimals(1);
        s->setSingleStep(0.1);
        h->addWidget(s);
        connect(s, &QDoubleSpinBox::valueChanged, this,
                [this, field](double v) { editSelected([&](Props& o) { o.*field = v; }); });
    };
    spin(EditX, "EditX", QStringLiteral("X:"), &Props::Leftposition);
    spin(EditY, "EditY", QStringLiteral("Y:"), &Props::Topposition);
    spin(EditWidth, "EditWidth", QStringLiteral("Szélesség:"), &Props::Width);
    spin(EditHeight, "EditHeight", QStringLiteral("Magasság:"), &Props::Height);
    CheckAutoSize = new QCheckBox(QStringLiteral("Auto.méret"), bar);
    CheckAutoSize->setObjectName(QStringLiteral("CheckAutoSize"));
    h->addWidget(CheckAutoSize);
    h->addStretch();

    connect(EditFontName, &QComboBox::currentTextChanged, this,
            [this](const QString& f) { editSelected([&](TRD_Objects_Properties& o) { o.FontName = f; }); });
    connect(EditFontSize, &QSpinBox::valueChanged, this,
            [this](int v) { editSelected([&](TRD_Objects_Properties& o) { o.FontSize = v; }); });
    const std::pair<QToolButton*, QString> aligns[] = {{AlignLeftButton, QStringLiteral("Left")},
                                                       {AlignCenterButton, QStringLiteral("Center")},
                                                       {AlignRightButton, QStringLiteral("Right")}};
    for (const auto& [b, a] : aligns)
        connect(b, &QToolButton::toggled, this, [this, a = a](bool on) {
            // Only a button being switched on writes. The refresh at the end of editSelected then
            // unchecks the other two, and those signals must not change the alignment again.
            if (on) editSelected([&](TRD_Objects_Properties& o) { o.Alignment = a; });
        });
    connect(CheckAutoSize, &QCheckBox::toggled, this, [this](bool on) {
        editSelected([&](TRD_Objects_Properties& o) {
            o.Autosize = on;
            if (!on) return;
            // The widget still has the geometry from before the change here, so the object takes
            // over the size and place now on the screen. For a text, the refresh that follows in
            // editSelected measures the size anew.
            if (QWidget* w = objectWidget(m_model.RD_Selected)) {
                o.Width = m_model.millimetres(w->width());
                o.Height = m_model.millimetres(w->height());
                o.Leftposition = m_model.millimetres(w->x());
                o.Topposition = m_model.millimetres(w->y());
            }
        });
        RefreshPanelProperties();
    });
}

// The single way from the property bar into the model. It does nothing while the bar is being
// filled or when nothing is selected; otherwise it changes the object, marks the layout as
// modified and redraws that object, which also refills the bar.
void TDesignerForm::editSelected(const std::function<void(TRD_Objects_Properties&)>& change)
{
    if (m_filling || m_model.RD_Selected < 0) return;
    change(m_model.RD_Objects[size_t(m_model.RD_Selected)]);
    m_model.RD_Modified = true;
    RefreshObjects(m_model.RD_Selected);
}

// Checks the one button that belongs to the kind. Setting the state from code does not emit
// clicked, so this does not call itself.
void TDesignerForm::selectTool(const QString& kind)
{
    m_model.Tool = kind;
    SpeedButton_Arrow->setChecked(kind.isEmpty());
    for (int i = 0; i < int(ToolButtons.size()); ++i) ToolButtons[size_t(i)]->setChecked(kKinds[i] == kind);
}

// Makes the number of object widgets equal to RD_Count and redraws them all. RefreshObjects calls
// back here when the counts differ; that ends after one round because the counts are equal before
// it is called below.
void TDesignerForm::syncObjects()
{
    // Widgets stand for positions, not for certain objects. Whichever object was removed, the last
    // widget goes, and the rest take the data now found at their index.
    while (int(m_objects.size()) > m_model.RD_Count) {
        delete m_objects.back();
        m_objects.pop_back();
    }
    while (int(m_objects.size()) < m_model.RD_Count) {
        auto* o = new DesignerObject(*this, m_label);
        o->index = int(m_objects.size());
        o->setObjectName(QStringLiteral("Object%1").arg(o->index));
        m_objects.push_back(o);
    }
    selectTool(m_model.Tool);
    RefreshObjects(-1);
}

// Lays out the paper, the label and the scroll area from the millimetre sizes in Lap. It is needed
// after a change of zoom or page size, and it ends by placing the objects again at the new scale.
void TDesignerForm::RefreshDisplay()
{
    const TCimkeLap& l = m_model.Lap;
    m_paper->setVisible(m_model.PaperVisible);
    m_paper->resize(m_model.pixels(l.PageWidth), m_model.pixels(l.PageHeight));
    m_label->setGeometry(m_model.pixels(l.LeftMargin), m_model.pixels(l.TopMargin), m_model.pixels(l.LabelWidth),
                         m_model.pixels(l.LabelHeight));
    ScrollBox->widget()->resize(m_paper->width() + 20, m_paper->height() + 20);
    m_paper->update();
    syncObjects();
}

// Carries the model's data over to the object widgets: one of them for an index of 0 or more, all
// of them for -1.
void TDesignerForm::RefreshObjects(int index)
{
    if (int(m_objects.size()) != m_model.RD_Count) {
        syncObjects();
        return;
    }
    for (int i = 0; i < m_model.RD_Count; ++i) {
        if (index >= 0 && i != index) continue;
        TRD_Objects_Properties& o = m_model.RD_Objects[size_t(i)];
        DesignerObject* w = m_objects[size_t(i)];
        w->setVisible(o.Visible);
        const bool isText = o.ObjectType == kText || o.ObjectType == kTextField;
        w->text = o.ObjectType == kText ? o.StaticText : displayOf(m_dm, o.FieldName);
        QRect r(m_model.pixels(o.Leftposition), m_model.pixels(o.Topposition), m_model.pixels(o.Width),
                m_model.pixels(o.Height));
        if (isText) {
            QFont f(o.FontName);
            // The font scales with the zoom: size 10 at zoom 3 gives 30 / 3.75 = 8 pixels, and 16
            // at zoom 6. Size 0 can be entered in the bar, hence the lower limit of 1.
            f.setPixelSize(std::max(1, rnd(m_model.RD_Zoom * o.FontSize / 3.75)));
            f.setBold(o.FontBold);
            f.setItalic(o.FontItalic);
            f.setUnderline(o.FontUnderLine);
            f.setStrikeOut(o.FontStrikeOut);
            w->setFont(f);
            if (o.Autosize) {
                // An empty text is measured as one space; with no size at all the object could not
                // be seen or clicked.
                const QSize s = QFontMetrics(f).size(0, w->text.isEmpty() ? QStringLiteral(" ") : w->text);
                r.setSize(s);
                // The measured size goes back into the model, so the bar shows it. RD_Modified is
                // not touched, since drawing alone is no edit.
                o.Width = m_model.millimetres(s.width());
                o.Height = m_model.millimetres(s.height());
            }
        }
        w->setGeometry(r);
        w->update();
    }
    m_label->update();
    // Comes after the loop, because the loop may have changed the width and height the bar shows.
    RefreshPanelProperties();
}

// Fills the bar from the selected object, or with empty values when there is none, and enables
// what fits the object's type. The setters emit the same signals as the user's edits, so m_filling
// stays up until the end to make editSelected ignore them.
void TDesignerForm::RefreshPanelProperties()
{
    m_filling = true;
    const int sel = m_model.RD_Selected;
    const bool has = sel >= 0 && sel < m_model.RD_Count;
    const TRD_Objects_Properties o = has ? m_model.RD_Objects[size_t(sel)] : TRD_Objects_Properties{};
    const bool isText = has && (o.ObjectType == kText || o.ObjectType == kTextField);
    EditFontName->setCurrentText(has ? o.FontName : QString());
    EditFontSize->setValue(has ? o.FontSize : 0);
    BoldButton->setChecked(has && o.FontBold);
    ItalicButton->setChecked(has && o.FontItalic);
    UnderlineButton->setChecked(has && o.FontUnderLine);
    StrikeOutButton->setChecked(has && o.FontStrikeOut);
    AlignLeftButton->setChecked(!has || o.Alignment == QLatin1String("Left"));
    AlignCenterButton->setChecked(has && o.Alignment == QLatin1String("Center"));
    AlignRightButton->setChecked(has && o.Alignment == QLatin1String("Right"));
    EditX->setValue(has ? o.Leftposition : 0);
    EditY->setValue(has ? o.Topposition : 0);
    EditWidth->setValue(has ? o.Width : 0);
    EditHeight->setValue(has ? o.Height : 0);
    // This is the last value to be set, and must stay so. Its handler runs this method again, and
    // that inner run lowers m_filling at its end; a box filled after it would be taken for an
    // edit.
    CheckAutoSize->setChecked(has && o.Autosize);
    for (QWidget* w : {static_cast<QWidget*>(EditFontName), static_cast<QWidget*>(EditFontSize),
                       static_cast<QWidget*>(BoldButton), static_cast<QWidget*>(ItalicButton),
                       static_cast<QWidget*>(UnderlineButton), static_cast<QWidget*>(StrikeOutButton),
                       static_cast<QWidget*>(CheckAutoSize)})
        w->setEnabled(isText);
    // An autosized text has a box as wide as the text itself, which leaves alignment nothing to
    // shift.
    for (QWidget* w : {static_cast<QWidget*>(AlignLeftButton), static_cast<QWidget*>(AlignCenterButton),
                       static_cast<QWidget*>(AlignRightButton)})
        w->setEnabled(isText && !o.Autosize);
    EditX->setEnabled(has);
    EditY->setEnabled(has);
    // The size of an autosized text is worked out in RefreshObjects, so a typed value would be
    // lost at the next refresh. The position stays free to edit.
    EditWidth->setEnabled(has && !(isText && o.Autosize));
    EditHeight->setEnabled(has && !(isText && o.Autosize));
    const bool open = m_model.PaperVisible;
    for (QAction* a : {ZOOMIN, ZOOMOUT, FULLSCR, PAGEPROP}) a->setEnabled(open);
    SpeedButton_Arrow->setEnabled(open);
    for (QToolButton* b : ToolButtons) b->setEnabled(open);
    SAVE->setEnabled(m_model.RD_Modified);
    m_filling = false;
}

// Asks for the content of one object: a file for a static picture, the "Objektum adat" dialog for
// the other kinds. False means nothing was taken over, be it a cancelled dialog or a file that
// cannot be opened or decoded.
bool TDesignerForm::ObjectData(int index)
{
    TRD_Objects_Properties& o = m_model.RD_Objects[size_t(index)];
    if (o.ObjectType == kPic) {
        const QString file = platform::ui::openFileName(this, QStringLiteral("Képfájl"), QString(),
                                                        QStringLiteral("JPEG Image File (*.jpg)"));
        if (file.isEmpty()) return false;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = f.readAll();
        // A file that is not a picture leaves the old one.
        if (QImage::fromData(bytes).isNull()) return false;
        // The object keeps the file's own bytes, not the decoded image; paintEvent decodes them
        // when it draws.
        o.Picture = bytes;
        return true;
    }
    TReportDesigner_CimkeAdatDialogForm d(m_dm, this);
    d.Prepare(o);
    if (d.exec() != QDialog::Accepted) return false;
    d.Apply(o);
    if (o.ObjectType == kText) {
        // The refresh must come first: it gives the widget the new text and, with autosize, the
        // new size, which is then read back in millimetres.
        RefreshObjects(index);
        if (QWidget* w = objectWidget(index)) {
            o.Width = m_model.millimetres(w->width());
            o.Height = m_model.millimetres(w->height());
        }
    }
    return true;
}

void TDesignerForm::pageProperties()
{
    TFormDesigner_PageSetup d(this);
    d.setValues(m_model.Lap);
    if (d.exec() != QDialog::Accepted) return;
    // The present Lap serves as the base, so anything in it that the dialog has no box for is
    // carried over.
    m_model.SetPage(d.values(m_model.Lap));
    RefreshPanelProperties();
}

// Each showing starts with zoom 3, no selection, the mode in which moves just set the cursor, and
// an unmodified layout; the bar is then filled to match.
void TDesignerForm::FormShow()
{
    m_model.RD_Zoom = 3;
    m_model.RD_Selected = -1;
    m_model.RD_Mode = 'x';
    m_model.RD_Modified = false;
    RefreshPanelProperties();
}

void TDesignerForm::closeEvent(QCloseEvent* e)
{
    // The Kilepes action also closes through here, so the question about unsaved changes is asked
    // on either way out. A refusal keeps the window and the layout as they are.
    if (!m_model.confirmDiscard()) {
        e->ignore();
        return;
    }
    // Clears the model and then the widgets and the title, so the next opening does not show the
    // old layout.
    m_model.Reset();
    syncObjects();
    RefreshDisplay();
    setWindowTitle(m_model.caption());
    LumaroForm::closeEvent(e);
}

// -- "Objektum adat" ------------------------------------------------------------

TReportDesigner_CimkeAdatDialogForm::TReportDesigner_CimkeAdatDialogForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("ReportDesigner_CimkeAdatDialogForm"));
    setWindowTitle(QStringLiteral("Objektum adat"));
    auto* v = new QVBoxLayout(this);
    // Each editor sits with its caption in a holder of its own, so Prepare can hide both at once.
    // The editor is created without a parent and gets the holder as its owner here.
    auto row = [&](QWidget*& holder, const QString& caption, QWidget* edit) {
        holder = new QWidget(this);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(caption, holder));
        edit->setParent(holder);
        h->addWidget(edit, 1);
        v->addWidget(holder);
    };
    EditSzoveg = new QLineEdit;
    EditSzoveg->setObjectName(QStringLiteral("EditSzoveg"));
    row(m_szovegSor, QStringLiteral("Szöveg:"), EditSzoveg);
    ComboVonalkod = new QComboBox;
    ComboVonalkod->setObjectName(QStringLiteral("ComboVonalkod"));
    // An editable box can also show text that is not in its list, so a stored barcode type missing
    // from barcodeTypeNames still appears and is kept.
    ComboVonalkod->setEditable(true);
    ComboVonalkod->addItems(barcodeTypeNames());
    row(m_vonalkodSor, QStringLiteral("Vonalkód:"), ComboVonalkod);
    ComboMezo = new QComboBox;
    ComboMezo->setObjectName(QStringLiteral("ComboMezo"));
    row(m_mezoSor, QStringLiteral("Mezőnév:"), ComboMezo);
    QPushButton* ok = nullptr;
    v->addLayout(buttonRow(this, QStringLiteral("Rögzít"), "RogzitButton", QStringLiteral("Kilépés"), "KilepesButton", ok));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Shows the rows that fit the object's kind and fills the editors from it: a static text has the
// text row, a barcode the type and field rows, and other kinds the field row. Call it before exec,
// since Apply relies on the kind stored here.
void TReportDesigner_CimkeAdatDialogForm::Prepare(const TRD_Objects_Properties& o)
{
    m_kind = o.ObjectType;
    m_szovegSor->setVisible(o.ObjectType == kText);
    m_vonalkodSor->setVisible(o.ObjectType == kBarField);
    m_mezoSor->setVisible(o.ObjectType != kText);
    EditSzoveg->setText(o.StaticText);
    ComboVonalkod->setCurrentText(o.BarCodeType);
    ComboMezo->clear();
    for (const auto& [name, label] : offeredFields(m_dm)) ComboMezo->addItem(label, name);
    // findData searches the stored names, not the labels. A field that is not offered gives -1 and
    // leaves the box empty, which Apply stores as an empty FieldName unless another is picked.
    ComboMezo->setCurrentIndex(ComboMezo->findData(o.FieldName));
    const int panels = o.ObjectType == kBarField ? 2 : 1;
    // The height follows the visible rows: 73 + 0 + 30 = 103 for one, and 73 + 26 + 30 = 129 for
    // the two rows of a barcode.
    setFixedHeight(73 + 26 * (panels - 1) + 30);
}

// Writes back just the fields that belong to the kind seen by Prepare, so text left in a hidden
// editor does not reach the object.
void TReportDesigner_CimkeAdatDialogForm::Apply(TRD_Objects_Properties& o) const
{
    if (m_kind == kText) {
        o.StaticText = EditSzoveg->text();
        return;
    }
    o.FieldName = ComboMezo->currentIndex() >= 0 ? ComboMezo->currentData().toString() : QString();
    if (m_kind == kBarField) o.BarCodeType = ComboVonalkod->currentText();
}

// -- "Címke adatok mentése" -----------------------------------------------------

TReportDesigner_CimkeSaveDialogForm::TReportDesigner_CimkeSaveDialogForm(platform::db::Connection& conn,
                                                                         QWidget* parent)
    : QDialog(parent)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("ReportDesigner_CimkeSaveDialogForm"));
    setWindowTitle(QStringLiteral("Címke adatok mentése"));
    auto* f = new QFormLayout(this);
    NevEdit = new QLineEdit(this);
    NevEdit->setObjectName(QStringLiteral("NevEdit"));
    f->addRow(QStringLiteral("Címke neve:"), NevEdit);
    QPushButton* ok = nullptr;
    f->addRow(buttonRow(this, QStringLiteral("Mentés"), "MentesButton", QStringLiteral("Kilépés"), "KilepesButton", ok));
    connect(ok, &QPushButton::clicked, this, [this] { platform::ui::runAction([this] { Mentes(); }); });
    connect(NevEdit, &QLineEdit::returnPressed, this, [this] { platform::ui::runAction([this] { Mentes(); }); });
}

// Checks the name and closes the dialog with acceptance; it stores nothing. The caller reads
// NevEdit after exec and does the save.
void TReportDesigner_CimkeSaveDialogForm::Mentes()
{
    // The name goes to the query as a parameter, whatever it holds.
    if (layoutByName(m_conn, NevEdit->text()) > 0) {
        const auto answer = platform::ui::askQuestion(
            QStringLiteral("Ezzel a névvel már létezik címke az adatbázisban.\rFelülírja ezzel a címketervvel?"),
            QStringLiteral("Létező címkenév"), platform::ui::DialogButton::Yes | platform::ui::DialogButton::No,
            platform::ui::DialogButton::No);
        // Any other answer leaves the dialog open with the name still in it, so a different one
        // can be typed. No is also the preselected button.
        if (answer != platform::ui::DialogButton::Yes) return;
        // The stored layout is replaced in place by the save (its key stays).
    }
    accept();
}

// -- "Lap beállítások" ----------------------------------------------------------

TFormDesigner_PageSetup::TFormDesigner_PageSetup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDesigner_PageSetup"));
    setWindowTitle(QStringLiteral("Lap beállítások"));
    auto* f = new QFormLayout(this);
    // The order of the captions fixes the meaning of Edits[i]. The lists in setValues and values
    // follow the same order, so a change in one needs the same change in all three.
    const QStringList captions = {
        QStringLiteral("Lap magasság:"),   QStringLiteral("Lap szélesség:"),  QStringLiteral("Címke magasság:"),
        QStringLiteral("Címke szélesség:"), QStringLiteral("Felső margó:"),   QStringLiteral("Alsó margó:"),
        QStringLiteral("Bal margó:"),      QStringLiteral("Jobb margó:"),
        QStringLiteral("Címke távolság függőleges:"), QStringLiteral("Címke távolság vízszintes:")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(QStringLiteral("SpinEdit%1").arg(i + 1));
        // Sizes cannot be negative here. The boxes also bring any value given to setValue into
        // this range and round it to two decimals.
        s->setRange(0, 10000);
        s->setDecimals(2);
        f->addRow(captions[i], s);
        Edits.push_back(s);
    }
    QPushButton* ok = nullptr;
    f->addRow(buttonRow(this, QStringLiteral("Módosítás végrehajtása"), "OkButton",
                        QStringLiteral("Módosítás visszavonása"), "CancelButton", ok));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Puts the sizes into the boxes by position: v[0], the page height, goes to SpinEdit1.
void TFormDesigner_PageSetup::setValues(const TCimkeLap& l)
{
    const double v[] = {l.PageHeight, l.PageWidth,    l.LabelHeight, l.LabelWidth, l.TopMargin,
                        l.BottomMargin, l.LeftMargin, l.RightMargin, l.LabelVerticalSpace, l.LabelHorizontalSpace};
    for (size_t i = 0; i < Edits.size(); ++i) Edits[i]->setValue(v[i]);
}

// Returns a copy of the base with the ten sizes replaced by the boxes' values; the base itself is
// not changed.
TCimkeLap TFormDesigner_PageSetup::values(const TCimkeLap& base) const
{
    TCimkeLap l = base;
    // Pointers into the local copy let the loop write the fields in the same order in which
    // setValues reads them.
    double* v[] = {&l.PageHeight, &l.PageWidth,    &l.LabelHeight, &l.LabelWidth, &l.TopMargin,
                   &l.BottomMargin, &l.LeftMargin, &l.RightMargin, &l.LabelVerticalSpace, &l.LabelHorizontalSpace};
    for (size_t i = 0; i < Edits.size(); ++i) *v[i] = Edits[i]->value();
    return l;
}

} // namespace printing::labels
