#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The shared progress window: a heading over a bar. The caller sets the
// heading, calls DuckInit with the count, shows the window, moves the bar
// with DuckRepaint while it works and hides the window at the end. The bar
// repaints at once, so progress shows even while the caller keeps the event
// loop busy.
class TProgress_Form : public QWidget {
    Q_OBJECT
public:
    explicit TProgress_Form(QWidget* parent = nullptr);

    // The bar runs from 0 to `count`; the position goes back to 0.
    void DuckInit(int count);
    // Sets the position (clamped to the bar) and repaints the bar.
    void DuckRepaint(int position);
    // The count given to the last DuckInit.
    int Count() const { return m_count; }
    int Position() const;
    // Sets the heading text and repaints it.
    void SetHeading(const QString& text);
    QString Heading() const;
    // A run the user may stop: the "Megszakítás" button shows under the bar
    // while `on`, and its click is kept until the next call with `on`.
    void SetMegszakithato(bool on);
    // Whether the user has clicked "Megszakítás"; the clicks waiting are
    // taken first. The run asks this where stopping leaves nothing half done.
    bool Megszakitva();

    QLabel* Label_Fejresz = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* Button_Megszakitas = nullptr;

private:
    int m_count = 0;
    bool m_megszakitva = false;
};

// The one progress window of the program (made on first use).
TProgress_Form& Progress_Form();
