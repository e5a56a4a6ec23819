#pragma once

// The download window: a caption the caller sets and a bar that follows the
// download, on screen while a file comes from the internet.

#include <functional>

#include <QtWidgets/QWidget>

#include "data/ini_funct_env.h"

class QLabel;
class QProgressBar;

class TForm_D : public QWidget {
    Q_OBJECT
public:
    explicit TForm_D(QWidget* parent = nullptr);

    // The program's one download window, made on first use.
    static TForm_D& instance();

    // Bytes received and the whole size (-1 while unknown: the bar runs
    // without an end).
    void Progress(qint64 done, qint64 total);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

namespace shell {

// Runs `download` with the window on screen under `caption`, the bar
// following the progress it reports; the window is hidden again when the
// download returns, whatever its outcome (also when it throws).
bool WithDownloadWindow(const QString& caption,
                        const std::function<bool(const IniFunct::DownloadProgress& progress)>& download);

// The updater's download with the window: the menu, the update button and
// the version check all come here.
bool DownloadUpdaterShown();

} // namespace shell
