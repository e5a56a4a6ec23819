#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;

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

    QLabel* Label_Fejresz = nullptr;
    QProgressBar* ProgressBar = nullptr;

private:
    int m_count = 0;
};

// The one progress window of the program (made on first use).
TProgress_Form& Progress_Form();
